#include "apps/intro/intro_window.h"

#include <string>

#include "util/project_identity.h"

namespace intro_window {

namespace {

constexpr char kTitle[] = INTRO_BOARD_NAME;
constexpr char kInstead[] = "intro-run --gif intro.gif writes the intro as an animated GIF instead";

// Where there is no display, SDL falls back to a driver whose windows nobody sees, and the
// intro would run unseen until killed. Unless the user names drivers (SDL_VIDEODRIVER, as the
// tests do), SDL is offered only those that show something, in its own order; Wayland only
// where a compositor has said where to find it, as its library would otherwise guess and, in
// some places, complain on standard error.
std::string DriversThatShowSomething() {
  const bool wayland_announced = SDL_getenv("WAYLAND_DISPLAY") || SDL_getenv("WAYLAND_SOCKET");
  std::string drivers;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string name = SDL_GetVideoDriver(i);
    if (name == "offscreen" || name == "dummy" || name == "evdev") continue;
    if (name == "wayland" && !wayland_announced) continue;
    drivers += (drivers.empty() ? "" : ",") + name;
  }
  return drivers;
}

bool DriversNamedByUser() {
  const char* named = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  return named && *named;
}

}  // namespace

IntroWindow::IntroWindow(WindowSize size) {
  // Without a GPU the accelerated paths cost a core's third at 70 frames a second; the plain
  // window surface a few per cent (see bench/window_cpu.sh).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (!DriversNamedByUser()) {
    const std::string drivers = DriversThatShowSomething();
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    const bool started = !drivers.empty() && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (!started) {
      error_ = "no display to open a window on (SDL tried " + drivers + "); " + kInstead;
      return;
    }
  } else if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error_ = std::string("no display to open a window on (") + SDL_GetError() + "); " + kInstead;
    return;
  }
  video_started_ = true;
  window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                             size.height, SDL_WINDOW_RESIZABLE);
  if (!window_) {
    error_ = std::string("cannot open a window (") + SDL_GetError() + "); " + kInstead;
    return;
  }
  presenter_ = FramePresenter(window_);
  pixel_format_ = PixelFormatOf(window_);
  SDL_StartTextInput();
}

IntroWindow::~IntroWindow() {
  if (window_) SDL_DestroyWindow(window_);
  if (video_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void IntroWindow::ToggleFullScreen() {
  const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace intro_window
