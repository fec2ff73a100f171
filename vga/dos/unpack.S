// The unpacker at the front of INTRO.COM, in 16-bit real mode.
//
// DOS loads INTRO.COM at PSP:0100h: this code, then the packed image (com_image/
// packed_format.h gives its format). It unpacks the program into the same segment at
// IMAGE_ORIGIN, above the packed bytes, so nothing it still has to read is overwritten, and
// jumps to the program's start-up code there. It touches no segment register and leaves the
// stack as DOS set it.
//
// Registers: SI reads the packed bytes, DI writes the image, AL holds the bits not yet used
// of the current bit byte followed by a marker bit, CX builds numbers, BX holds a match's
// source for a moment.

#ifndef IMAGE_ORIGIN
#error "IMAGE_ORIGIN, the address the program is linked at, must be defined"
#endif
#define OFFSET_PLAIN_BITS 5             // com_image::OffsetPlainBits

        .code16
        .section .entry, "ax"
        .globl  _start
_start:
        cld
        movw    $packed_stream, %si
        movw    $IMAGE_ORIGIN, %di
        movb    $0x80, %al              // an empty bit buffer: only the marker bit
literal:                                // the first token is always a literal, with no flag
        movsb
next_token:
        cmpw    image_end, %di
        jae     IMAGE_ORIGIN            // the image is complete: run it
        call    read_bit
        jnc     literal
        // A match: the offset, then the length, then the copy from the bytes already written.
        call    read_offset             // CX = offset - 1 + 2^OFFSET_PLAIN_BITS
        movw    %di, %bx
        subw    %cx, %bx
        movw    $1, %cx
        call    read_number             // CX = length
        pushw   %si
        leaw    (1 << OFFSET_PLAIN_BITS) - 1(%bx), %si
        rep movsb                       // byte by byte: a match may overlap what it writes
        popw    %si
        jmp     next_token

// CF = the next bit, most significant first; a new bit byte is read when the marker is out.
read_bit:
        addb    %al, %al
        jnz     1f
        lodsb
        adcb    %al, %al
1:      ret

// A number is built in CX after a leading 1: the offset's first OFFSET_PLAIN_BITS bits come
// plain; then (and for a length, after its first bit) each stop flag 0 is followed by one more
// bit, and a stop flag 1 ends the number.
read_offset:
        movw    $1, %cx
1:      call    read_bit
        adcw    %cx, %cx
        cmpw    $(1 << OFFSET_PLAIN_BITS), %cx
        jb      1b
        jmp     read_stop_flag
read_number:
        call    read_bit
        adcw    %cx, %cx
read_stop_flag:
        call    read_bit
        jnc     read_number
        ret

// The packer appends the image's end address (a 16-bit word), then the packed stream.
image_end = .
packed_stream = . + 2
