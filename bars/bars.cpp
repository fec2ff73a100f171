#include "bars/bars.h"

#include "vga/vga.h"

int16_t WaveTable[WaveLength + 1];
int16_t BarPhase[BarCount + 1];

// Red and green 63 - 8 * |t - 8| for triplet t, blue 63: blue ends, a white middle.
const uint8_t BarColors[3 * BarHeight] = {
    7,  7,  63, 15, 15, 63, 23, 23, 63, 31, 31, 63, 39, 39, 63, 47, 47, 63, 55, 55, 63, 63, 63,
    63, 55, 55, 63, 47, 47, 63, 39, 39, 63, 31, 31, 63, 23, 23, 63, 15, 15, 63, 7,  7,  63};

namespace {
constexpr double Pi = 3.14159265358979323846;
// 200 steps make one turn.
constexpr vga::StartupReal StepAngle = vga::StartupConstant(Pi / 100);
// In palette entries, that is in screen rows.
constexpr vga::StartupReal Amplitude = vga::StartupConstant(80);

int16_t Step;     // loop counter of BuildWaveTable
int16_t Bar;      // loop counter of UpdateBars
int16_t Triplet;  // loop counter of the DAC runs

void WaitForRetraceEnd() {
  while ((vga::InByte(vga::InputStatusPort) & vga::VerticalRetrace) == 0) {
  }
  while ((vga::InByte(vga::InputStatusPort) & vga::VerticalRetrace) != 0) {
  }
}
}  // namespace

void BuildWaveTable() {
  for (Step = 1; Step <= WaveLength; ++Step) {
    const vga::StartupReal angle = vga::ToStartupReal(Step) * StepAngle;
    const int32_t offset = vga::RoundToNearest(vga::Sine(angle) * Amplitude);
    WaveTable[Step] = int16_t(offset + 80 + 1);
  }
}

void SeedBarPhase() {
  for (Bar = 1; Bar <= BarCount; ++Bar) BarPhase[Bar] = int16_t(10 * Bar);
}

void UpdateBars() {
  WaitForRetraceEnd();
  for (Bar = 1; Bar <= BarCount; ++Bar) {
    const int16_t phase = BarPhase[Bar];
    const int16_t position = WaveTable[phase];
    const int16_t previous = WaveTable[phase == 1 ? WaveLength : phase - 1];

    vga::OutByte(vga::DacWriteIndexPort, uint8_t(previous));
    for (Triplet = 1; Triplet <= 3 * BarHeight; ++Triplet) vga::OutByte(vga::DacDataPort, 0);

    vga::OutByte(vga::DacWriteIndexPort, uint8_t(position));
    for (Triplet = 1; Triplet <= 3 * BarHeight; ++Triplet)
      vga::OutByte(vga::DacDataPort, BarColors[Triplet - 1]);

    BarPhase[Bar] = phase == WaveLength ? 1 : int16_t(phase + 1);
  }
}
