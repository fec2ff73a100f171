// A .COM program whose first instruction is an x87 one, then the end through DOS: on a PC
// without a maths coprocessor it never reaches its end.

        .code16
        .section .entry, "ax"
        .globl  _start
_start:
        fld1
        movw    $0x4C00, %ax
        int     $0x21
