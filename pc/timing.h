// What each thing the emulated PC does costs in virtual time, and the CRT's timing.
//
// Virtual time advances only when the program touches the hardware: the CPU itself is taken
// as infinitely fast. So the native build and INTRO.COM under the X86 runner, making the same
// port accesses and BIOS calls, see the same clock to the nanosecond.
#pragma once

#include <cstdint>

namespace pc {

using Nanoseconds = int64_t;

// A port write is posted on the bus and costs 1 us, so the few hundred palette writes of a
// frame of raster bars end well inside the 35 lines (1.1 ms) between the retrace and the first
// shown line, as on a real card. A read waits for the card's answer and is taken as 20 us: a
// retrace poll then makes about 700 reads a frame, which keeps emulation fast, and the vertical
// retrace (64 us) is still seen by at least three of them.
inline constexpr Nanoseconds kPortWriteTime = 1'000;
inline constexpr Nanoseconds kPortReadTime = 20'000;
// Every BIOS or DOS call, whatever its function.
inline constexpr Nanoseconds kServiceCallTime = 20'000;
// The BIOS idles in steps of this length while int 16h function 00h waits for a key.
inline constexpr Nanoseconds kKeyWaitStep = 1'000'000;

// The CRT of the 320 x 200 and 80 x 25 modes, as the VGA's dot clock counts it: lines of 800
// dots, the last 160 of them horizontal blanking; frames of 449 lines: 400 shown (each of the
// 200 pixel rows is scanned twice), 12 of front porch, 2 of vertical retrace, 35 of back porch.
// The CRT's own rate, kDotClockHz / kDotsPerFrame frames a second, is the video's (capture/).
inline constexpr int64_t kDotClockHz = 25'175'000;
inline constexpr int kDotsPerLine = 800;
inline constexpr int kShownDotsPerLine = 640;
inline constexpr int kLinesPerFrame = 449;
inline constexpr int kShownLines = 400;
inline constexpr int kRetraceStartLine = 412;
inline constexpr int kRetraceEndLine = 414;  // first line after the retrace
inline constexpr int64_t kDotsPerFrame = int64_t(kDotsPerLine) * kLinesPerFrame;

// The emulated clock counts whole nanoseconds: a line lasts the whole number nearest to its
// 800 dots (31,778 ns for 31,777.56), a frame 449 such lines, 199 ns longer than the CRT's
// (70.0853 frames a second for 70.0863). What a run writes is timed by these lines (a GIF's
// delays follow them), so they stay as they are rather than follow the dots exactly.
inline constexpr Nanoseconds kLineTime =
    (kDotsPerLine * 1'000'000'000LL + kDotClockHz / 2) / kDotClockHz;
inline constexpr Nanoseconds kFrameTime = kLineTime * kLinesPerFrame;
inline constexpr Nanoseconds kLineShownTime = kLineTime * kShownDotsPerLine / kDotsPerLine;

}  // namespace pc
