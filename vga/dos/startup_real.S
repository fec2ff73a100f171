// The start-up's real numbers (vga/vga.h: StartupReal) in software, in 16-bit real mode: the
// PC needs no maths coprocessor. vga/sine_polynomial.h gives the sine's steps.
//
// A real travels in registers: EAX the mantissa, BL the exponent, BH the sign (00h or FFh). A
// real in memory is laid out as StartupReal: the mantissa, then the exponent byte, then the
// sign byte. Each routine is entered with a near call and may change ECX, EDX and ESI.

        .code16
        .text

// EDX, worth EDX x 2^(BL - 31), with further bits below it in EAX, becomes the real EAX:BX:
// shifted up until bit 31 is set, the exponent lowered to match. Zero stays zero.
NormalizeReal:
        bsrl    %edx, %ecx
        jz      1f
        xorb    $31, %cl
        shldl   %cl, %eax, %edx
        subb    %cl, %bl
1:      movl    %edx, %eax
        ret

// AX, a signed 16-bit integer, as a real.
        .globl  RealFromInteger
RealFromInteger:
        cwtd
        xorw    %dx, %ax
        subw    %dx, %ax                // the magnitude; DX is 0 or FFFFh, and DL the sign
        movb    %dl, %bh
        movb    $31, %bl
        movzwl  %ax, %edx
        xorl    %eax, %eax
        jmp     NormalizeReal

// The product of EAX:BX and the real at SI, in EAX:BX: the upper 32 bits of the mantissas'
// product, worth EDX x 2^(a's exponent + b's exponent - 30).
        .globl  MultiplyReals
MultiplyReals:
        mull    (%si)
        addb    4(%si), %bl
        incb    %bl
        xorb    5(%si), %bh
        jmp     NormalizeReal

// The sine of EAX:BX (radians), in EAX:BX. SI points at the real 1/(2 pi), right after the
// five coefficients of the polynomial (vga/sine_polynomial.h: SineConstants).
        .globl  RealSine
RealSine:
        call    MultiplyReals           // in turns
        // The fraction of the turn, 32 bits after the point: the mantissa shifted by the
        // exponent + 1 (the whole turns fall out at the top).
        movb    %bl, %cl
        incb    %cl
        js      1f
        shll    %cl, %eax
        jmp     2f
1:      negb    %cl
        shrl    %cl, %eax
2:      addl    %eax, %eax              // CF: the second half of the turn, negated
        jnc     3f
        notb    %bh
3:      testl   %eax, %eax              // the sign bit: the second quarter of a half-turn
        jns     4f
        negl    %eax                    // mirrored
4:      pushl   %eax                    // v, half-turns in 0..1/2
        mull    %eax
        movl    %edx, %ecx              // v^2
        subw    $20, %si
        lodsl
        movb    $4, %bl
5:      mull    %ecx
        lodsl
        subl    %edx, %eax              // the next coefficient - the sum so far x v^2
        decb    %bl
        jnz     5b
        popl    %ecx
        mull    %ecx                    // x v: the sine, 29 bits after the point
        movb    $2, %bl                 // worth EDX x 2^(2 - 31)
        jmp     NormalizeReal

// EAX:BX to the nearest integer, halves away from zero, in EAX: the mantissa shifted so that
// its half bit is the lowest, plus that bit. Below one half the shift would be 32 or more.
        .globl  RoundReal
RoundReal:
        movb    $30, %cl
        subb    %bl, %cl
        cmpb    $31, %cl
        ja      2f
        shrl    %cl, %eax
        incl    %eax
        shrl    $1, %eax
        testb   %bh, %bh
        jz      1f
        negl    %eax
1:      ret
2:      xorl    %eax, %eax
        ret
