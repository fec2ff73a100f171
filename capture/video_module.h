// intro-run's video module: the encoders of video_encoder.h, built with FFmpeg's libraries
// into a shared object of their own, which intro-run loads only for --video. Linked into
// intro-run, those libraries (with the hundred and more that they load in turn) made every
// run start four times as slowly, video or not.
//
// intro-maker loads it too, for intro.mp4. The module is found from the running program's own
// executable (intro-run and intro-maker lie in one folder), never through the current folder
// or the environment: at INTRO_RUN_VIDEO_MODULE (capture/CMakeLists.txt) from the
// executable's folder, as the build lays them out and an installation too.
#pragma once

#include <string>
#include <variant>

#include "capture/video_encoder.h"

namespace capture {

// Loads the module, for the rest of the process, and returns its entry, or a message:
// "cannot load the video module: PATH: cannot open shared object file: ...".
std::variant<OpenVideoEncoder*, std::string> LoadVideoModule();

}  // namespace capture
