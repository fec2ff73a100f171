#include "apps/intro/display_loss.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace intro_window {

namespace {

// Xlib allows no return from a lost connection, and no request from either handler: write
// the line and end at once.
[[noreturn]] void EndWith(const std::string& line) {
  const std::string text = "intro: " + line + "\n";
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, text.data(), text.size());
  std::_Exit(1);
}

int OnLostConnection(Display*) {
  EndWith("the display went away");
}

// A request that fails once the intro is running is one on its window, which someone else
// destroyed: there is nothing left to draw into.
int OnFailedRequest(Display* display, XErrorEvent* error) {
  char text[128] = "";
  XGetErrorText(display, error->error_code, text, sizeof text);
  EndWith(std::string("the window went away (") + text + ")");
}

}  // namespace

void EndInOneLineWhenTheDisplayIsLost(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  XSetIOErrorHandler(OnLostConnection);
  XSetErrorHandler(OnFailedRequest);
}

}  // namespace intro_window
