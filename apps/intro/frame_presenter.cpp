#include "apps/intro/frame_presenter.h"

#include <cstring>

namespace intro_window {

SDL_Rect PictureArea(int width, int height) {
  SDL_Rect area{0, 0, width, height};
  if (width * 3 > height * 4)
    area.w = height * 4 / 3;
  else
    area.h = width * 3 / 4;
  area.x = (width - area.w) / 2;
  area.y = (height - area.h) / 2;
  return area;
}

namespace {

// Blackens the window outside the picture; only these bars, as the picture covers the rest.
void FillBars(SDL_Surface* target, const SDL_Rect& area) {
  const SDL_Rect bars[] = {
      {0, 0, target->w, area.y},
      {0, area.y + area.h, target->w, target->h - area.y - area.h},
      {0, area.y, area.x, area.h},
      {area.x + area.w, area.y, target->w - area.x - area.w, area.h},
  };
  const Uint32 black = SDL_MapRGB(target->format, 0, 0, 0);
  for (const SDL_Rect& bar : bars)
    if (bar.w > 0 && bar.h > 0) SDL_FillRect(target, &bar, black);
}

// Any surface format but the usual one goes through SDL's own scaled blit, whole.
void BlitThroughSdl(const pc::Frame& frame, SDL_Surface* target, SDL_Rect area) {
  SDL_Surface* picture =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(frame.rgb.data()), frame.width,
                                         frame.height, 32, frame.width * 4, SDL_PIXELFORMAT_RGB888);
  if (!picture) return;
  SDL_BlitScaled(picture, nullptr, target, &area);
  SDL_FreeSurface(picture);
}

const uint32_t* Row(const pc::Frame& frame, int y) {
  return &frame.rgb[size_t(y) * size_t(frame.width)];
}

}  // namespace

bool FramePresenter::SameLayout(const SDL_Surface* target, const pc::Frame& frame) const {
  return !redraw_all_ && target == shown_on_ && target->w == shown_width_ &&
         target->h == shown_height_ && frame.width == shown_.width && frame.height == shown_.height;
}

// Nearest neighbour by hand, in the frame's 0xRRGGBB words, which are SDL's RGB888: each
// source row is widened once and copied to the other target rows that show it.
std::vector<SDL_Rect> FramePresenter::DrawRows(const pc::Frame& frame,
                                               const std::vector<bool>& changed,
                                               SDL_Surface* target, const SDL_Rect& area) {
  if (int(source_column_.size()) != area.w || shown_.width != frame.width) {
    source_column_.resize(size_t(area.w));
    for (int x = 0; x < area.w; ++x) source_column_[size_t(x)] = x * frame.width / area.w;
  }
  std::vector<SDL_Rect> bands;
  auto* pixels = static_cast<uint8_t*>(target->pixels);
  const uint32_t* widened = nullptr;
  int widened_row = -1;
  for (int y = 0; y < area.h; ++y) {
    const int row = y * frame.height / area.h;
    if (!changed[size_t(row)]) continue;
    if (!bands.empty() && bands.back().y + bands.back().h == area.y + y)
      ++bands.back().h;
    else
      bands.push_back({area.x, area.y + y, area.w, 1});
    auto* out =
        reinterpret_cast<uint32_t*>(pixels + size_t(area.y + y) * size_t(target->pitch)) + area.x;
    if (row == widened_row) {
      std::memcpy(out, widened, size_t(area.w) * 4);
      continue;
    }
    const uint32_t* in = Row(frame, row);
    if (area.w == 2 * frame.width) {  // the default window: each pixel twice, no look-up
      for (int x = 0; x < frame.width; ++x) out[2 * x] = out[2 * x + 1] = in[x];
    } else {
      for (int x = 0; x < area.w; ++x) out[x] = in[source_column_[size_t(x)]];
    }
    widened = out;
    widened_row = row;
  }
  return bands;
}

void FramePresenter::Present(const pc::Frame& frame) {
  SDL_Surface* target = SDL_GetWindowSurface(window_);
  if (!target) return;
  const SDL_Rect area = PictureArea(target->w, target->h);
  if (target->format->format != SDL_PIXELFORMAT_RGB888 || SDL_LockSurface(target) != 0) {
    FillBars(target, area);
    BlitThroughSdl(frame, target, area);
    SDL_UpdateWindowSurface(window_);
    return;
  }
  const bool whole = !SameLayout(target, frame);
  std::vector<bool> changed(size_t(frame.height), true);
  if (!whole)
    for (int y = 0; y < frame.height; ++y)
      changed[size_t(y)] = std::memcmp(Row(frame, y), Row(shown_, y), size_t(frame.width) * 4);
  if (whole) FillBars(target, area);
  const std::vector<SDL_Rect> bands = DrawRows(frame, changed, target, area);
  SDL_UnlockSurface(target);

  if (whole) {
    shown_ = frame;
    shown_on_ = target;
    shown_width_ = target->w;
    shown_height_ = target->h;
    redraw_all_ = false;
    SDL_UpdateWindowSurface(window_);
    return;
  }
  for (int y = 0; y < frame.height; ++y)
    if (changed[size_t(y)])
      std::memcpy(&shown_.rgb[size_t(y) * size_t(frame.width)], Row(frame, y),
                  size_t(frame.width) * 4);
  if (!bands.empty()) SDL_UpdateWindowSurfaceRects(window_, bands.data(), int(bands.size()));
}

}  // namespace intro_window
