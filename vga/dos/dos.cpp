// The DOS back end of the hardware interface: 16-bit real mode on a 386 or later, linked into
// INTRO.COM. Every service is a few instructions of inline asm:
//
//   ports         out DX, AL / in AL, DX
//   frame memory  segment A000h: single bytes through FS; the fill (rep stosb) and the move
//                 (rep movsb, ascending, DF clear) through ES, which is put back to DS after
//   ROM           segment F000h, through FS
//   int 10h       AH = 00h mode set (AL = mode); AH = 0Eh teletype (AL = character, BL = colour,
//                 BH = page 0)
//   int 16h       AH = 01h key waiting (ZF clear when a key waits); AH = 00h read key (AX)
//   int 21h       AH = 35h get vector (ES:BX, passed on as one 32-bit register through the
//                 stack); AH = 25h set vector (DS:DX, loaded whole from memory by LDS, or
//                 the hook's offset in DX); AH = 4Ch exit (AL)
//   real numbers  in software (startup_real.S): the PC needs no maths coprocessor
//
// In a .COM program CS = DS = ES = SS, and the compiled code relies on DS and ES staying so:
// any asm here that loads DS or ES puts it back before it ends. The offsets are 16-bit values
// in DI and SI. g++ -m16 loads a constant into a whole 32-bit register, in twice the bytes of
// a word move, so the asm loads the port numbers and function numbers into DX and AX itself.
#include "vga/sine_polynomial.h"
#include "vga/vga.h"

// The Ctrl-Break hook (start.S): sets BreakFlag and returns with iret.
extern "C" char BreakHook[];

namespace vga {

namespace {
constexpr uint16_t FrameSegment = 0xA000;
constexpr uint16_t RomSegment = 0xF000;

template <uint16_t Segment>
uint8_t ReadFarByte(uint16_t offset) {
  uint8_t value;
  asm volatile(
      "pushw %[segment]\n\t"
      "popw %%fs\n\t"
      "movb %%fs:(%w[offset]), %b[value]"
      : [value] "=q"(value)
      : [offset] "D"(offset), [segment] "i"(Segment));
  return value;
}
}  // namespace

void OutByte(uint16_t port, uint8_t value) {
  asm volatile("movw %w[port], %%dx\n\toutb %b[value], %%dx"
               :
               : [value] "a"(value), [port] "ri"(port)
               : "dx");
}

uint8_t InByte(uint16_t port) {
  uint8_t value;
  asm volatile("movw %w[port], %%dx\n\tinb %%dx, %b[value]"
               : [value] "=a"(value)
               : [port] "ri"(port)
               : "dx");
  return value;
}

void OutBytes(uint16_t port, const uint8_t* bytes, uint16_t count) {
  asm volatile(
      "movw %w[bytes], %%si\n\t"
      "movw %w[port], %%dx\n\t"
      "movw %w[count], %%cx\n\t"
      "rep outsb"
      :
      : [bytes] "ri"(bytes), [port] "ri"(port), [count] "ri"(count), "m"(*(const uint8_t(*)[])bytes)
      : "cx", "dx", "si");
}

void OutRepeated(uint16_t port, uint8_t value, uint16_t count) {
  asm volatile(
      "movw %w[port], %%dx\n\t"
      "movw %w[count], %%cx\n"
      "1:\toutb %%al, %%dx\n\t"
      "loop 1b"
      :
      : "a"(value), [port] "ri"(port), [count] "ri"(count)
      : "cx", "dx");
}

void StoreFrameByte(uint16_t offset, uint8_t value) {
  asm volatile(
      "pushw %[segment]\n\t"
      "popw %%fs\n\t"
      "movb %b[value], %%fs:(%w[offset])"
      :
      : [offset] "D"(offset), [value] "q"(value), [segment] "i"(FrameSegment));
}

void FillFrame(uint16_t offset, uint8_t value, uint16_t count) {
  asm volatile(
      "movw %w[count], %%cx\n\t"
      "pushw %[segment]\n\t"
      "popw %%es\n\t"
      "rep stosb\n\t"
      "pushw %%ds\n\t"
      "popw %%es"
      : "+D"(offset)
      : "a"(value), [count] "ri"(count), [segment] "i"(FrameSegment)
      : "cx");
}

void MoveFrameLeft(uint16_t offset, uint16_t count) {
  asm volatile(
      "leaw 1(%%di), %%si\n\t"
      "movw %w[count], %%cx\n\t"
      "pushw %[segment]\n\t"
      "popw %%es\n\t"
      "rep movsb %%es:(%%si), %%es:(%%di)\n\t"
      "pushw %%ds\n\t"
      "popw %%es"
      : "+D"(offset)
      : [count] "ri"(count), [segment] "i"(FrameSegment)
      : "cx", "si");
}

uint8_t ReadRomByte(uint16_t offset) {
  return ReadFarByte<RomSegment>(offset);
}

void BiosSetVideoMode(uint8_t mode) {
  asm volatile("movw %w0, %%ax\n\tint $0x10" : : "ri"(uint16_t(mode)) : "ax");
}

void BiosWriteTeletype(uint8_t character, uint8_t color) {
  // The BIOS keeps BX: a run of calls loads it once.
  asm volatile("movw %w0, %%ax\n\tint $0x10"
               :
               : "ri"(uint16_t(0x0E00 | character)), "b"(uint16_t(color))
               : "ax");
}

bool BiosKeyWaiting() {
  bool waiting;
  asm volatile("movw $0x0100, %%ax\n\tint $0x16" : "=@ccnz"(waiting) : : "ax");
  return waiting;
}

uint16_t BiosReadKey() {
  uint16_t ax;
  asm volatile("xorw %%ax, %%ax\n\tint $0x16" : "=a"(ax));
  return ax;
}

uint32_t DosGetVector(uint8_t number) {
  // The vector comes back in ES:BX; pushing ES, then BX, makes the far address on the stack.
  uint32_t vector;
  asm volatile(
      "movw %w[function], %%ax\n\t"
      "pushw %%es\n\t"
      "int $0x21\n\t"
      "pushw %%es\n\t"
      "pushw %%bx\n\t"
      "popl %[vector]\n\t"
      "popw %%es"
      : [vector] "=a"(vector)
      : [function] "ri"(uint16_t(0x3500 | number))
      : "bx");
  return vector;
}

void DosSetVector(uint8_t number, const uint32_t& vector) {
  // LDS loads the far address whole: its offset into DX, its segment into DS.
  asm volatile(
      "movw %w[function], %%ax\n\t"
      "pushw %%ds\n\t"
      "ldsw %[vector], %%dx\n\t"
      "int $0x21\n\t"
      "popw %%ds"
      :
      : [function] "ri"(uint16_t(0x2500 | number)), [vector] "m"(vector)
      : "ax", "dx");
}

void DosSetVectorToBreakHook(uint8_t number) {
  // The hook is in the program's segment, which DS addresses.
  asm volatile(
      "movw %w[function], %%ax\n\t"
      "movw %[hook], %%dx\n\t"
      "int $0x21"
      :
      : [function] "ri"(uint16_t(0x2500 | number)), [hook] "i"(BreakHook)
      : "ax", "dx");
}

void DosExit(uint8_t exit_code) {
  asm volatile("movb $0x4C, %%ah\n\tint $0x21" : : "a"(exit_code));
  __builtin_unreachable();
}

// The real-number routines of startup_real.S take a real in EAX and BX (BL the exponent, BH
// the sign): the struct's two bytes after the mantissa, as one word.
namespace {
uint16_t ExponentAndSign(const StartupReal& real) {
  uint16_t bx;
  __builtin_memcpy(&bx, &real.exponent, sizeof bx);
  return bx;
}
StartupReal Real(uint32_t mantissa, uint16_t bx) {
  StartupReal real;
  real.mantissa = mantissa;
  __builtin_memcpy(&real.exponent, &bx, sizeof bx);
  return real;
}
}  // namespace

StartupReal ToStartupReal(int16_t value) {
  uint32_t mantissa;
  uint16_t bx;
  asm("callw RealFromInteger" : "=a"(mantissa), "=b"(bx) : "a"(value) : "ecx", "edx", "cc");
  return Real(mantissa, bx);
}

StartupReal operator*(StartupReal a, const StartupReal& b) {
  uint16_t bx = ExponentAndSign(a);
  asm("movw %w[b], %%si\n\t"
      "callw MultiplyReals"
      : "+a"(a.mantissa), "+b"(bx)
      : [b] "ri"(&b), "m"(b)
      : "ecx", "edx", "esi", "cc");
  return Real(a.mantissa, bx);
}

StartupReal Sine(StartupReal radians) {
  uint16_t bx = ExponentAndSign(radians);
  asm("movw %w[inverse_turn], %%si\n\t"
      "callw RealSine"
      : "+a"(radians.mantissa), "+b"(bx)
      : [inverse_turn] "i"(&SineConstant.inverse_turn), "m"(SineConstant)
      : "ecx", "edx", "esi", "cc");
  return Real(radians.mantissa, bx);
}

int32_t RoundToNearest(StartupReal value) {
  uint16_t bx = ExponentAndSign(value);
  asm("callw RoundReal" : "+a"(value.mantissa) : "b"(bx) : "ecx", "cc");
  return int32_t(value.mantissa);
}

}  // namespace vga
