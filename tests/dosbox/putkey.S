// PUTKEY.COM: puts one key into the BIOS keyboard buffer, for a test to type ahead.
//
//   PUTKEY ssCC      ss: the scan code, CC: the character, four hex digits (3920: Space)
//
// The key goes in through int 16h function 05h (CH = scan code, CL = character). Exit code:
// 0 when the key went in, 1 when the buffer was full, 2 for a bad argument.

        .code16
        .section .entry, "ax"
        .globl  _start
_start:
        cld
        movw    $0x81, %si              // the command tail, after its length byte
1:      lodsb                           // skip the blanks before the argument
        cmpb    $' ', %al
        je      1b
        xorw    %cx, %cx
        movb    $4, %dl                 // hex digits to go
next_digit:
        subb    $'0', %al
        cmpb    $9, %al
        jbe     have_digit
        andb    $0xDF, %al              // lower case to upper case, moved by the '0' above
        subb    $'A' - '0' - 10, %al
        cmpb    $10, %al
        jb      bad_argument
        cmpb    $15, %al
        ja      bad_argument
have_digit:
        shlw    $4, %cx
        orb     %al, %cl
        lodsb
        decb    %dl
        jnz     next_digit
        cmpb    $'\r', %al              // the argument ends the tail, or a blank follows
        je      put_key
        cmpb    $' ', %al
        jne     bad_argument
put_key:
        movb    $0x05, %ah
        int     $0x16                   // AL = 0: stored, 1: buffer full
        movb    $0x4C, %ah
        int     $0x21
bad_argument:
        movw    $0x4C02, %ax
        int     $0x21
