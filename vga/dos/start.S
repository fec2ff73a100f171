// The start-up of the intro's DOS program and its Ctrl-Break hook, in 16-bit real mode.
//
// The program is entered at its first byte (the unpacker jumps here once it has unpacked
// the image) with CS = DS = ES = SS = the program's segment, SP near the top of it, as DOS
// set them for INTRO.COM, and the direction flag clear (the unpacker cleared it). The
// compiled code addresses its stack through ESP, so the upper half goes first; the BSS is
// cleared (DOS leaves whatever was in memory there) and the intro starts. StartIntro never
// returns: it ends the program through DOS.

        .code16
        .section .entry, "ax"
        .globl  _start
_start:
        movzwl  %sp, %esp
        movw    $__bss_start, %di
        movw    $__bss_size, %cx
        xorw    %ax, %ax
        rep stosb
        jmp     StartIntro              // intro/intro.h

// Interrupt 1Bh, entered by the BIOS on Ctrl-Break: stores 1 into BreakFlag (in a .COM, CS
// addresses the program's data too) and returns at once.
        .text
        .globl  BreakHook
BreakHook:
        movb    $1, %cs:BreakFlag
        iretw
