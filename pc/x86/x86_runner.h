// Runs a DOS .COM program (INTRO.COM) on the emulated PC, in Unicorn's 16-bit x86 mode.
//
// The CPU works on the machine's own 1 MiB, so the devices and the program share one memory:
//   10000h..1FFFFh  the program's segment (PSP, image at 0100h, stack): read, write, execute
//   A0000h..AFFFFh  frame memory: read, write (through callbacks on the same bytes, for
//                   speed; no code runs from there)
//   the rest        read and execute only; a write there ends the run as a fault
// Ports: every IN and OUT goes to the machine. Interrupts: `int n` whose vector still leads to
// the BIOS's entry is served by the machine; one whose vector the program changed is entered
// as the CPU would. Ctrl-Break arrives just before a BIOS or DOS call (machine.h).
// The PC has no maths coprocessor (CR0.EM is set, as its BIOS leaves it): an x87 instruction
// ends the run with a RunFault, as do a CPU exception, an invalid instruction and anything the
// machine does not serve. Its CPU is a 386, an 8086 or a 286 (pc/cpu_model.h): an
// instruction that CPU does not have ends the run too, before it runs (block_check.h has what
// the runner looks for in code before it runs).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pc/cpu_model.h"
#include "pc/machine.h"

namespace pc {

// The image of a .COM file, or a RunFault naming the file when it is missing, unreadable,
// empty or too large.
std::vector<uint8_t> ReadProgramFile(const std::string& path);

class X86Runner {
 public:
  static constexpr uint16_t kImageOffset = Dos::kComImageOffset;
  static constexpr uint16_t kStackTop = Dos::kComStackTop;
  // The image must leave room below the stack's first word.
  static constexpr size_t kMaxImageSize = kStackTop - kImageOffset;

  // Throws RunFault when the image is empty or does not fit the segment.
  X86Runner(Machine& machine, std::vector<uint8_t> image, CpuModel cpu = CpuModel::k386);

  // Counts every instruction the program executes (slows the run; off by default).
  void CountInstructions(bool on) { count_instructions_ = on; }
  uint64_t instructions_executed() const { return instructions_executed_; }

  // Loads the program and runs it until it ends through DOS (int 20h, int 21h function 00h
  // or 4Ch) or the machine is asked to stop; anything else ends it with a RunFault.
  void Run();

 private:
  Machine& machine_;
  std::vector<uint8_t> image_;
  CpuModel cpu_;
  bool count_instructions_ = false;
  uint64_t instructions_executed_ = 0;
};

}  // namespace pc
