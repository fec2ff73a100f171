#!/usr/bin/env python3
# An X window dump (xwd, 24 or 32 bits a pixel, as Xvfb's TrueColor visual gives it) as a PNG,
# with nothing but Python's own modules: for scripts/door_in_xterm.sh.
#   xwd -name TITLE | scripts/xwd_to_png.py OUT.png
import struct
import sys
import zlib

data = sys.stdin.buffer.read()
fields = struct.unpack('>25I', data[:100])
header_size, width, height = fields[0], fields[4], fields[5]
byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
red_mask, green_mask, blue_mask, ncolors = fields[14], fields[15], fields[16], fields[19]
if bits_per_pixel not in (24, 32):
    sys.exit(f'xwd_to_png.py: {bits_per_pixel} bits a pixel; only 24 or 32 are read')
pixels = data[header_size + 12 * ncolors:]
step = bits_per_pixel // 8
order = '<' if byte_order == 0 else '>'


def shift_of(mask):
    return (mask & -mask).bit_length() - 1


shifts = [shift_of(m) for m in (red_mask, green_mask, blue_mask)]
rows = bytearray()
for y in range(height):
    rows.append(0)
    line = pixels[y * bytes_per_line:(y + 1) * bytes_per_line]
    for x in range(width):
        chunk = line[x * step:(x + 1) * step] + b'\0' * (4 - step)
        value = struct.unpack(order + 'I', chunk if order == '<' else chunk[:4])[0]
        rows += bytes((value >> s) & 0xFF for s in shifts)


def chunk(kind, body):
    return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))


png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
png += chunk(b'IDAT', zlib.compress(bytes(rows), 9)) + chunk(b'IEND', b'')
with open(sys.argv[1], 'wb') as out:
    out.write(png)
