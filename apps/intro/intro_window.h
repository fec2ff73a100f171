// The intro's window: SDL's video started, a resizable window titled after the board, and
// the pictures shown in it (frame_presenter.h). Alt+Enter switches it to and from full screen.
#pragma once

#include <SDL.h>

#include <string>

#include "apps/intro/frame_presenter.h"
#include "pc/host.h"

namespace intro_window {

struct WindowSize {
  int width = 640;
  int height = 480;
};

class IntroWindow {
 public:
  // Starts SDL's video and opens the window; opened() tells whether that worked.
  explicit IntroWindow(WindowSize size = {});
  ~IntroWindow();
  IntroWindow(const IntroWindow&) = delete;
  IntroWindow& operator=(const IntroWindow&) = delete;

  bool opened() const { return window_ != nullptr; }
  // Why the window could not be opened, in one line for the user.
  const std::string& error() const { return error_; }

  SDL_Window* sdl_window() { return window_; }
  // The pixel format that pictures for this window come in.
  pc::PixelFormat pixel_format() const { return pixel_format_; }
  // Draws `frame` into the window; Update puts it on the screen (frame_presenter.h).
  void Draw(const pc::ScannedFrame& frame) { presenter_.Draw(frame, pixel_format_); }
  void Update() { presenter_.Update(); }
  // After the window was resized or uncovered.
  void RedrawAll() { presenter_.RedrawAll(); }
  void ToggleFullScreen();

 private:
  bool video_started_ = false;
  SDL_Window* window_ = nullptr;
  FramePresenter presenter_{nullptr};
  pc::PixelFormat pixel_format_;
  std::string error_;
};

}  // namespace intro_window
