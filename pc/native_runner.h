// Runs a program built for the host on the emulated PC.
//
// The host back end of the intro's hardware interface sends every port access and every
// interrupt here. A program routine that an interrupt vector may point to (the Ctrl-Break
// hook) is registered under a far address of its own, so the vector table holds it like any
// other. The program's end through DOS unwinds back to Run, so one process can run a program
// many times.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "pc/machine.h"

namespace pc {

// A program built for the host in pieces, for a host that cannot block and runs it a piece
// at a time (RunPiece): its start, its passes, its end.
struct SteppedProgram {
  void (*start)();  // up to its first pass
  bool (*pass)();   // one pass: true when it was the last
  void (*end)();    // from there to its end through DOS
};

class NativeRunner {
 public:
  explicit NativeRunner(Machine& machine) : machine_(machine) {}

  // Runs `program` until it ends through int 21h function 4Ch; a RunFault ends it early and
  // propagates. Only one runner runs at a time.
  void Run(const std::function<void()>& program);
  // Runs one piece of a program that a host runs a piece at a time (its start, one of its
  // passes, its end), on the routines registered so far: true when the program ended in it,
  // false when the piece returned.
  bool RunPiece(const std::function<void()>& piece);

  // The runner whose program is running, for the host back end.
  static NativeRunner& current() { return running_ ? *running_ : NoneRunning(); }
  Machine& machine() { return machine_; }

  // `int number`, as the CPU would execute it.
  void Interrupt(uint8_t number, Registers& regs);
  // The far address under which `routine` can stand in a vector.
  uint32_t RoutineVector(void (*routine)());

 private:
  void RunRoutine(uint8_t number);
  [[noreturn]] static NativeRunner& NoneRunning();

  static inline NativeRunner* running_ = nullptr;

  Machine& machine_;
  std::vector<void (*)()> routines_;
};

}  // namespace pc
