// The raster bars: four bars of 15 palette entries that swing on a 200-step sine path, moved
// once a frame by rewriting the DAC.
#pragma once

#include <stdint.h>

constexpr int16_t BarCount = 4;
constexpr int16_t BarHeight = 15;
constexpr int16_t WaveLength = 200;

// The path: entry i (1..200) is the top palette entry of a bar at step i. Entry 0 is unused.
extern int16_t WaveTable[WaveLength + 1];
// The step (1..200) each bar k (1..4) shows at the next UpdateBars. Entry 0 is unused.
extern int16_t BarPhase[BarCount + 1];
// The colour ramp of a bar, top entry first: 15 triplets of red, green, blue.
extern uint8_t BarColors[3 * BarHeight];

void BuildWaveTable();
void SeedBarPhase();
// Waits for the end of a vertical retrace, then moves every bar one step.
void UpdateBars();
