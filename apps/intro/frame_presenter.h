// Shows scanned-out pictures in a window, through the window's own surface (the path that
// stays cheap without a GPU). A picture is shown at 4:3 whatever its size in pixels (320 × 200
// in mode 13h, 640 × 200 in text mode), as large as the window allows and centred, with black
// bars where the window's shape differs.
//
// The scan-out writes pictures in the surface's own pixel format (PixelFormatOf) and says
// which rows changed; only those are drawn and sent to the screen: writing the window's pixels
// is most of what the window costs, and in the intro most rows stay the same from one frame to
// the next.
//
// Drawing and putting on the screen are two steps, so that a picture can be drawn while it is
// fresh in the cache and sent when it is due.
#pragma once

#include <SDL.h>

#include <vector>

#include "pc/host.h"

namespace intro_window {

// Where a 4:3 picture goes in a window area of `width` × `height` pixels.
SDL_Rect PictureArea(int width, int height);

// The pixel format of the window's surface, for the scan-out; SDL's RGB888 where the surface
// is not of 32 bits a pixel.
pc::PixelFormat PixelFormatOf(SDL_Window* window);

class FramePresenter {
 public:
  explicit FramePresenter(SDL_Window* window) : window_(window) {}
  // Draws the changed rows of `frame` (pixels in `format`) into the window's pixels; the
  // screen shows them after the next Update. A failure (say, while the window is being
  // resized) only loses this picture; the next one is drawn whole.
  void Draw(const pc::ScannedFrame& frame, const pc::PixelFormat& format);
  // Puts what Draw drew on the screen.
  void Update();
  // The window's contents are lost or moved (resized, exposed): the next picture is drawn whole.
  void RedrawAll() { redraw_all_ = true; }

 private:
  bool SameLayout(const SDL_Surface* target, const pc::ScannedFrame& frame) const;
  // Draws the rows of `frame` marked in changed_ into `area`, and keeps the target rows drawn
  // in bands_, as SDL_UpdateWindowSurfaceRects wants them.
  void DrawRows(const pc::ScannedFrame& frame, SDL_Surface* target, const SDL_Rect& area);

  SDL_Window* window_;
  // For each target column of the picture, the source column it shows.
  std::vector<int> source_column_;
  int source_width_ = 0;
  // What is on the screen now, and where.
  const SDL_Surface* shown_on_ = nullptr;
  int shown_width_ = 0;
  int shown_height_ = 0;
  int picture_width_ = 0;
  int picture_height_ = 0;
  bool redraw_all_ = true;
  // Kept from frame to frame, so that a picture costs no allocation.
  std::vector<bool> changed_;
  std::vector<SDL_Rect> bands_;
  // What the next Update sends: the whole window, or only bands_.
  bool update_whole_ = false;
};

}  // namespace intro_window
