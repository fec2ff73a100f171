// The passes of a capture that loops: its last picture is followed by its first as the intro
// goes on, without a jump.
//
// The picture after a pass is the band's text and the bars' palette. Once the band is full
// (from pass 320, its width, on), its text repeats every round of the message, 8 passes a
// character; the bars repeat every 200 passes, their path's length. The whole picture repeats
// every lcm(200, 8 × length) passes: for 147 characters 29,400 (7 minutes), for 150 1,200.
// Every such period is even, so a GIF that keeps every other pass closes its loop too.
#pragma once

#include <string>
#include <string_view>

namespace capture {

struct PassRange {
  int from = 1;
  int to = 1;
};

// The passes to capture for `message`: from the first pass at which the band is full of text
// and its first letter stands at the left edge, for one period of the picture when that is at
// most a minute, else for one round of the text (which loops the text but not the bars);
// always for at least the 320 passes a letter takes to cross the screen, a whole number of
// periods (or rounds).
PassRange LoopingPasses(std::string_view message);

// The number of characters whose round the bars' period divides: a message of a multiple of
// it loops in one round.
inline constexpr int kLoopingLength = 25;

// `message` with spaces after it up to a multiple of kLoopingLength characters.
std::string PaddedToLoop(std::string_view message);

}  // namespace capture
