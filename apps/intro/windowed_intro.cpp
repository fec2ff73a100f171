#include "apps/intro/windowed_intro.h"

#include <iostream>

#include "apps/intro/key_mapping.h"
#include "pc/fault.h"
#include "pc/keys.h"

namespace intro_window {

namespace {

class WindowSession : public pc::FrameSink {
 public:
  WindowSession(IntroWindow& window, pc::Machine& machine, const FrameShown& frame_shown)
      : window_(window), machine_(machine), frame_shown_(frame_shown) {}

  void FrameScanned(const pc::Frame& frame) override {
    // Drawn at once, while the frame just composed is still in the cache, and shown when
    // its scan-out ends on the wall clock; this is where the process sleeps while the intro
    // waits for the retrace.
    window_.Draw(frame);
    machine_.clock().WaitForWall();
    window_.Update();
    HandleEvents();
    ++frames_;
    if (frame_shown_) frame_shown_(window_.sdl_window(), frames_);
  }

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

 private:
  void Act(const KeyAction& action) {
    switch (action.kind) {
      case KeyAction::Kind::kBiosKey:
        machine_.keyboard().Push(action.entry);
        break;
      case KeyAction::Kind::kCtrlBreak:
        machine_.RequestCtrlBreak();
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
    machine_.keyboard().Push(*pc::KeyByName("Esc"));
  }

  IntroWindow& window_;
  pc::Machine& machine_;
  const FrameShown& frame_shown_;
  int frames_ = 0;
  bool closing_ = false;
};

}  // namespace

int RunWindowedIntro(IntroWindow& window, pc::Machine& machine,
                     const std::function<void()>& program, const FrameShown& frame_shown) {
  WindowSession session(window, machine, frame_shown);
  struct Attachment {
    pc::Machine& machine;
    ~Attachment() {
      machine.vga().AttachSink(nullptr, 0);
      machine.bios().SetKeyWait(nullptr);
    }
  } attachment{machine};
  machine.vga().AttachSink(&session, machine.clock().Now());
  machine.bios().SetKeyWait([&session] {
    session.HandleEvents();
    return true;  // the window can always give a key: closing it is one
  });
  try {
    program();
  } catch (const pc::RunFault& fault) {
    std::cerr << "intro: the run failed: " << fault.what() << "\n";
    return 1;
  }
  return machine.dos().exit_code().value_or(1);
}

}  // namespace intro_window
