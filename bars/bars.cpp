#include "bars/bars.h"

#include "vga/vga.h"

int16_t WaveTable[WaveLength + 1];
int16_t BarPhase[BarCount + 1];

// Red and green 63 - 8 * |t - 8| for triplet t, blue 63: blue ends, a white middle. A maker
// gives a board's ramp of its own: in INTRO.COM in the program image, in the native intro here.
uint8_t BarColors[3 * BarHeight] = {7,  7,  63, 15, 15, 63, 23, 23, 63, 31, 31, 63, 39, 39, 63,
                                    47, 47, 63, 55, 55, 63, 63, 63, 63, 55, 55, 63, 47, 47, 63,
                                    39, 39, 63, 31, 31, 63, 23, 23, 63, 15, 15, 63, 7,  7,  63};

namespace {
constexpr double Pi = 3.14159265358979323846;
// 200 steps make one turn.
constexpr vga::StartupReal StepAngle = vga::StartupConstant(Pi / 100);
// In palette entries, that is in screen rows.
constexpr vga::StartupReal Amplitude = vga::StartupConstant(80);

void WaitForRetraceEnd() {
  while ((vga::InByte(vga::InputStatusPort) & vga::VerticalRetrace) == 0) {
  }
  while ((vga::InByte(vga::InputStatusPort) & vga::VerticalRetrace) != 0) {
  }
}
}  // namespace

void BuildWaveTable() {
  for (int16_t step = 1; step <= WaveLength; ++step) {
    const vga::StartupReal angle = vga::ToStartupReal(step) * StepAngle;
    const int32_t offset = vga::RoundToNearest(vga::Sine(angle) * Amplitude);
    WaveTable[step] = int16_t(offset + 80 + 1);
  }
}

void SeedBarPhase() {
  for (int16_t bar = 1; bar <= BarCount; ++bar) BarPhase[bar] = int16_t(10 * bar);
}

void UpdateBars() {
  WaitForRetraceEnd();
  for (int16_t bar = 1; bar <= BarCount; ++bar) {
    const int16_t phase = BarPhase[bar];
    int16_t previous_step = int16_t(phase - 1);
    if (previous_step == 0) previous_step = WaveLength;  // step 1 follows step 200
    vga::OutByte(vga::DacWriteIndexPort, uint8_t(WaveTable[previous_step]));
    vga::OutRepeated(vga::DacDataPort, 0, 3 * BarHeight);

    // The new position, looked up only now: the DOS program's code is smaller so.
    vga::OutByte(vga::DacWriteIndexPort, uint8_t(WaveTable[phase]));
    vga::OutBytes(vga::DacDataPort, BarColors, 3 * BarHeight);

    int16_t next = int16_t(phase + 1);
    if (next > WaveLength) next = 1;  // as an `if`, in fewer bytes than `?:`
    BarPhase[bar] = next;
  }
}
