// The intro's only door to the hardware.
//
// Every service the intro uses on a VGA PC is declared here; each target has one back end:
// vga/dos/ reaches the real ports, memory and interrupts from 16-bit real mode, and
// vga/emulated/ forwards each call to the emulated PC. The intro includes nothing else that
// touches hardware, so the same intro sources build for both.
#pragma once

#include <stdint.h>

namespace vga {

// The VGA's ports, as the intro uses them: the DAC's write index and data, and Input Status 1,
// whose bit 3 is set during the vertical retrace.
constexpr uint16_t DacWriteIndexPort = 0x3C8;
constexpr uint16_t DacDataPort = 0x3C9;
constexpr uint16_t InputStatusPort = 0x3DA;
constexpr uint8_t VerticalRetrace = 0x08;

// Mode 13h: one byte a pixel, 320 a row, row 0 at offset 0.
constexpr uint16_t ScreenWidth = 320;

// I/O ports: one byte out, one byte in.
void OutByte(uint16_t port, uint8_t value);
uint8_t InByte(uint16_t port);
// Runs of writes to one port, a byte at a time in order: `count` bytes from `bytes`, or
// `count` times the same value.
void OutBytes(uint16_t port, const uint8_t* bytes, uint16_t count);
void OutRepeated(uint16_t port, uint8_t value, uint16_t count);

// Frame memory, segment A000h.
void StoreFrameByte(uint16_t offset, uint8_t value);
void FillFrame(uint16_t offset, uint8_t value, uint16_t count);
// Copies the count bytes at offset + 1 to offset, one byte at a time in ascending address
// order: the overlapping move one byte towards lower offsets.
void MoveFrameLeft(uint16_t offset, uint16_t count);

// ROM, segment F000h: the BIOS 8 x 8 font, 8 bytes a character for codes 0..127, is at
// RomFontOffset.
constexpr uint16_t RomFontOffset = 0xFA6E;
uint8_t ReadRomByte(uint16_t offset);

// BIOS video service, interrupt 10h: mode set (AH = 00h) and teletype output (AH = 0Eh; in a
// graphics mode the character is drawn in the given colour).
void BiosSetVideoMode(uint8_t mode);
void BiosWriteTeletype(uint8_t character, uint8_t color);

// BIOS keyboard service, interrupt 16h. BiosKeyWaiting is function 01h (never waits);
// BiosReadKey is function 00h (waits for a key) and returns the scan code in the high byte and the
// character in the low byte.
bool BiosKeyWaiting();
uint16_t BiosReadKey();

// DOS, interrupt 21h. A vector is a far address: segment in the high word, offset in the low.
uint32_t DosGetVector(uint8_t number);
// From a vector kept in memory (the DOS back end loads it whole into DS:DX).
void DosSetVector(uint8_t number, const uint32_t& vector);
// To the Ctrl-Break hook: an interrupt routine that stores 1 into BreakFlag and returns at
// once.
void DosSetVectorToBreakHook(uint8_t number);
[[noreturn]] void DosExit(uint8_t exit_code);

// The real numbers of the start-up's tables: binary floating point, sign x mantissa x
// 2^(exponent - 31), with a 32-bit mantissa that is 0 (the value zero) or has bit 31 set.
// Both back ends work them out in software, with the same steps and the same results: a PC
// without a maths coprocessor runs the DOS program. Products keep the upper 32 bits of the
// mantissas' product; exponents must stay within -100..100. Six bytes, with no padding (as
// the DOS routines read a real in memory).
struct [[gnu::packed]] StartupReal {
  uint32_t mantissa;
  int8_t exponent;
  uint8_t sign;  // Positive or Negative: all bits flip, as the DOS routines turn it with NOT
};
constexpr uint8_t Positive = 0x00;
constexpr uint8_t Negative = 0xFF;

// A constant, worked out by the compiler (the mantissa rounded to nearest).
consteval StartupReal StartupConstant(double value) {
  StartupReal real{0, 0, value < 0 ? Negative : Positive};
  if (value == 0) return real;
  if (real.sign == Negative) value = -value;
  while (value >= 2) value /= 2, ++real.exponent;
  while (value < 1) value *= 2, --real.exponent;
  const auto mantissa = uint64_t(value * 2147483648.0 + 0.5);
  if (mantissa >> 32 != 0) return {0x80000000u, int8_t(real.exponent + 1), real.sign};
  real.mantissa = uint32_t(mantissa);
  return real;
}

StartupReal ToStartupReal(int16_t value);
StartupReal operator*(StartupReal a, const StartupReal& b);
// The sine of an angle in radians, for |radians| from 2^-24 to 2^24: within 1e-8 of the true
// value, or within |radians| x 1e-9 (what the angle's own 32 bits hold) where that is more.
StartupReal Sine(StartupReal radians);
// The nearest integer, halves away from zero, for |value| below 2^30.
int32_t RoundToNearest(StartupReal value);

}  // namespace vga

// What a maker sets for a board of its own (its colours): in INTRO.COM constants, which the
// compiler folds into the code and a maker patches in the program image; in the native intro
// variables, set before a run.
#ifdef VGA_DOS_PROGRAM
#define VGA_MAKER_SETTING constexpr
#else
#define VGA_MAKER_SETTING inline
#endif

// Set to 1 by the Ctrl-Break hook; owned by the intro, which tests and clears it.
extern "C" volatile uint8_t BreakFlag;
