// Shows scanned-out pictures in a window, through the window's own surface (the path that
// stays cheap without a GPU). A picture is shown at 4:3 whatever its size in pixels (320 × 200
// in mode 13h, 640 × 200 in text mode), as large as the window allows and centred, with black
// bars where the window's shape differs.
//
// Only the rows that differ from the picture shown before are drawn and sent to the screen:
// writing the window's pixels is most of what the window costs, and in the intro most rows
// stay the same from one frame to the next.
#pragma once

#include <SDL.h>

#include <vector>

#include "pc/frame.h"

namespace intro_window {

// Where a 4:3 picture goes in a window area of `width` × `height` pixels.
SDL_Rect PictureArea(int width, int height);

class FramePresenter {
 public:
  explicit FramePresenter(SDL_Window* window) : window_(window) {}
  // Draws `frame` and puts it on the screen. A failure (say, while the window is being
  // resized) only loses this picture; the next one tries again.
  void Present(const pc::Frame& frame);
  // The window's contents are lost or moved (resized, exposed): the next picture is drawn whole.
  void RedrawAll() { redraw_all_ = true; }

 private:
  bool SameLayout(const SDL_Surface* target, const pc::Frame& frame) const;
  // Draws the rows of `frame` marked in `changed` into `area`; returns the target rows drawn,
  // as bands for SDL_UpdateWindowSurfaceRects.
  std::vector<SDL_Rect> DrawRows(const pc::Frame& frame, const std::vector<bool>& changed,
                                 SDL_Surface* target, const SDL_Rect& area);

  SDL_Window* window_;
  // For each target column of the picture, the source column it shows.
  std::vector<int> source_column_;
  // What is on the screen now, and where.
  pc::Frame shown_;
  const SDL_Surface* shown_on_ = nullptr;
  int shown_width_ = 0;
  int shown_height_ = 0;
  bool redraw_all_ = true;
};

}  // namespace intro_window
