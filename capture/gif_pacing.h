// The pace of an animated GIF of the intro.
//
// The intro shows a new picture every frame of the CRT, 70.09 a second. Today's browsers
// stretch a GIF delay under 2/100 s, so a capture keeps every other frame (35.04 a second)
// and gives each kept picture 2 or 3 hundredths of a second, whichever keeps the running total
// of delays on the true time: 35 pictures take about one second.
#pragma once

namespace capture {

inline constexpr int kFramesPerPicture = 2;

// Whether a capture that starts at pass `from` keeps the picture after `pass`.
bool IsKeptPass(int pass, int from);

// The delay of the kept picture number `index` (0 for the first), in hundredths of a second.
int DelayOfPicture(int index);

}  // namespace capture
