#include "pc/machine.h"

#include <array>
#include <iterator>
#include <utility>

#include "pc/fault.h"
#include "pc/font_rom.h"

namespace pc {

namespace {

// The ports this PC has, and the VGA register behind each.
struct PortWiring {
  uint16_t port;
  VgaRegister reg;
};
constexpr PortWiring kPorts[] = {
    {0x3C7, VgaRegister::kDacReadIndex},
    {0x3C8, VgaRegister::kDacWriteIndex},
    {0x3C9, VgaRegister::kDacData},
    {0x3DA, VgaRegister::kInputStatus},
};

// The BIOS and DOS calls this PC serves, by interrupt number.
struct ServiceWiring {
  uint8_t number;
  void (*serve)(Machine&, Registers&);
};
constexpr ServiceWiring kServices[] = {
    {0x10, [](Machine& pc, Registers& regs) { pc.bios().ServeVideo(regs); }},
    {0x16, [](Machine& pc, Registers& regs) { pc.bios().ServeKeyboard(regs); }},
    {Machine::kCtrlBreakVector,
     [](Machine& pc, Registers& regs) { pc.bios().ServeCtrlBreak(regs); }},
    {0x20, [](Machine& pc, Registers& regs) { pc.dos().ServeProgramEnd(regs); }},
    {0x21, [](Machine& pc, Registers& regs) { pc.dos().Serve(regs); }},
};

[[noreturn, gnu::cold, gnu::noinline]] void UnservedPort(const char* access, uint16_t port) {
  throw RunFault(std::string("the program ") + access + " port " + Hex(port, 4) +
                 ", which this PC does not serve");
}

// The table by port number, so that decoding a port costs one look-up: the program polls the
// retrace status hundreds of times a frame. Ports from 400h up are never served.
constexpr size_t kPortSpace = 0x400;
constexpr auto kPortIndex = [] {
  std::array<int8_t, kPortSpace> index{};
  index.fill(-1);
  for (size_t i = 0; i < std::size(kPorts); ++i) index[kPorts[i].port] = int8_t(i);
  return index;
}();

const PortWiring* Decode(uint16_t port) {
  if (port >= kPortSpace || kPortIndex[port] < 0) return nullptr;
  return &kPorts[size_t(kPortIndex[port])];
}

}  // namespace

Machine::Machine() {
  vectors_.Reset();
  for (size_t i = 0; i < kFontRom.size(); ++i)
    memory_.at(Linear(Memory::kRomSegment, uint16_t(Memory::kFontOffset + i))) = kFontRom[i];
  vga_.SetMode(0x03, clock_.Now());
}

void Machine::AttachHost(Host* host) {
  host_ = host;
  vga_.Attach(host, clock_.Now());
}

void Machine::HandOverFrame() {
  host_->FrameScanned(vga_.finished_frame());
  if (host_->live()) {
    for (Nanoseconds lead; (lead = pacer_.Lead(clock_.Now())) > 0;) host_->WaitForWall(lead);
    host_->FrameDue();
  }
  vga_.NextFrame();
}

void Machine::HandOverFrames() {
  do HandOverFrame();
  while (vga_.CatchUp(clock_.Now()));
}

void Machine::FinishFrame() {
  if (vga_.FinishFrame()) HandOverFrame();
}

bool Machine::IdleForKey(Nanoseconds duration) {
  if (!host_ || !host_->live()) return false;
  Spend(duration);
  return true;
}

uint8_t Machine::ReadPort(uint16_t port) {
  const PortWiring* wiring = Decode(port);
  if (!wiring) UnservedPort("read", port);
  if (observer_) observer_->PortRead(port);
  const uint8_t value = vga_.Read(wiring->reg, clock_.Now());
  Spend(kPortReadTime);
  return value;
}

void Machine::WritePort(uint16_t port, uint8_t value) {
  const PortWiring* wiring = Decode(port);
  if (!wiring) UnservedPort("wrote", port);
  if (observer_) observer_->PortWritten(port, value);
  vga_.Write(wiring->reg, value, clock_.Now());
  Spend(kPortWriteTime);
}

// Ctrl-Break, as the BIOS's keyboard interrupt handles it, arrives just before a call: the
// BIOS empties its type-ahead buffer, the CPU enters the int 1Bh vector (the program's hook,
// or the BIOS's own routine), and when that has returned the BIOS queues an entry whose two
// codes are both zero. Then the call that was about to run is served.
CallOutcome Machine::Call(uint8_t number, Registers& regs) {
  if (observer_) observer_->ServiceCalled(number, regs);
  if (stop_requested_) return CallOutcome::kEnded;
  if (std::exchange(ctrl_break_requested_, false)) {
    bios_.keyboard().Clear();
    return CallOutcome::kEnterCtrlBreak;
  }
  return Serve(number, regs);
}

CallOutcome Machine::ResumeAfterCtrlBreak(uint8_t number, Registers& regs) {
  bios_.keyboard().Push({0, 0});
  if (observer_) observer_->CtrlBreakFinished();
  return Serve(number, regs);
}

CallOutcome Machine::Serve(uint8_t number, Registers& regs) {
  const ServiceWiring* wiring = nullptr;
  for (const ServiceWiring& service : kServices)
    if (service.number == number) wiring = &service;
  if (!wiring)
    throw RunFault("the program called interrupt " + Hex(number, 2) +
                   ", which this PC does not serve");
  wiring->serve(*this, regs);
  Spend(kServiceCallTime);
  return dos_.exit_code() ? CallOutcome::kEnded : CallOutcome::kServed;
}

}  // namespace pc
