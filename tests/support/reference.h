// What the intro should show, worked out here independently of the intro's own code.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "pc/dac.h"
#include "pc/machine.h"

namespace testing_support {

// The bar path, entries 1..200 (entry 0 unused).
const std::array<int, 201>& ExpectedWaveTable();
// The step bar k (1..4) shows in the t-th bar update (t from 1).
int BarStep(int bar, int call);
// DAC entries 1..180 after the t-th bar update (index 0 of the result unused).
std::array<pc::DacColor, 181> ExpectedBarEntries(int call);

// The intro's own message, characters 1..147 at indices 0..146 for the default board's name.
const std::string& ExpectedMessage();
// The band (rows 185..192, 320 columns a row) after pass f, from the font in `machine`'s ROM,
// for the intro's own message or another.
std::vector<uint8_t> ExpectedBand(const pc::Machine& machine, int pass,
                                  const std::string& message = ExpectedMessage());
std::vector<uint8_t> BandOf(const std::vector<uint8_t>& frame_memory);

}  // namespace testing_support
