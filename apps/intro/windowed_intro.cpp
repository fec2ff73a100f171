#include "apps/intro/windowed_intro.h"

#include <iostream>
#include <thread>

#include "apps/intro/key_mapping.h"
#include "pc/fault.h"
#include "pc/host_attachment.h"
#include "pc/keys.h"

namespace intro_window {

namespace {

class WindowHost : public pc::Host {
 public:
  WindowHost(IntroWindow& window, pc::Machine& machine, const FrameShown& frame_shown)
      : window_(window), machine_(machine), frame_shown_(frame_shown) {}

  bool live() const override { return true; }
  pc::PixelFormat pixel_format() const override { return window_.pixel_format(); }

  uint32_t* ScreenBuffer(int width, int height) override {
    picture_.resize(size_t(width) * size_t(height));
    return picture_.data();
  }

  // Drawn at once, while the frame just composed is still in the cache, and shown when its
  // scan-out ends on the wall clock.
  void FrameScanned(const pc::ScannedFrame& frame) override { window_.Draw(frame); }
  // Where the process sleeps while the program waits for the retrace.
  void WaitForWall(pc::Nanoseconds lead) override {
    std::this_thread::sleep_for(std::chrono::nanoseconds(lead));
  }
  void FrameDue() override {
    window_.Update();
    HandleEvents();
    ++frames_shown_;
    if (frame_shown_) frame_shown_(window_.sdl_window(), frames_shown_);
  }

 private:
  void HandleEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      switch (event.type) {
        case SDL_QUIT:
          Close();
          break;
        case SDL_WINDOWEVENT:
          if (event.window.event == SDL_WINDOWEVENT_CLOSE) Close();
          if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
              event.window.event == SDL_WINDOWEVENT_EXPOSED)
            window_.RedrawAll();
          break;
        case SDL_KEYDOWN:
          Act(ActionForKeyDown(event.key.keysym.sym, event.key.keysym.mod));
          break;
        case SDL_TEXTINPUT:
          Act(ActionForText(event.text.text));
          break;
        default:
          break;
      }
    }
  }

  void Act(const KeyAction& action) {
    switch (action.kind) {
      case KeyAction::Kind::kBiosKey:
        machine_.PressKey(action.entry);
        break;
      case KeyAction::Kind::kCtrlBreak:
        machine_.PressCtrlBreak();
        break;
      case KeyAction::Kind::kToggleFullScreen:
        window_.ToggleFullScreen();
        break;
      case KeyAction::Kind::kNothing:
        break;
    }
  }

  // Closing the window is a key to the intro; SDL may report it twice (window, then quit).
  void Close() {
    if (closing_) return;
    closing_ = true;
    machine_.PressKey(pc::key::kEsc.entry());
  }

  IntroWindow& window_;
  pc::Machine& machine_;
  const FrameShown& frame_shown_;
  std::vector<uint32_t> picture_;
  int frames_shown_ = 0;
  bool closing_ = false;
};

}  // namespace

int RunWindowedIntro(IntroWindow& window, pc::Machine& machine,
                     const std::function<void()>& program, const FrameShown& frame_shown) {
  WindowHost host(window, machine, frame_shown);
  const pc::HostAttachment attachment(machine, &host, nullptr);
  try {
    program();
  } catch (const pc::RunFault& fault) {
    std::cerr << "intro: the run failed: " << fault.what() << "\n";
    return 1;
  }
  return machine.exit_code().value_or(1);
}

}  // namespace intro_window
