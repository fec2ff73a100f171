// The intro in its window, on SDL's dummy video driver and the wall clock: how each way of
// ending it ends it, and how pictures are placed in the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include "apps/intro/frame_presenter.h"
#include "apps/intro/intro_window.h"
#include "apps/intro/windowed_intro.h"
#include "intro/intro.h"
#include "pc/native_runner.h"
#include "tests/fixtures/retrace_waiter.h"
#include "tests/support/run_tool.h"

namespace {

using intro_window::IntroWindow;

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override { setenv("SDL_VIDEODRIVER", "dummy", 1); }
};

SDL_Event KeyDown(SDL_Keycode key, uint16_t modifiers = 0) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = key;
  event.key.keysym.mod = modifiers;
  return event;
}

SDL_Event Text(const char* text) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  SDL_strlcpy(event.text.text, text, sizeof event.text.text);
  return event;
}

SDL_Event Quit() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  return event;
}

// Needs the window's id, so it is filled in when pushed.
SDL_Event WindowClosed() {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_CLOSE;
  return event;
}

struct Outcome {
  int status = -1;
  int frames = 0;
  uint8_t video_mode = 0;
  std::vector<pc::KeyEntry> keys_left;
};

// Runs the intro in a window; `at_frame` sees every frame shown, with its number.
Outcome RunInWindow(const std::function<void(SDL_Window*, int)>& at_frame) {
  IntroWindow window;
  EXPECT_TRUE(window.opened()) << window.error();
  if (!window.opened()) return {};
  pc::Machine machine;
  Outcome outcome;
  outcome.status = intro_window::RunWindowedIntro(
      window, machine, [&machine] { pc::NativeRunner(machine).Run([] { StartIntro(); }); },
      [&](SDL_Window* sdl_window, int frames) {
        outcome.frames = frames;
        at_frame(sdl_window, frames);
      });
  outcome.video_mode = machine.video_mode();
  outcome.keys_left.assign(machine.keyboard().entries().begin(),
                           machine.keyboard().entries().end());
  return outcome;
}

void Push(SDL_Window* window, SDL_Event event) {
  if (event.type == SDL_WINDOWEVENT) event.window.windowID = SDL_GetWindowID(window);
  SDL_PushEvent(&event);
}

struct EndCase {
  const char* what;
  std::vector<SDL_Event> events;  // pushed after the second frame
  int status;
  uint8_t video_mode;
  std::vector<pc::KeyEntry> keys_left;
};

TEST_F(WindowTest, EachWayOfEndingTheIntro) {
  const EndCase cases[] = {
      {"Esc", {KeyDown(SDLK_ESCAPE)}, 0, 0x03, {}},
      {"a character and an extended key: the intro takes the first",
       {Text("B"), KeyDown(SDLK_UP)},
       0,
       0x03,
       {{0, 0x48}}},
      {"Ctrl+Pause", {KeyDown(SDLK_PAUSE, KMOD_LCTRL)}, 255, 0x13, {}},
      {"Ctrl+Scroll Lock", {KeyDown(SDLK_SCROLLLOCK, KMOD_RCTRL)}, 255, 0x13, {}},
      {"the window closed", {WindowClosed()}, 0, 0x03, {}},
      {"the window closed, then SDL's quit: one key", {WindowClosed(), Quit()}, 0, 0x03, {}},
  };
  for (const EndCase& c : cases) {
    const Outcome outcome = RunInWindow([&](SDL_Window* window, int frames) {
      if (frames == 2)
        for (const SDL_Event& event : c.events) Push(window, event);
    });
    EXPECT_EQ(outcome.status, c.status) << c.what;
    EXPECT_EQ(outcome.video_mode, c.video_mode) << c.what;
    EXPECT_EQ(outcome.keys_left, c.keys_left) << c.what;
    EXPECT_LE(outcome.frames, 4) << c.what << ": the intro ends at its next keyboard poll";
  }
}

TEST_F(WindowTest, AltEnterTogglesFullScreenAndIsNoKey) {
  bool full_screen_seen = false;
  const Outcome outcome = RunInWindow([&](SDL_Window* window, int frames) {
    if (frames == 2 || frames == 6) Push(window, KeyDown(SDLK_RETURN, KMOD_LALT));
    if (frames == 4) full_screen_seen = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN;
    if (frames == 8) {
      EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN);
      Push(window, KeyDown(SDLK_ESCAPE));
    }
  });
  EXPECT_TRUE(full_screen_seen);
  EXPECT_EQ(outcome.status, 0);
  EXPECT_GE(outcome.frames, 8);
}

uint32_t PixelAt(SDL_Window* window, int x, int y) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
  return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
}

TEST_F(WindowTest, FramesOfAProgramThatNeverPollsTheKeyboardAreShown) {
  IntroWindow window;
  ASSERT_TRUE(window.opened()) << window.error();
  pc::Machine machine;
  std::vector<uint32_t> centre_colours;
  const int status = intro_window::RunWindowedIntro(
      window, machine, [&machine] { pc::NativeRunner(machine).Run(RetraceWaiter); },
      [&](SDL_Window* sdl_window, int) {
        SDL_Surface* surface = SDL_GetWindowSurface(sdl_window);
        const uint32_t colour = PixelAt(sdl_window, surface->w / 2, surface->h / 2);
        if (centre_colours.empty() || centre_colours.back() != colour)
          centre_colours.push_back(colour);
      });
  EXPECT_EQ(status, 0);
  EXPECT_GE(centre_colours.size(), 60u) << "a new colour each frame";
}

TEST_F(WindowTest, WithoutADisplayTheWindowSaysWhatToDoInstead) {
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  IntroWindow window;
  EXPECT_FALSE(window.opened());
  EXPECT_NE(window.error().find("intro-run --gif"), std::string::npos) << window.error();
  EXPECT_EQ(window.error().find('\n'), std::string::npos) << "one line";
}

// Started as a user would start it where there is no display: SDL could only fall back to a
// driver that shows nothing, so the intro must not run unseen.
TEST(IntroProgramTest, WithNoDisplayItSaysWhatToDoInsteadInOneLineAndExitsWith1) {
  const auto outcome = testing_support::RunTool(
      "env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u SDL_VIDEODRIVER timeout -s KILL 60",
      INTRO);
  EXPECT_EQ(outcome.status, 1) << outcome.out;
  EXPECT_NE(outcome.out.find("intro-run --gif"), std::string::npos) << outcome.out;
  EXPECT_EQ(std::count(outcome.out.begin(), outcome.out.end(), '\n'), 1) << outcome.out;
}

// A 320 × 200 picture whose four quadrants have colours of their own.
pc::Picture Quadrants() {
  pc::Picture frame;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x)
      frame.rgb[size_t(y * 320 + x)] = (y < 100 ? 0x100000 : 0x200000) | (x < 160 ? 0x01 : 0x02);
  return frame;
}

// Draws `frame` as the scan-out hands it over, with `changed` as its changed rows (all of
// them when none are given), and puts it on the screen.
void Present(intro_window::FramePresenter& presenter, const pc::Picture& frame,
             std::vector<int> changed = {}) {
  if (changed.empty())
    for (int y = 0; y < frame.height; ++y) changed.push_back(y);
  presenter.Draw({frame.rgb.data(), frame.width, frame.height, &changed, 0x13}, pc::kRgbWord);
  presenter.Update();
}

// The rows in which two pictures differ.
std::vector<int> RowsChanged(const pc::Picture& before, const pc::Picture& after) {
  std::vector<int> rows;
  for (int y = 0; y < after.height; ++y)
    for (int x = 0; x < after.width; ++x)
      if (before.at(x, y) != after.at(x, y)) {
        rows.push_back(y);
        break;
      }
  return rows;
}

struct PlacementCase {
  int width, height;
  SDL_Rect picture;  // where the picture must go; black around it
};

TEST_F(WindowTest, PicturesAreShownAtFourToThreeCentredWithBlackBars) {
  const PlacementCase cases[] = {
      {640, 480, {0, 0, 640, 480}},
      {800, 480, {80, 0, 640, 480}},
      {640, 600, {0, 60, 640, 480}},
      {321, 241, {0, 0, 321, 240}},
  };
  const pc::Picture frame = Quadrants();
  for (const PlacementCase& c : cases) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, c.width, c.height, 0);
    ASSERT_NE(window, nullptr);
    intro_window::FramePresenter presenter(window);
    Present(presenter, frame);
    const SDL_Rect& p = c.picture;
    const std::string where = std::to_string(c.width) + " x " + std::to_string(c.height);
    EXPECT_EQ(PixelAt(window, p.x, p.y), 0x100001u) << where;
    EXPECT_EQ(PixelAt(window, p.x + p.w - 1, p.y), 0x100002u) << where;
    EXPECT_EQ(PixelAt(window, p.x, p.y + p.h - 1), 0x200001u) << where;
    EXPECT_EQ(PixelAt(window, p.x + p.w - 1, p.y + p.h - 1), 0x200002u) << where;
    if (p.x > 0) {
      EXPECT_EQ(PixelAt(window, p.x - 1, p.y), 0u) << where;
      EXPECT_EQ(PixelAt(window, p.x + p.w, p.y + p.h - 1), 0u) << where;
    }
    if (p.y > 0) {
      EXPECT_EQ(PixelAt(window, p.x, p.y - 1), 0u) << where;
      EXPECT_EQ(PixelAt(window, p.x + p.w - 1, p.y + p.h), 0u) << where;
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

// Only the rows the scan-out says changed are drawn again: a window that has shown other
// pictures before must look exactly like one that shows the last picture alone.
TEST_F(WindowTest, RedrawingChangedRowsOnlyGivesTheWholePicture) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* shown_often = SDL_CreateWindow("often", 0, 0, 640, 480, 0);
  SDL_Window* shown_once = SDL_CreateWindow("once", 0, 0, 640, 480, 0);
  intro_window::FramePresenter often(shown_often), once(shown_once);
  const pc::Picture first = Quadrants();
  pc::Picture second = first;
  for (int y : {0, 57, 199}) second.rgb[size_t(y * 320 + 300)] = 0xABCDEF;     // single pixels
  for (int x = 0; x < 320; ++x) second.rgb[size_t(120 * 320 + x)] = 0x445566;  // a whole row
  pc::Picture third = second;  // that row in another colour of its own
  for (int x = 0; x < 320; ++x) third.rgb[size_t(120 * 320 + x)] = 0x778899;
  const pc::Picture* before = nullptr;
  for (const pc::Picture* frame :
       std::vector<const pc::Picture*>{&first, &second, &first, &second, &third, &second}) {
    Present(often, *frame, before ? RowsChanged(*before, *frame) : std::vector<int>{});
    before = frame;
    once.RedrawAll();
    Present(once, *frame);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        ASSERT_EQ(PixelAt(shown_often, x, y), PixelAt(shown_once, x, y)) << x << ", " << y;
  }
  SDL_DestroyWindow(shown_often);
  SDL_DestroyWindow(shown_once);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
