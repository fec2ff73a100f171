#include "capture/video_capture.h"

#include "capture/picture_watch.h"

namespace capture {

VideoCapture::VideoCapture(util::OutputFile& file, OpenVideoEncoder* open, VideoFormat format,
                           int from, int to, std::optional<int> fps)
    : timing_(to - from + 1, fps),
      video_(file, open, format, timing_.frame_rate()),
      from_(from),
      to_(to),
      progress_("writing " + file.path(), int(timing_.frames())) {}

void VideoCapture::AttachTo(tester::Scenario& scenario) {
  WatchPictures(
      scenario, [this](int pass) { return pass >= from_ && pass <= to_; },
      [this](int pass, const pc::Picture& picture) { Take(pass, picture); });
}

void VideoCapture::Take(int pass, const pc::Picture& picture) {
  // After a failure the run goes on; Finish reports it. At fewer frames a second than the
  // CRT's some passes show in no frame; at more, some in two.
  while (video_.error().empty() && video_.pictures() < timing_.frames() &&
         timing_.PassOf(video_.pictures()) == pass - from_)
    if (video_.Add(picture)) progress_.Update(int(video_.pictures()));
}

std::string VideoCapture::Finish() {
  progress_.Close();
  return FinishCapture(video_, timing_.frames(), to_);
}

}  // namespace capture
