// The emulated PC: memory, clock, VGA card, BIOS and DOS, wired to port and interrupt
// numbers in one place. It runs no code itself: a runner (native or X86) executes the
// program and hands it every port access and every BIOS or DOS call.
//
// Interrupt vectors start out at the BIOS's own entries, F000:E000h + number (each an IRET
// in the ROM). A call whose vector still leads there is served here; the runner enters a
// vector that the program has changed as the CPU would.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "pc/clock.h"
#include "pc/keyboard_buffer.h"
#include "pc/memory.h"
#include "pc/registers.h"
#include "pc/vga_card.h"

namespace pc {

// Sees what the program does, as a logic analyser on the bus would. Tests and the headless
// runner use it to trace, to count passes and to press keys at given moments.
class MachineObserver {
 public:
  virtual ~MachineObserver() = default;
  virtual void PortWritten(uint16_t /*port*/, uint8_t /*value*/) {}
  virtual void PortRead(uint16_t /*port*/) {}
  // Before a BIOS or DOS call is served.
  virtual void ServiceCalled(uint8_t /*number*/, const Registers& /*regs*/) {}
  // The BIOS has queued the entry that follows a Ctrl-Break.
  virtual void CtrlBreakFinished() {}
};

class Machine {
 public:
  static constexpr uint16_t kServiceEntryOffset = 0xE000;
  static constexpr uint16_t kCtrlBreakStubOffset = 0xE100;
  static constexpr uint16_t kProgramSegment = 0x1000;
  static constexpr uint8_t kCtrlBreakVector = 0x1B;

  explicit Machine(Clock::Pace pace = Clock::Pace::kVirtual);

  Memory& memory() { return memory_; }
  const Memory& memory() const { return memory_; }
  Clock& clock() { return clock_; }
  VgaCard& vga() { return vga_; }
  const VgaCard& vga() const { return vga_; }
  KeyboardBuffer& keyboard() { return keyboard_; }
  const KeyboardBuffer& keyboard() const { return keyboard_; }

  void SetObserver(MachineObserver* observer) { observer_ = observer; }

  // Ports. An unserved port is a fault.
  uint8_t ReadPort(uint16_t port);
  void WritePort(uint16_t port, uint8_t value);

  // Interrupt vectors, as far addresses (segment << 16 | offset).
  uint32_t Vector(uint8_t number) const;
  void SetVector(uint8_t number, uint32_t vector);
  static uint32_t ServiceEntry(uint8_t number) {
    return uint32_t{Memory::kRomSegment} << 16 | (kServiceEntryOffset + number);
  }
  bool VectorIsServiceEntry(uint8_t number) const { return Vector(number) == ServiceEntry(number); }

  // A BIOS or DOS call, in two steps: `NoteServiceCall` tells the observer, which may ask
  // for a Ctrl-Break; the runner then delivers any Ctrl-Break asked for and calls `Serve`.
  void NoteServiceCall(uint8_t number, const Registers& regs);
  void Serve(uint8_t number, Registers& regs);

  // Lets time pass outside any port access or call, with the beam following it.
  void Spend(Nanoseconds duration) {
    clock_.Advance(duration);
    vga_.CatchUp(clock_.Now());
  }

  // Ctrl-Break, as the BIOS keyboard interrupt handles it: empty the buffer, run the int 1Bh
  // vector (the runner's part, between the two calls), queue an entry whose two codes are 0.
  void RequestCtrlBreak() { ctrl_break_requested_ = true; }
  bool TakeCtrlBreakRequest() { return std::exchange(ctrl_break_requested_, false); }
  void BeginCtrlBreak() { keyboard_.Clear(); }
  void FinishCtrlBreak() {
    keyboard_.Push({0, 0});
    if (observer_) observer_->CtrlBreakFinished();
  }

  // Ends the run before the call being noted is served, as a person switching the PC off.
  void RequestStop() { stop_requested_ = true; }
  bool stop_requested() const { return stop_requested_; }

  // Called while int 16h function 00h waits on an empty buffer, once per kKeyWaitStep; it
  // may put keys into the buffer. Returns false when no key can ever come.
  void SetKeyWait(std::function<bool()> wait) { key_wait_ = std::move(wait); }

  // The program's end through int 21h function 4Ch.
  bool ended() const { return exit_code_.has_value(); }
  std::optional<uint8_t> exit_code() const { return exit_code_; }

  // What the BIOS teletype has written, in order.
  const std::string& teletype() const { return teletype_; }

 private:
  void ServeVideo(Registers& regs);
  void ServeKeyboard(Registers& regs);
  void ServeDos(Registers& regs);
  void SetVideoMode(uint8_t mode);
  void WriteTeletype(uint8_t character, uint8_t color);
  void DrawCharacter(uint8_t character, uint8_t color);
  void ScrollTextUp();
  KeyEntry WaitForKey();

  Memory memory_;
  Clock clock_;
  VgaCard vga_{memory_};
  KeyboardBuffer keyboard_;
  MachineObserver* observer_ = nullptr;
  bool ctrl_break_requested_ = false;
  bool stop_requested_ = false;
  std::function<bool()> key_wait_;
  std::optional<uint8_t> exit_code_;
  std::string teletype_;
  int cursor_column_ = 0;
  int cursor_row_ = 0;
};

}  // namespace pc
