// intro.gif and intro.mp4 of the intro with a sysop's own text, captured by the same code as
// intro-run --message's --gif and --video, over passes that loop (capture/looping_passes.h):
// from a band full of text to where the picture returns to that pass's.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "util/output_file.h"

namespace intro_maker {

using Outputs = std::vector<std::unique_ptr<util::OutputFile>>;

// The files, in the output folder.
inline constexpr const char* kMediaNames[] = {"intro.gif", "intro.mp4"};

// Pads `text` with spaces so that one round of it loops, bars and all. Returns an empty string,
// or a message when the padded text would be longer than the intro holds (and leaves `text` as
// it was).
std::string PadToLoop(std::string& text);

// Captures the looping passes of the native intro scrolling `message` (which the rules take) into
// `folder`/intro.gif and `folder`/intro.mp4, a run for each, each with its progress on a
// terminal. The files are left written but not committed, for the caller to commit with the
// rest; or a message, and no file is left.
std::variant<Outputs, std::string> CaptureMedia(const std::string& folder,
                                                std::string_view message);

}  // namespace intro_maker
