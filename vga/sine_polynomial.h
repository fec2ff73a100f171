// How both back ends take the sine of a StartupReal (vga.h), step for step.
//
// The angle becomes a fraction of a turn, 32 bits after the point (a product with 1/(2 pi),
// shifted by its exponent). The turn's second half is the first one negated, and the second
// and fourth quarters mirror the first and third, so what is left is v, in half-turns, from 0
// to 1/2 (32 bits after the point; 1/2 is 80000000h). Then
//   sin(pi v) = v (C1 - v^2 (C3 - v^2 (C5 - v^2 (C7 - v^2 C9))))
// with the coefficients below, 29 bits after the point, fitted to the sine over 0..1/2 (off by
// 5e-9 at most); every product keeps its upper 32 bits, and every difference stays positive.
#pragma once

#include <stdint.h>

#include "vga/vga.h"

namespace vga {

// What the sine needs, in one object: the DOS routine finds the coefficients right before
// the real 1/(2 pi). Packed, so that the DOS program puts no padding before it.
struct [[gnu::packed]] SineConstants {
  uint32_t polynomial[5];  // C9 first, the order of the evaluation
  StartupReal inverse_turn;
};
inline constexpr SineConstants SineConstant{
    {0x027927DD, 0x13238595, 0x5199ECAD, 0xA55DDC27, 0x6487ED31},
    StartupConstant(0.15915494309189533577)};  // 1/(2 pi)
inline constexpr int SineFractionBits = 29;

}  // namespace vga
