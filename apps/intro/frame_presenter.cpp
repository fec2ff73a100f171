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
uint32_t* Row(pc::Frame& frame, int y) {
  return &frame.rgb[size_t(y) * size_t(frame.width)];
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

// Whether all pixels of the row are the same: the row against itself moved by one pixel, which
// the C library compares many bytes at a time.
bool OneColour(const uint32_t* row, int width) {
  return width < 2 || std::memcmp(row, row + 1, size_t(width - 1) * 4) == 0;
}

}  // namespace

bool FramePresenter::SameLayout(const SDL_Surface* target, const pc::Frame& frame) const {
  return !redraw_all_ && target == shown_on_ && target->w == shown_width_ &&
         target->h == shown_height_ && frame.width == shown_.width && frame.height == shown_.height;
}

void FramePresenter::FindChangedRows(const pc::Frame& frame) {
  const size_t row_bytes = size_t(frame.width) * 4;
  for (int y = 0; y < frame.height; ++y) {
    const uint32_t* row = Row(frame, y);
    ShownRow& shown = shown_rows_[size_t(y)];
    bool changed;
    if (OneColour(row, frame.width)) {
      changed = !shown.one_colour || shown.colour != row[0];
      shown = {true, row[0]};
    } else {
      changed = shown.one_colour || std::memcmp(row, Row(shown_, y), row_bytes) != 0;
      if (changed) std::memcpy(Row(shown_, y), row, row_bytes);
      shown.one_colour = false;
    }
    changed_[size_t(y)] = changed;
  }
}

// Nearest neighbour by hand, in the frame's 0xRRGGBB words, which are SDL's RGB888: a row of
// one colour is a fill; any other source row is widened once and copied to the other target
// rows that show it.
void FramePresenter::DrawRows(const pc::Frame& frame, SDL_Surface* target, const SDL_Rect& area) {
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
    const ShownRow& shown = shown_rows_[size_t(row)];
    if (shown.one_colour) {
      const SDL_Rect line{area.x, area.y + y, area.w, 1};
      SDL_FillRect(target, &line, shown.colour);
      continue;
    }
    auto* out =
        reinterpret_cast<uint32_t*>(pixels + size_t(area.y + y) * size_t(target->pitch)) + area.x;
    if (row == widened_row) {
      std::memcpy(out, widened, size_t(area.w) * 4);
      continue;
    }
    const uint32_t* in = Row(frame, row);
    if (doubled) {
      DoublePixels(in, out, frame.width);
    } else {
      for (int x = 0; x < area.w; ++x) out[x] = in[source_column_[size_t(x)]];
    }
    widened = out;
    widened_row = row;
  }
}

void FramePresenter::Draw(const pc::Frame& frame) {
  update_whole_ = false;
  bands_.clear();
  SDL_Surface* target = SDL_GetWindowSurface(window_);
  if (!target) return;
  const SDL_Rect area = PictureArea(target->w, target->h);
  if (target->format->format != SDL_PIXELFORMAT_RGB888 || SDL_LockSurface(target) != 0) {
    FillBars(target, area);
    BlitThroughSdl(frame, target, area);
    update_whole_ = true;
    redraw_all_ = true;  // what is remembered of the screen no longer holds
    return;
  }
  if (SameLayout(target, frame)) {
    FindChangedRows(frame);
  } else {
    FillBars(target, area);
    shown_.width = frame.width;
    shown_.height = frame.height;
    shown_.rgb.resize(frame.rgb.size());
    shown_rows_.assign(size_t(frame.height), ShownRow{});
    changed_.resize(size_t(frame.height));
    FindChangedRows(frame);
    changed_.assign(size_t(frame.height), true);
    shown_on_ = target;
    shown_width_ = target->w;
    shown_height_ = target->h;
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
