/*
 * Turns colour numbers into RGB values, and finds the number closest to an RGB value by trying
 * each candidate in turn.
 */
#include "terminal/colors.h"

#include <initializer_list>

namespace terminal {

namespace {

constexpr uint32_t kCubeLevels[6] = {0, 95, 135, 175, 215, 255};

int Distance(uint32_t a, uint32_t b) {
  int sum = 0;
  for (int shift : {16, 8, 0}) {
    const int d = int(a >> shift & 0xFF) - int(b >> shift & 0xFF);
    sum += d * d;
  }
  return sum;
}

}  // namespace

uint32_t ColorValue(int index) {
  if (index < 16) return kTextModeColors[index];
  if (index < 232) {
    const int cube = index - 16;
    // The cube index is a number in base 6 with red as its highest digit: index 110 gives cube 94,
    // the digits 2, 3 and 4, and so the levels 135, 175 and 215.
    return kCubeLevels[cube / 36] << 16 | kCubeLevels[cube / 6 % 6] << 8 | kCubeLevels[cube % 6];
  }
  const uint32_t grey = uint32_t(8 + 10 * (index - 232));
  return grey << 16 | grey << 8 | grey;
}

int NearestColor(uint32_t rgb, ColorCount count) {
  const int first = count == ColorCount::k16 ? 0 : 16;
  const int end = int(count);
  int best = first;
  int best_distance = Distance(rgb, ColorValue(first));
  for (int index = first + 1; index < end; ++index)
    if (const int distance = Distance(rgb, ColorValue(index)); distance < best_distance) {
      best = index;
      best_distance = distance;
    }
  return best;
}

}  // namespace terminal
