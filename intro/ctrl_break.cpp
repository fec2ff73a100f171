#include "intro/intro.h"
#include "vga/vga.h"

volatile uint8_t BreakFlag;

namespace {
constexpr uint8_t CtrlBreakInterrupt = 0x1B;

uint32_t EarlierBreakVector;
}  // namespace

void HookBreak() {
  // Static state starts at zero on DOS; a host process may run the intro more than once.
  BreakFlag = 0;
  EarlierBreakVector = vga::DosGetVector(CtrlBreakInterrupt);
  vga::DosSetVectorToBreakHook(CtrlBreakInterrupt);
}

void CheckBreak() {
  if (BreakFlag == 0) return;
  BreakFlag = 0;
  while (vga::BiosKeyWaiting()) vga::BiosReadKey();
  vga::BiosWriteTeletype('^', TextColor);
  vga::BiosWriteTeletype('C', TextColor);
  vga::BiosWriteTeletype('\r', TextColor);
  vga::BiosWriteTeletype('\n', TextColor);
  EndProgram(255);
}

void EndProgram(uint8_t exit_code) {
  CheckBreak();
  vga::DosSetVector(CtrlBreakInterrupt, EarlierBreakVector);
  vga::DosExit(exit_code);
}
