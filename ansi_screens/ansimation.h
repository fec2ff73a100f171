// The ANSImation: the intro played for a few seconds on an 80 x 25 terminal in the terminal
// front end's cells tier (16 colours, only the cells that change, each placed by a cursor
// move), paced by SyncTERM's speed sequence at 38,400 bps and ended by the logon screen drawn
// whole, so that a terminal that plays it at line speed ends on the ad all the same. A
// picture goes out only once the line has caught up with the intro's time: at 38,400 bps the
// intro moves at its own speed, dropping the pictures the line has no time for.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "ansi_screens/cell_screen.h"
#include "ansi_screens/sauce.h"
#include "pc/picture.h"
#include "terminal/cell_encoder.h"

namespace ansi_screens {

inline constexpr std::size_t kMaxAnsimationBytes = 64 * 1024;
// CSI Ps1;Ps2 *r: Ps2 8 is 38,400 bps, 0 unlimited.
inline constexpr std::string_view kSpeed38400 = "\x1b[0;8*r";
inline constexpr std::string_view kSpeedUnlimited = "\x1b[0;0*r";
inline constexpr int kLineBytesASecond = 38400 / 10;  // ten bits a byte

class AnsimationMaker {
 public:
  // Ends on `logon`; the file's SAUCE is `sauce` as an ANSiMation.
  AnsimationMaker(const Screen& logon, SauceRecord sauce);

  // The intro's picture at `seconds` into its run, in order of time; false once the file is
  // full (no picture after it would fit).
  bool Add(const pc::Picture& picture, double seconds);
  // The file, at most kMaxAnsimationBytes.
  std::string Finish();

 private:
  std::string bytes_;
  std::string ending_;  // the logon screen and the closing speed
  SauceRecord sauce_;
  terminal::CellEncoder encoder_;
  bool full_ = false;
};

}  // namespace ansi_screens
