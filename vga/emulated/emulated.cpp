// The host back end of the hardware interface: every service goes to the emulated PC that
// the native runner is running the program on.
#include <bit>
#include <cstring>

#include "pc/fault.h"
#include "pc/native_runner.h"
#include "vga/sine_polynomial.h"
#include "vga/vga.h"

namespace vga {

namespace {
pc::Machine& Pc() {
  return pc::NativeRunner::current().machine();
}

pc::Registers Call(uint8_t number, pc::Registers regs) {
  pc::NativeRunner::current().Interrupt(number, regs);
  return regs;
}

pc::Registers WithAx(uint16_t ax) {
  pc::Registers regs;
  regs.ax = ax;
  return regs;
}

void SetBreakFlag() {
  BreakFlag = 1;
}
}  // namespace

void OutByte(uint16_t port, uint8_t value) {
  Pc().WritePort(port, value);
}
uint8_t InByte(uint16_t port) {
  return Pc().ReadPort(port);
}

void OutBytes(uint16_t port, const uint8_t* bytes, uint16_t count) {
  for (uint16_t i = 0; i < count; ++i) Pc().WritePort(port, bytes[i]);
}

void OutRepeated(uint16_t port, uint8_t value, uint16_t count) {
  for (uint16_t i = 0; i < count; ++i) Pc().WritePort(port, value);
}

void StoreFrameByte(uint16_t offset, uint8_t value) {
  Pc().memory().frame()[offset] = value;
}

void FillFrame(uint16_t offset, uint8_t value, uint16_t count) {
  uint8_t* frame = Pc().memory().frame();
  for (uint16_t i = 0; i < count; ++i) frame[uint16_t(offset + i)] = value;
}

void MoveFrameLeft(uint16_t offset, uint16_t count) {
  uint8_t* frame = Pc().memory().frame();
  // Towards lower addresses, memmove gives what the ascending byte copy gives.
  std::memmove(frame + offset, frame + offset + 1, count);
}

uint8_t ReadRomByte(uint16_t offset) {
  return Pc().memory().at(pc::Linear(pc::Memory::kRomSegment, offset));
}

void BiosSetVideoMode(uint8_t mode) {
  Call(0x10, WithAx(mode));
}

void BiosWriteTeletype(uint8_t character, uint8_t color) {
  pc::Registers regs = WithAx(uint16_t(0x0E00 | character));
  regs.bx = color;
  Call(0x10, regs);
}

bool BiosKeyWaiting() {
  return !Call(0x16, WithAx(0x0100)).zero_flag;
}
uint16_t BiosReadKey() {
  return Call(0x16, WithAx(0x0000)).ax;
}

uint32_t DosGetVector(uint8_t number) {
  const pc::Registers regs = Call(0x21, WithAx(uint16_t(0x3500 | number)));
  return uint32_t{regs.es} << 16 | regs.bx;
}

void DosSetVector(uint8_t number, const uint32_t& vector) {
  pc::Registers regs = WithAx(uint16_t(0x2500 | number));
  regs.ds = uint16_t(vector >> 16);
  regs.dx = uint16_t(vector);
  Call(0x21, regs);
}

void DosExit(uint8_t exit_code) {
  Call(0x21, WithAx(uint16_t(0x4C00 | exit_code)));
  throw pc::RunFault("the program went on after its end");
}

void DosSetVectorToBreakHook(uint8_t number) {
  DosSetVector(number, pc::NativeRunner::current().RoutineVector(&SetBreakFlag));
}

// The real numbers: the same steps as the DOS program's routines (vga/dos/startup_real.S), so
// both builds work out the same bits.
namespace {
// `high`, worth high x 2^(exponent - 31), with further bits below it in `low`, as a real.
StartupReal Normalize(uint32_t high, uint32_t low, int exponent, uint8_t sign) {
  if (high == 0) return {0, int8_t(exponent), sign};
  const int shift = std::countl_zero(high);
  const uint64_t bits = (uint64_t{high} << 32 | low) << shift;
  return {uint32_t(bits >> 32), int8_t(exponent - shift), sign};
}

uint64_t MultiplyMantissas(uint32_t a, uint32_t b) {
  return uint64_t{a} * b;
}
}  // namespace

StartupReal ToStartupReal(int16_t value) {
  const auto magnitude = uint32_t(value < 0 ? -int32_t(value) : value);
  return Normalize(magnitude, 0, 31, value < 0 ? Negative : Positive);
}

StartupReal operator*(StartupReal a, const StartupReal& b) {
  const uint64_t product = MultiplyMantissas(a.mantissa, b.mantissa);
  return Normalize(uint32_t(product >> 32), uint32_t(product), a.exponent + b.exponent + 1,
                   uint8_t(a.sign ^ b.sign));
}

StartupReal Sine(StartupReal radians) {
  const StartupReal turns = radians * SineConstant.inverse_turn;
  const int shift = turns.exponent + 1;
  // As the CPU shifts: by the count's low five bits.
  uint32_t fraction = shift >= 0 ? turns.mantissa << (shift & 31) : turns.mantissa >> (-shift & 31);
  // The turn's second half: the first one negated.
  const auto sign = uint8_t(fraction >> 31 != 0 ? ~turns.sign : turns.sign);
  fraction <<= 1;
  const uint32_t v = fraction >> 31 != 0 ? -fraction : fraction;
  const auto v_squared = uint32_t(MultiplyMantissas(v, v) >> 32);
  uint32_t sum = SineConstant.polynomial[0];
  for (int i = 1; i < 5; ++i)
    sum = SineConstant.polynomial[i] - uint32_t(MultiplyMantissas(sum, v_squared) >> 32);
  const uint64_t sine = MultiplyMantissas(sum, v);
  return Normalize(uint32_t(sine >> 32), uint32_t(sine), 31 - SineFractionBits, sign);
}

int32_t RoundToNearest(StartupReal value) {
  const int shift = 30 - value.exponent;
  if (shift < 0 || shift > 31) return 0;
  const auto magnitude = int32_t(((value.mantissa >> shift) + 1) >> 1);
  return value.sign == Negative ? -magnitude : magnitude;
}

}  // namespace vga
