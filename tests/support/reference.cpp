#include "tests/support/reference.h"

#include <cmath>

#include "util/project_identity.h"

namespace testing_support {

const std::array<int, 201>& ExpectedWaveTable() {
  static const std::array<int, 201> table = [] {
    std::array<int, 201> t{};
    for (int i = 1; i <= 200; ++i)
      t[size_t(i)] = int(std::lround(80 * std::sin(i * M_PI / 100))) + 81;
    return t;
  }();
  return table;
}

int BarStep(int bar, int call) {
  return (10 * bar + call - 2) % 200 + 1;
}

std::array<pc::DacColor, 181> ExpectedBarEntries(int call) {
  std::array<pc::DacColor, 181> entries{};
  const auto& wave = ExpectedWaveTable();
  for (int bar = 1; bar <= 4; ++bar) {
    const int step = BarStep(bar, call);
    const int previous = wave[size_t(step == 1 ? 200 : step - 1)];
    const int position = wave[size_t(step)];
    for (int e = previous; e < previous + 15; ++e) entries[size_t(e)] = {};
    for (int t = 1; t <= 15; ++t) {
      const auto level = uint8_t(63 - 8 * std::abs(t - 8));
      entries[size_t(position + t - 1)] = {level, level, 63};
    }
  }
  return entries;
}

const std::string& ExpectedMessage() {
  static const std::string message =
      std::string("........ ") + INTRO_BOARD_NAME + "  - " + "555.555.0142" +
      " - Sys: Night Keeper  * KoBaLT Distro * 2400-28800 * It's all good * Adult Files *." +
      std::string(21, ' ');
  return message;
}

std::vector<uint8_t> ExpectedBand(const pc::Machine& machine, int pass,
                                  const std::string& message) {
  std::vector<uint8_t> band(8 * 320, 0);
  for (int x = 0; x < 320; ++x) {
    const int frame = pass - (319 - x);  // the frame that drew the column now at x
    if (frame < 1) continue;
    const int position = (frame - 1) % int(8 * message.size()) + 1;
    const auto character = uint8_t(message[size_t((position - 1) / 8)]);
    const int column = (position - 1) % 8;
    for (int k = 0; k < 8; ++k) {
      const uint8_t bits = machine.memory().font()[character * 8 + k];
      band[size_t(k * 320 + x)] = (bits & (0x80 >> column)) ? 181 : 0;
    }
  }
  return band;
}

std::vector<uint8_t> BandOf(const std::vector<uint8_t>& frame_memory) {
  return std::vector<uint8_t>(frame_memory.begin() + 185 * 320, frame_memory.begin() + 193 * 320);
}

}  // namespace testing_support
