/*
 * Sums the squared differences of the red, green and blue bytes for each text colour and keeps the
 * smallest sum; a tie stays with the lower number.
 */
#include "ansi_screens/text_colours.h"

namespace ansi_screens {

uint8_t NearestTextColour(uint32_t rgb) {
  uint8_t nearest = 0;
  long best = -1;
  for (uint8_t colour = 0; colour < 16; ++colour) {
    long distance = 0;
    for (int shift = 0; shift < 24; shift += 8) {
      const long difference =
          long(rgb >> shift & 0xFF) - long(kTextColourRgb[colour] >> shift & 0xFF);
      distance += difference * difference;
    }
    if (best < 0 || distance < best) {
      best = distance;
      nearest = colour;
    }
  }
  return nearest;
}

}  // namespace ansi_screens
