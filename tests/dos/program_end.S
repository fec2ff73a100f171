// A .COM program that sets mode 13h, as a program that has done its work, then ends in one
// of the ways DOS lets it end with exit code 0, chosen when it is built:
//   END_BY_RET       a near `ret`, to the `int 20h` at PSP:0000h that DOS puts there
//   END_BY_INT20     `int 20h`
//   END_BY_INT21_00  int 21h function 00h

        .code16
        .section .entry, "ax"
        .globl  _start
_start:
        movw    $0x0013, %ax
        int     $0x10
#if defined(END_BY_RET)
        ret
#elif defined(END_BY_INT20)
        int     $0x20
#elif defined(END_BY_INT21_00)
        movb    $0x00, %ah
        int     $0x21
#else
#error "say how the program ends"
#endif
