#include "pc/machine.h"

#include <utility>

#include "pc/fault.h"
#include "pc/font_rom.h"

namespace pc {

std::string Hex(unsigned value, int digits) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text(size_t(digits), '0');
  for (int i = digits - 1; i >= 0; --i, value >>= 4) text[size_t(i)] = kDigits[value & 15];
  return text + "h";
}

Machine::Machine(Clock::Pace pace) : clock_(pace) {
  constexpr uint8_t kIret = 0xCF;
  for (int number = 0; number < 256; ++number) {
    SetVector(uint8_t(number), ServiceEntry(uint8_t(number)));
    memory_.at(Linear(Memory::kRomSegment, uint16_t(kServiceEntryOffset + number))) = kIret;
  }
  // The Ctrl-Break part of the keyboard interrupt, for a runner that executes x86 code:
  // int 1Bh, then int 16h function FFh (ours: queue the Ctrl-Break entry), then IRET. Like
  // any hardware interrupt handler it keeps the registers it uses (PUSH AX ... POP AX).
  const uint8_t stub[] = {0x50, 0xCD, 0x1B, 0xB4, 0xFF, 0xCD, 0x16, 0x58, kIret};
  for (size_t i = 0; i < sizeof stub; ++i)
    memory_.at(Linear(Memory::kRomSegment, uint16_t(kCtrlBreakStubOffset + i))) = stub[i];
  for (size_t i = 0; i < kFontRom.size(); ++i)
    memory_.at(Linear(Memory::kRomSegment, uint16_t(Memory::kFontOffset + i))) = kFontRom[i];
  vga_.SetMode(0x03, clock_.Now());
}

namespace {
[[noreturn, gnu::cold, gnu::noinline]] void UnservedPort(const char* access, uint16_t port) {
  throw RunFault(std::string("the program ") + access + " port " + Hex(port, 4) +
                 ", which this PC does not serve");
}
}  // namespace

uint8_t Machine::ReadPort(uint16_t port) {
  if (!VgaCard::Serves(port)) UnservedPort("read", port);
  if (observer_) observer_->PortRead(port);
  const uint8_t value = vga_.ReadPort(port, clock_.Now());
  Spend(kPortReadTime);
  return value;
}

void Machine::WritePort(uint16_t port, uint8_t value) {
  if (!VgaCard::Serves(port)) UnservedPort("wrote", port);
  if (observer_) observer_->PortWritten(port, value);
  vga_.WritePort(port, value, clock_.Now());
  Spend(kPortWriteTime);
}

uint32_t Machine::Vector(uint8_t number) const {
  const uint32_t address = uint32_t{number} * 4;
  return uint32_t{memory_.Word(address + 2)} << 16 | memory_.Word(address);
}

void Machine::SetVector(uint8_t number, uint32_t vector) {
  const uint32_t address = uint32_t{number} * 4;
  memory_.SetWord(address, uint16_t(vector));
  memory_.SetWord(address + 2, uint16_t(vector >> 16));
}

void Machine::NoteServiceCall(uint8_t number, const Registers& regs) {
  if (observer_) observer_->ServiceCalled(number, regs);
}

void Machine::Serve(uint8_t number, Registers& regs) {
  switch (number) {
    case 0x10:
      ServeVideo(regs);
      break;
    case 0x16:
      ServeKeyboard(regs);
      break;
    case 0x21:
      ServeDos(regs);
      break;
    case kCtrlBreakVector:
      break;  // the BIOS's own Ctrl-Break routine does nothing
    default:
      throw RunFault("the program called interrupt " + Hex(number, 2) +
                     ", which this PC does not serve");
  }
  Spend(kServiceCallTime);
}

}  // namespace pc
