#include "capture/gif_capture.h"

#include "capture/gif_pacing.h"
#include "capture/picture_watch.h"

namespace capture {

GifCapture::GifCapture(util::OutputFile& file, int from, int to, PixelSize pixel)
    : gif_(file, pixel),
      from_(from),
      to_(to),
      progress_("writing " + file.path(), PicturesWanted()) {}

int GifCapture::PicturesWanted() const {
  return (to_ - from_) / kFramesPerPicture + 1;
}

bool GifCapture::Wants(int pass) const {
  return pass <= to_ && IsKeptPass(pass, from_);
}

void GifCapture::AttachTo(tester::Scenario& scenario) {
  WatchPictures(
      scenario, [this](int pass) { return Wants(pass); },
      [this](int, const pc::Picture& picture) { Take(picture); });
}

void GifCapture::Take(const pc::Picture& picture) {
  // After a failure the run goes on; Finish reports it.
  if (!gif_.error().empty()) return;
  gif_.Add(picture);
  progress_.Update(int(gif_.pictures()));
}

std::string GifCapture::Finish() {
  progress_.Close();
  return FinishCapture(gif_, PicturesWanted(), from_ + (PicturesWanted() - 1) * kFramesPerPicture);
}

}  // namespace capture
