// Records passes of a scripted run into an animated GIF: passes `from`..`to`, every other one
// (gif_pacing.h), each picture the one scanned out right after its pass, as --png shows it.
#pragma once

#include <string>

#include "capture/enlarged_picture.h"
#include "capture/gif_file.h"
#include "capture/progress_line.h"
#include "tester/scenario.h"

namespace capture {

class GifCapture {
 public:
  // Writes the GIF into `file` (the caller's, committed by it once Finish succeeded).
  // `pixel`: the block each pixel becomes.
  GifCapture(util::OutputFile& file, int from, int to, PixelSize pixel);

  // Asks `scenario` for the pictures of the kept passes, besides those it wants already.
  void AttachTo(tester::Scenario& scenario);
  // After the run: completes the GIF. Returns an empty string, or what went wrong; then no
  // temporary file is left.
  std::string Finish();

 private:
  bool Wants(int pass) const;
  void Take(const pc::Picture& picture);
  int PicturesWanted() const;

  GifFile gif_;
  int from_;
  int to_;
  ProgressLine progress_;
};

}  // namespace capture
