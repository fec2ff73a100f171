// The emulated PC: memory, clock and the devices (VGA card, BIOS, DOS), with the port and
// interrupt numbers wired to them in one place (machine.cpp). It runs no code itself: a
// runner (native or X86) executes the program and hands it every port access and every BIOS
// or DOS call.
#pragma once

#include <cstdint>
#include <optional>

#include "pc/bios.h"
#include "pc/clock.h"
#include "pc/dos.h"
#include "pc/host.h"
#include "pc/interrupt_vectors.h"
#include "pc/keyboard_buffer.h"
#include "pc/memory.h"
#include "pc/registers.h"
#include "pc/vga_card.h"
#include "pc/wall_pacer.h"

namespace pc {

// Sees what the program does, as a logic analyser on the bus would. Tests and the headless
// tester use it to trace, to count passes and to press keys at given moments.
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

// What a runner does after handing a BIOS or DOS call to the machine.
enum class CallOutcome {
  kServed,  // the registers hold the results; the program goes on after its `int`
  kEnded,   // the program has ended through DOS, or the run was stopped: stop the CPU
  // A Ctrl-Break comes first: enter the int 1Bh vector as `int 1Bh` would, and once it has
  // returned, hand the same call to ResumeAfterCtrlBreak.
  kEnterCtrlBreak,
};

class Machine {
 public:
  static constexpr uint8_t kCtrlBreakVector = 0x1B;

  Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  Memory& memory() { return memory_; }
  const Memory& memory() const { return memory_; }
  Clock& clock() { return clock_; }
  InterruptVectors& vectors() { return vectors_; }
  const InterruptVectors& vectors() const { return vectors_; }
  VgaCard& vga() { return vga_; }
  const VgaCard& vga() const { return vga_; }
  Bios& bios() { return bios_; }
  const Bios& bios() const { return bios_; }
  Dos& dos() { return dos_; }
  const Dos& dos() const { return dos_; }
  // The BIOS's type-ahead buffer, where the keyboard puts keys.
  KeyboardBuffer& keyboard() { return bios_.keyboard(); }
  const KeyboardBuffer& keyboard() const { return bios_.keyboard(); }

  void SetObserver(MachineObserver* observer) { observer_ = observer; }

  // The front end (host.h); none detaches it. Scan-out starts with the next whole frame.
  void AttachHost(Host* host);
  // A key typed: it enters the BIOS's type-ahead buffer (lost when that is full).
  void PressKey(KeyEntry entry) { bios_.keyboard().Push(entry); }
  // Ctrl-Break pressed: it arrives just before the program's next BIOS or DOS call.
  void PressCtrlBreak() { ctrl_break_requested_ = true; }
  // Scans the rest of the frame begun at once, as it would look if nothing changed any more,
  // and hands it to the host.
  void FinishFrame();
  // The whole picture as memory and the DAC stand now, as 0xRRGGBB.
  pc::Picture Picture() const { return vga_.Picture(); }
  uint8_t video_mode() const { return vga_.mode().number; }
  std::optional<uint8_t> exit_code() const { return dos_.exit_code(); }
  const std::string& teletype() const { return bios_.teletype(); }
  uint64_t teletype_left_out() const { return bios_.teletype_left_out(); }

  // Ports. An unserved port is a fault.
  uint8_t ReadPort(uint16_t port);
  void WritePort(uint16_t port, uint8_t value);

  // A BIOS or DOS call: the program ran `int number` and the vector still leads to the
  // BIOS's entry. Both runners hand every such call here and do what the outcome says.
  CallOutcome Call(uint8_t number, Registers& regs);
  CallOutcome ResumeAfterCtrlBreak(uint8_t number, Registers& regs);

  // Lets time pass, with the beam following it; the frames it finishes go to the host.
  void Spend(Nanoseconds duration) {
    clock_.Advance(duration);
    if (vga_.CatchUp(clock_.Now())) HandOverFrames();
  }
  // Ends the run at the program's next BIOS or DOS call, before it is served, as a person
  // switching the PC off.
  void RequestStop() { stop_requested_ = true; }
  bool stop_requested() const { return stop_requested_; }

 private:
  CallOutcome Serve(uint8_t number, Registers& regs);
  // Gives the host each finished frame, paced to the wall for a live host, until the beam
  // has caught up with the clock.
  [[gnu::noinline]] void HandOverFrames();
  void HandOverFrame();
  // While the BIOS waits for a key: false when none can ever come.
  bool IdleForKey(Nanoseconds duration);

  Memory memory_;
  Clock clock_;
  InterruptVectors vectors_{memory_};
  VgaCard vga_{memory_};
  Bios bios_{memory_, vga_, clock_, [this](Nanoseconds duration) { return IdleForKey(duration); }};
  Dos dos_{vectors_, memory_, bios_};
  MachineObserver* observer_ = nullptr;
  Host* host_ = nullptr;
  WallPacer pacer_;
  bool ctrl_break_requested_ = false;
  bool stop_requested_ = false;
};

}  // namespace pc
