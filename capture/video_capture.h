// Records passes of a scripted run into a video: passes `from`..`to`, each picture the one
// scanned out right after its pass, as --png shows it, at the CRT's own rate (a frame a
// pass) or at a given number of frames a second (video_timing.h).
#pragma once

#include <optional>
#include <string>

#include "capture/progress_line.h"
#include "capture/video_file.h"
#include "capture/video_timing.h"
#include "tester/scenario.h"

namespace capture {

class VideoCapture {
 public:
  // Writes the video into `file` (the caller's, committed by it once Finish succeeded),
  // encoded by what `open` makes (video_module.h).
  VideoCapture(util::OutputFile& file, OpenVideoEncoder* open, VideoFormat format, int from, int to,
               std::optional<int> fps);

  // Asks `scenario` for the pictures of the passes, besides those it wants already.
  void AttachTo(tester::Scenario& scenario);
  // After the run: completes the video. Returns an empty string, or what went wrong; then no
  // temporary file is left.
  std::string Finish();

 private:
  void Take(int pass, const pc::Picture& picture);

  VideoTiming timing_;
  VideoFile video_;
  int from_;
  int to_;
  ProgressLine progress_;
};

}  // namespace capture
