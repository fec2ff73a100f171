// A .COM program that looks at the registers DOS leaves at its start (pc/dos.h) and ends with
// exit code 0 when each is as DOS leaves it, else with the number of the first that is not:
//   1 EAX, 2 EBX, 3 ECX, 4 EDX, 5 ESI, 6 EDI, 7 EBP: 0 (AL and AH 0: neither FCB of the empty
//     command tail names a drive that is not there)
//   8 ESP: FFFEh
//   9 DS, 10 ES, 11 SS: the program's segment, as CS
// Each `mov` between a comparison and its jump leaves the flags as they are.

        .code16
        .section .entry, "ax"
        .globl  _start
_start:
        cmpl    $0, %eax
        movw    $0x4C01, %ax
        jne     end
        .irp    register, ebx, ecx, edx, esi, edi, ebp
        incb    %al
        cmpl    $0, %\register
        jne     end
        .endr
        movb    $8, %al
        cmpl    $0xFFFE, %esp
        jne     end
        movw    %cs, %bx
        .irp    segment, ds, es, ss
        incb    %al
        movw    %\segment, %cx
        cmpw    %bx, %cx
        jne     end
        .endr
        movb    $0, %al
end:
        int     $0x21
