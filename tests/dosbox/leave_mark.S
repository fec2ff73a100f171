// MARK.COM: leaves a mark that it ran: writes "RAN" to RAN.TXT in the current folder and ends
// with exit code 0 (1 when the file cannot be written), for a test to see that DOSBox ran it.

        .code16
        .section .entry, "ax"
        .globl  _start
_start:
        movb    $0x3C, %ah              // create the file: CX = attributes, DS:DX = its name
        xorw    %cx, %cx
        movw    $file_name, %dx
        int     $0x21
        jc      failed
        movw    %ax, %bx                // the handle
        movb    $0x40, %ah              // write: CX bytes from DS:DX
        movw    $mark_end - mark, %cx
        movw    $mark, %dx
        int     $0x21
        jc      failed
        movb    $0x3E, %ah              // close
        int     $0x21
        movw    $0x4C00, %ax
        int     $0x21
failed:
        movw    $0x4C01, %ax
        int     $0x21

file_name:
        .asciz  "RAN.TXT"
mark:
        .ascii  "RAN"
mark_end:
