// What each thing the emulated PC does costs in virtual time, and the CRT's timing.
//
// Virtual time advances only when the program touches the hardware: the CPU itself is taken
// as infinitely fast. So the native build and INTRO.COM under the X86 runner, making the same
// port accesses and BIOS calls, see the same clock to the nanosecond.
#pragma once

#include <cstdint>

namespace pc {

using Nanoseconds = int64_t;

// A port write is posted on the bus and costs 1 us, so a frame's 368 palette writes end well
// inside the 35 lines (1.1 ms) between the retrace and the first shown line, as on a real
// card. A read waits for the card's answer and is taken as 20 us: a retrace poll then makes
// about 700 reads a frame, which keeps emulation fast, and the vertical retrace (64 us) is
// still seen by at least three of them.
inline constexpr Nanoseconds kPortWriteTime = 1'000;
inline constexpr Nanoseconds kPortReadTime = 20'000;
// Every BIOS or DOS call, whatever its function.
inline constexpr Nanoseconds kServiceCallTime = 20'000;
// The BIOS idles in steps of this length while int 16h function 00h waits for a key.
inline constexpr Nanoseconds kKeyWaitStep = 1'000'000;

// The CRT of the 320 x 200 and 80 x 25 modes: 400 shown lines (each of the 200 pixel rows is
// scanned twice), 12 lines of front porch, 2 of vertical retrace, 35 of back porch: 449 lines
// of 800 dots at 25.175 MHz, 31.47 kHz and 70.09 frames a second.
inline constexpr Nanoseconds kLineTime = 31'778;
inline constexpr int kLinesPerFrame = 449;
inline constexpr int kShownLines = 400;
inline constexpr int kRetraceStartLine = 412;
inline constexpr int kRetraceEndLine = 414;  // first line after the retrace
inline constexpr Nanoseconds kFrameTime = kLineTime * kLinesPerFrame;
// Within a line, the last 160 of the 800 dots are horizontal blanking.
inline constexpr Nanoseconds kLineShownTime = kLineTime * 640 / 800;

}  // namespace pc
