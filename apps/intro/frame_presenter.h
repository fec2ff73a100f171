// Shows scanned-out pictures in a window, through the window's own surface (the path that
// stays cheap without a GPU). A picture is shown at 4:3 whatever its size in pixels (320 × 200
// in mode 13h, 640 × 200 in text mode), as large as the window allows and centred, with black
// bars where the window's shape differs.
//
// Only the rows that differ from the picture shown before are drawn and sent to the screen:
// writing the window's pixels is most of what the window costs, and in the intro most rows
// stay the same from one frame to the next. A row of one colour (most rows of a screen of
// raster bars) is remembered as that colour and drawn as a fill, so that finding the changed
// rows reads little beyond the new picture itself.
//
// Drawing and putting on the screen are two steps, so that a picture can be drawn while it is
// fresh in the cache and sent when it is due.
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
  // Draws `frame` into the window's pixels; the screen shows it after the next Update.
  // A failure (say, while the window is being resized) only loses this picture; the next one
  // tries again.
  void Draw(const pc::Frame& frame);
  // Puts what Draw drew on the screen.
  void Update();
  void Present(const pc::Frame& frame) {
    Draw(frame);
    Update();
  }
  // The window's contents are lost or moved (resized, exposed): the next picture is drawn whole.
  void RedrawAll() { redraw_all_ = true; }

 private:
  // What a row of the picture on the screen is: one colour, or the pixels kept in shown_.
  struct ShownRow {
    bool one_colour = false;
    uint32_t colour = 0;
  };

  bool SameLayout(const SDL_Surface* target, const pc::Frame& frame) const;
  // Marks in changed_ the rows of `frame` that differ from the picture on the screen, and
  // remembers `frame` as that picture.
  void FindChangedRows(const pc::Frame& frame);
  // Draws the rows marked in changed_ into `area`, and keeps the target rows drawn in bands_,
  // as SDL_UpdateWindowSurfaceRects wants them.
  void DrawRows(const pc::Frame& frame, SDL_Surface* target, const SDL_Rect& area);

  SDL_Window* window_;
  // For each target column of the picture, the source column it shows.
  std::vector<int> source_column_;
  int source_width_ = 0;
  // What is on the screen now, and where.
  std::vector<ShownRow> shown_rows_;
  pc::Frame shown_;
  const SDL_Surface* shown_on_ = nullptr;
  int shown_width_ = 0;
  int shown_height_ = 0;
  bool redraw_all_ = true;
  // Kept from frame to frame, so that a picture costs no allocation.
  std::vector<bool> changed_;
  std::vector<SDL_Rect> bands_;
  // What the next Update sends: the whole window, or only bands_.
  bool update_whole_ = false;
};

}  // namespace intro_window
