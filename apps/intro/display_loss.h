// What the intro says when its X display goes away under it: the server ends, the window is
// destroyed by another client, or the connection is killed. Xlib's own handlers print a
// report of several lines about the failed request; the user gets one line and status 1.
#pragma once

#include <SDL.h>

namespace intro_window {

// Where `window` is on X11, makes a lost display or a failed request on it end the program
// with one line on standard error and status 1. Elsewhere it does nothing.
void EndInOneLineWhenTheDisplayIsLost(SDL_Window* window);

}  // namespace intro_window
