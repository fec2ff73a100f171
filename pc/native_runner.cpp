#include "pc/native_runner.h"

#include <algorithm>

#include "pc/fault.h"

namespace pc {

namespace {
// Thrown after the program's end through DOS, or when the machine is stopped; only Run
// catches it.
struct ProgramEnded {};

// Routines live at far addresses in the program's segment, from 0100h up.
constexpr uint16_t kFirstRoutineOffset = 0x0100;
}  // namespace

NativeRunner& NativeRunner::NoneRunning() {
  throw RunFault("no program is running on the emulated PC");
}

void NativeRunner::Run(const std::function<void()>& program) {
  if (!RunPiece(program)) throw RunFault("the program returned without ending through DOS");
}

bool NativeRunner::RunPiece(const std::function<void()>& piece) {
  if (running_) throw RunFault("a program is already running on the emulated PC");
  running_ = this;
  struct Release {
    ~Release() { running_ = nullptr; }
  } release;
  try {
    piece();
  } catch (const ProgramEnded&) {
    return true;
  }
  return false;
}

uint32_t NativeRunner::RoutineVector(void (*routine)()) {
  auto found = std::find(routines_.begin(), routines_.end(), routine);
  if (found == routines_.end()) found = routines_.insert(routines_.end(), routine);
  const auto offset = uint16_t(kFirstRoutineOffset + (found - routines_.begin()));
  return uint32_t{Memory::kProgramSegment} << 16 | offset;
}

void NativeRunner::Interrupt(uint8_t number, Registers& regs) {
  if (!machine_.vectors().LeadsToBios(number)) return RunRoutine(number);
  CallOutcome outcome = machine_.Call(number, regs);
  if (outcome == CallOutcome::kEnterCtrlBreak) {
    Registers hook_regs;
    Interrupt(Machine::kCtrlBreakVector, hook_regs);
    outcome = machine_.ResumeAfterCtrlBreak(number, regs);
  }
  if (outcome == CallOutcome::kEnded) throw ProgramEnded{};
}

void NativeRunner::RunRoutine(uint8_t number) {
  const uint32_t vector = machine_.vectors().Get(number);
  const uint16_t segment = uint16_t(vector >> 16), offset = uint16_t(vector);
  const size_t index = size_t(offset - kFirstRoutineOffset);
  if (segment != Memory::kProgramSegment || offset < kFirstRoutineOffset ||
      index >= routines_.size())
    throw RunFault("interrupt " + Hex(number, 2) + " leads to " + Hex(segment, 4) + ":" +
                   Hex(offset, 4) + ", where no routine of the program stands");
  routines_[index]();
}

}  // namespace pc
