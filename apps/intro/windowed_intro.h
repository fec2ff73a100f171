// The intro in a window, in real time: the machine's scanned-out frames are shown as they
// come, paced to the wall clock, and the window's events are handled once a frame. Keys enter
// the BIOS buffer as a PC keyboard puts them (key_mapping.h); Ctrl+Pause is Ctrl-Break;
// closing the window ends the intro as a key.
#pragma once

#include <SDL.h>

#include <functional>

#include "apps/intro/intro_window.h"
#include "pc/machine.h"

namespace intro_window {

// For tests: called after each frame has been shown, with the number shown so far.
using FrameShown = std::function<void(SDL_Window*, int frames)>;

// Runs `program` (a runner's Run on `machine`) with its pictures in `window`. Returns the
// exit status the DOS program would give: 0, or 255 after Ctrl-Break; 1, with a message on
// standard error, when the run faults.
int RunWindowedIntro(IntroWindow& window, pc::Machine& machine,
                     const std::function<void()>& program, const FrameShown& frame_shown = {});

}  // namespace intro_window
