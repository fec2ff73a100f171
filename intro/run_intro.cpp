#include "bars/bars.h"
#include "intro/intro.h"
#include "scroller/scroller.h"
#include "vga/vga.h"

namespace {
int16_t LoopCounter;   // of the counted loops below; none of them nests
uint16_t FrameOffset;  // of the row that PaintColorRows fills next
uint8_t KeyCharacter;  // the key that ended the intro; not used afterwards
}  // namespace

extern "C" void StartIntro() {
  StartUp();
  RunIntro();
}

void StartUp() {
  ClearPendingKey();
  HookBreak();
}

// The counted loops run at least once: written as do-while, the compiler stores no second,
// conditional, final value of the counters for a loop that might not run.
void PaintColorRows() {
  FrameOffset = 0;
  LoopCounter = 1;
  do {
    vga::FillFrame(FrameOffset, uint8_t(LoopCounter), vga::ScreenWidth);
    FrameOffset += vga::ScreenWidth;
  } while (++LoopCounter <= ColorRows);
}

// RunIntro's three pieces, which a host may also call one by one. Inlined into RunIntro before
// anything else sees them, so that the DOS program comes out as from one sequence, byte for
// byte; GCC warns that a function it must also keep whole might not inline, but these do.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattributes"
[[gnu::always_inline]] void PrepareIntro() {
  SetVideoMode(0x13);
  for (LoopCounter = 1; LoopCounter <= ColorRows; ++LoopCounter)
    SetDacColor(uint8_t(LoopCounter), 0, 0, 0);
  PaintColorRows();
  SetDacColor(TextColor, TextRgb[0], TextRgb[1], TextRgb[2]);
  BuildWaveTable();
  SeedBarPhase();
  LoadGlyphs();
  ScrollPos = 1;
}

[[gnu::always_inline]] bool RunPass() {
  UpdateBars();
  ShiftScrollBand();
  DrawScrollColumn(ScrollPos);
  AdvanceScrollPos();
  return KeyWaiting();
}

[[gnu::always_inline]] void EndIntro() {
  KeyCharacter = ReadKey();
  SetVideoMode(0x03);
  EndProgram(0);
}

#pragma GCC diagnostic pop

void RunIntro() {
  PrepareIntro();
  // The poll comes last: the body runs once even when a key was typed ahead.
  while (!RunPass()) {
  }
  EndIntro();
}
