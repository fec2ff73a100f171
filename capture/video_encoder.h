// What intro-run's video module offers: an encoder that writes a video through FFmpeg's
// libraries. Those libraries (and the hundred and more that they load in turn) stay out of
// intro-run itself, which loads the module only for --video (video_module.h); this header is
// all that the two share, so it holds no code.
#pragma once

#include <string>

#include "capture/video_format.h"
#include "capture/video_timing.h"
#include "pc/picture.h"

namespace capture {

// Encodes pictures, each the next frame, into a video written through an open descriptor.
// Each step returns false, with error() set, on failure.
class VideoEncoder {
 public:
  virtual ~VideoEncoder() = default;

  // Before the first picture: the file's start, for pictures of `width` × `height`.
  virtual bool Start(int width, int height) = 0;
  virtual bool Write(const pc::Picture& picture) = 0;
  // After the last picture: the file's end, flushed.
  virtual bool End() = 0;
  // What went wrong, e.g. "cannot write: No space left on device".
  virtual const std::string& error() const = 0;
};

// The module's one entry: an encoder of `format` at `frame_rate` frames a second that writes
// to `descriptor` (which stays the caller's), or null when out of memory. The caller deletes
// it. The name says the version of this interface, so that a module built for another one is
// refused when it is loaded.
extern "C" __attribute__((visibility("default"))) VideoEncoder* intro_run_video_encoder_1(
    int descriptor, VideoFormat format, Rational frame_rate);
using OpenVideoEncoder = decltype(intro_run_video_encoder_1);
inline constexpr char kOpenVideoEncoderName[] = "intro_run_video_encoder_1";

}  // namespace capture
