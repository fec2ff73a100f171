// The host back end of the hardware interface: every service goes to the emulated PC that
// the native runner is running the program on.
#include <cmath>
#include <cstring>

#include "pc/fault.h"
#include "pc/native_runner.h"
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

void DosSetVector(uint8_t number, uint32_t vector) {
  pc::Registers regs = WithAx(uint16_t(0x2500 | number));
  regs.ds = uint16_t(vector >> 16);
  regs.dx = uint16_t(vector);
  Call(0x21, regs);
}

void DosExit(uint8_t exit_code) {
  Call(0x21, WithAx(uint16_t(0x4C00 | exit_code)));
  throw pc::RunFault("the program went on after its end");
}

uint32_t BreakHookVector() {
  return pc::NativeRunner::current().RoutineVector(&SetBreakFlag);
}

double Sine(double radians) {
  return std::sin(radians);
}

}  // namespace vga
