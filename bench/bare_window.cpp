// bare_window: the floor for the intro's window. A plain SDL2 program doing what the window
// must do at the least, with nothing of the intro in it: a 640 × 480 window surface without
// framebuffer acceleration, its events polled, and at each of the 70.086 frames a second
// 176 screen rows filled and sent to the screen by rectangle (about what the bars and the
// scroller change in a frame, at 2.4 screen rows a picture row), then a sleep until the next
// frame is due. bench/window_cpu.sh measures it beside `intro`.
//
//   bare_window [ROWS]      (default 176: the rows changed a frame)
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr double kFramesPerSecond = 70.086;

// The changed rows as the intro's picture spreads them: four bands where the bars move and
// one for the scroller near the bottom.
std::vector<SDL_Rect> ChangedBands(int rows) {
  const int scroller = rows / 9;
  const int bar = (rows - scroller) / 4;
  std::vector<SDL_Rect> bands;
  for (int b = 0; b < 4; ++b) {
    const int height = b == 3 ? rows - scroller - 3 * bar : bar;
    bands.push_back({0, 20 + b * 100, kWidth, height});
  }
  bands.push_back({0, 444, kWidth, scroller});
  return bands;
}

}  // namespace

int main(int argc, char** argv) {
  const int rows = argc > 1 ? std::atoi(argv[1]) : 176;
  if (rows < 9 || rows > 400) {
    std::fprintf(stderr, "usage: bare_window [ROWS]  (9..400, default 176)\n");
    return 2;
  }
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window =
      SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight, 0);
  if (!window) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  const std::vector<SDL_Rect> bands = ChangedBands(rows);
  const auto frame_time = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(1.0 / kFramesPerSecond));
  auto next_frame = std::chrono::steady_clock::now();
  for (uint32_t frame = 0;; ++frame) {
    SDL_Event event;
    while (SDL_PollEvent(&event))
      if (event.type == SDL_QUIT) {
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 0;
      }
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface) {
      // A colour of its own each frame, so every row drawn is a change.
      const Uint32 colour = SDL_MapRGB(surface->format, frame & 0xFF, 0x40, 0x80);
      for (const SDL_Rect& band : bands) SDL_FillRect(surface, &band, colour);
      SDL_UpdateWindowSurfaceRects(window, bands.data(), int(bands.size()));
    }
    next_frame += frame_time;
    std::this_thread::sleep_until(next_frame);
  }
}
