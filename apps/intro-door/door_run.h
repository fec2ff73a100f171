// One caller's run of the door: the terminal's answers, the intro on its screen on the wall
// clock until a key, the time or the connection ends it, and the terminal put back.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "terminal/terminal_questions.h"

namespace intro_door {

// How long the terminal's answers are waited for; one that comes later is no key either.
inline constexpr std::chrono::milliseconds kAnswerWait{500};
// How long the closing may take to be sent to a caller who is still there.
inline constexpr std::chrono::milliseconds kClosingWait{300};

struct DoorOptions {
  std::optional<std::string> message;  // none: the intro's own
  terminal::PaletteWish palette;       // --palette's default, from intro-door's table
  terminal::Charset charset = terminal::Charset::kCp437;
  std::optional<double> seconds;  // none: one round of the text
};

// Runs the door on standard input and output. Returns its exit status: 0 however the caller
// ended it, 1 after a fault of the run (with a message on standard error).
int RunDoor(const DoorOptions& options);

}  // namespace intro_door
