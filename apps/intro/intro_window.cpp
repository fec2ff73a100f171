#include "apps/intro/intro_window.h"

namespace intro_window {

namespace {
constexpr char kTitle[] = "Stonegate ViRK WHQ";
}  // namespace

IntroWindow::IntroWindow(WindowSize size) {
  // Without a GPU the accelerated paths cost a core's third at 70 frames a second; the plain
  // window surface a few per cent (see bench/window_cpu.sh).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error_ = std::string("no display to open a window on (") + SDL_GetError() +
             "); intro-run --gif intro.gif writes the intro as an animated GIF instead";
    return;
  }
  video_started_ = true;
  window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                             size.height, SDL_WINDOW_RESIZABLE);
  if (!window_) {
    error_ = std::string("cannot open a window (") + SDL_GetError() +
             "); intro-run --gif intro.gif writes the intro as an animated GIF instead";
    return;
  }
  presenter_ = FramePresenter(window_);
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
