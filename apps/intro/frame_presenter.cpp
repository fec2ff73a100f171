#include "apps/intro/frame_presenter.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

pc::PixelFormat PixelFormatOf(SDL_Window* window) {
  const SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface || surface->format->BytesPerPixel != 4) return pc::kRgbWord;
  const SDL_PixelFormat& format = *surface->format;
  return {format.Rshift, format.Gshift, format.Bshift, format.Amask};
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

// A surface of another format than the picture's goes through SDL's own scaled blit, whole.
void BlitThroughSdl(const pc::ScannedFrame& frame, const pc::PixelFormat& format,
                    SDL_Surface* target, SDL_Rect area) {
  SDL_Surface* picture = SDL_CreateRGBSurfaceFrom(
      const_cast<uint32_t*>(frame.pixels), frame.width, frame.height, 32, frame.width * 4,
      0xFFu << format.red_shift, 0xFFu << format.green_shift, 0xFFu << format.blue_shift, 0);
  if (!picture) return;
  SDL_BlitScaled(picture, nullptr, target, &area);
  SDL_FreeSurface(picture);
}

// Each pixel twice: four pixels become eight in two vector stores where the host has SSE2
// (every x86-64), which the compiler does not do by itself at -O2.
void DoublePixels(const uint32_t* in, uint32_t* out, int count) {
  int x = 0;
#ifdef __SSE2__
  for (; x + 4 <= count; x += 4) {
    const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * x), _mm_unpacklo_epi32(four, four));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * x + 4), _mm_unpackhi_epi32(four, four));
  }
#endif
  for (; x < count; ++x) out[2 * x] = out[2 * x + 1] = in[x];
}

bool SameFormat(const SDL_Surface* target, const pc::PixelFormat& format) {
  const SDL_PixelFormat& f = *target->format;
  return f.BytesPerPixel == 4 && f.Rshift == format.red_shift && f.Gshift == format.green_shift &&
         f.Bshift == format.blue_shift;
}

}  // namespace

bool FramePresenter::SameLayout(const SDL_Surface* target, const pc::ScannedFrame& frame) const {
  return !redraw_all_ && target == shown_on_ && target->w == shown_width_ &&
         target->h == shown_height_ && frame.width == picture_width_ &&
         frame.height == picture_height_;
}

// Nearest neighbour by hand, in the surface's own pixel format: a source row is widened once
// and copied to the other target rows that show it.
void FramePresenter::DrawRows(const pc::ScannedFrame& frame, SDL_Surface* target,
                              const SDL_Rect& area) {
  const bool doubled = area.w == 2 * frame.width;  // the default window: no look-up
  if (!doubled && (int(source_column_.size()) != area.w || source_width_ != frame.width)) {
    source_width_ = frame.width;
    source_column_.resize(size_t(area.w));
    for (int x = 0; x < area.w; ++x) source_column_[size_t(x)] = x * frame.width / area.w;
  }
  bands_.clear();
  auto* pixels = static_cast<uint8_t*>(target->pixels);
  const uint32_t* widened = nullptr;
  int widened_row = -1;
  for (int y = 0; y < area.h; ++y) {
    const int row = y * frame.height / area.h;
    if (!changed_[size_t(row)]) continue;
    if (!bands_.empty() && bands_.back().y + bands_.back().h == area.y + y)
      ++bands_.back().h;
    else
      bands_.push_back({area.x, area.y + y, area.w, 1});
    auto* out =
        reinterpret_cast<uint32_t*>(pixels + size_t(area.y + y) * size_t(target->pitch)) + area.x;
    if (row == widened_row) {
      std::memcpy(out, widened, size_t(area.w) * 4);
      continue;
    }
    const uint32_t* in = frame.pixels + size_t(row) * size_t(frame.width);
    if (doubled) {
      DoublePixels(in, out, frame.width);
    } else {
      for (int x = 0; x < area.w; ++x) out[x] = in[source_column_[size_t(x)]];
    }
    widened = out;
    widened_row = row;
  }
}

void FramePresenter::Draw(const pc::ScannedFrame& frame, const pc::PixelFormat& format) {
  update_whole_ = false;
  bands_.clear();
  SDL_Surface* target = SDL_GetWindowSurface(window_);
  if (!target) {
    redraw_all_ = true;
    return;
  }
  const SDL_Rect area = PictureArea(target->w, target->h);
  if (!SameFormat(target, format) || SDL_LockSurface(target) != 0) {
    FillBars(target, area);
    BlitThroughSdl(frame, format, target, area);
    update_whole_ = true;
    redraw_all_ = true;  // what is remembered of the screen no longer holds
    return;
  }
  changed_.assign(size_t(frame.height), false);
  if (SameLayout(target, frame)) {
    for (int row : *frame.changed_rows) changed_[size_t(row)] = true;
  } else {
    FillBars(target, area);
    changed_.assign(size_t(frame.height), true);
    shown_on_ = target;
    shown_width_ = target->w;
    shown_height_ = target->h;
    picture_width_ = frame.width;
    picture_height_ = frame.height;
    redraw_all_ = false;
    update_whole_ = true;
  }
  DrawRows(frame, target, area);
  SDL_UnlockSurface(target);
}

void FramePresenter::Update() {
  if (update_whole_)
    SDL_UpdateWindowSurface(window_);
  else if (!bands_.empty())
    SDL_UpdateWindowSurfaceRects(window_, bands_.data(), int(bands_.size()));
  update_whole_ = false;
  bands_.clear();
}

}  // namespace intro_window
