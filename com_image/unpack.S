// The unpacker at the front of INTRO.COM, in 16-bit real mode.
//
// DOS loads INTRO.COM at PSP:0100h: this code, then the packed image (com_image/
// packed_format.h gives its format). First it makes sure that the CPU is a 386 or later: the
// program's code uses 32-bit registers, which an older CPU does not have. On an 8086 or a 286
// it writes one line through DOS and ends with exit code 1, having touched nothing else; up to
// that test it runs only 8086 instructions.
//
// Then it unpacks the program into the same segment at IMAGE_ORIGIN, above the packed bytes,
// so nothing it still has to read is overwritten, and jumps to the program's start-up code
// there. It touches no segment register; it leaves one word of its own on the stack (the
// return address of next_flag), and the program never returns.
//
// Registers: SI reads the packed bytes, DI writes the image, AL holds the bits not yet used
// of the current bit byte followed by a marker bit, CX builds numbers, BP keeps the last
// match's offset number.

#ifndef IMAGE_ORIGIN
#error "IMAGE_ORIGIN, the address the program is linked at, must be defined"
#endif
#include "com_image/packed_constants.h"

        .code16
        .section .entry, "ax"
        .globl  _start
_start:
        // FLAGS with bits 12..14 (IOPL and NT) set and 15 clear, read back: an 8086 has all
        // four of bits 12..15 set, a 286 in real mode all four clear, a 386 some of 12..14
        // and never 15 (under a virtual-8086 memory manager IOPL may read as the manager
        // keeps it, but NT as written). So AH, FLAGS' high byte, lies within 10h..7Fh on a
        // 386 only, where AH + 70h has its sign bit set. DOS's FLAGS come back first.
        pushfw
        movb    $0x72, %ah
        pushw   %ax
        popfw
        pushfw
        popw    %ax
        popfw
        addb    $0x70, %ah
        js      unpack
        movw    $needs_386, %dx
        movb    $0x09, %ah              // DOS: write the string up to '$'
        int     $0x21
        movw    $0x4C01, %ax            // DOS: end with exit code 1
        int     $0x21
needs_386:
        .ascii  "Needs a 386 or later.\r\n$"

unpack:
        cld
        movw    $packed_stream, %si
        movw    $IMAGE_ORIGIN, %di
        movb    $0x80, %al              // an empty bit buffer: only the marker bit
literal_run:                            // the stream starts with one
        call    read_number
        rep movsb
        call    next_flag
        jc      new_offset
        call    read_number             // a match at the last offset
copy:
        pushw   %si
        leaw    (1 << OFFSET_PLAIN_BITS) - 1(%di), %si
        subw    %bp, %si
        rep movsb                       // byte by byte: a match may overlap what it writes
        popw    %si
        call    next_flag
        jnc     literal_run
new_offset:
        call    read_offset
        movw    %cx, %bp
        call    read_number
        incw    %cx                     // a new offset's match is 2 bytes or longer
        jmp     copy

// CF = the next flag, unless the image is complete: then the program runs.
next_flag:
        cmpw    image_end, %di
        jae     IMAGE_ORIGIN
// CF = the next bit, most significant first; a new bit byte is read when the marker is out.
read_bit:
        addb    %al, %al
        jnz     1f
        lodsb
        adcb    %al, %al
1:      ret

// A number is built in CX after a leading 1: each stop flag 0 is followed by one more bit,
// and a stop flag 1 ends the number. An offset number has OFFSET_PLAIN_BITS bits with no stop
// flag first; it is read with CX 0, as a REP MOVSB leaves it.
read_number:
        movw    $1, %cx
        jmp     read_stop_flag
read_offset:
        incw    %cx
1:      call    read_bit                // the plain bits but the last
        adcw    %cx, %cx
        cmpw    $(1 << (OFFSET_PLAIN_BITS - 1)), %cx
        jb      1b
read_following_bit:
        call    read_bit
        adcw    %cx, %cx
read_stop_flag:
        call    read_bit
        jnc     read_following_bit
        ret

// The packer appends the image's end address (a 16-bit word), then the packed stream.
image_end = .
packed_stream = . + 2
