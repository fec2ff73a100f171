// Videos read back through FFmpeg's demuxers and decoders, for the tests of the captures.
#pragma once

extern "C" {
#include <libavformat/avformat.h>
}

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "pc/picture.h"

namespace testing_support {

using FramePointer = std::unique_ptr<AVFrame, void (*)(AVFrame*)>;

FramePointer NewFrame();

struct DecodedVideo {
  std::string error;
  std::string codec;
  std::string pixel_format;
  int width = 0, height = 0;
  AVRational pixel_aspect{0, 1};
  AVRational time_base{0, 1};
  double duration = 0;                  // seconds, as the container gives it
  std::vector<int64_t> starts;          // of the frames, in the time base, in order
  std::map<size_t, FramePointer> kept;  // the decoded frames asked for
};

// Demuxes and decodes the whole video, keeping the frames numbered in `frames_kept`.
DecodedVideo Decode(const std::string& path, const std::vector<size_t>& frames_kept);

// A decoded frame of 8-bit RGB as a picture.
pc::Picture PictureOf(const AVFrame& frame);

// The PSNR of a decoded 4:2:0 frame against the picture, measured as video encoders are: the
// picture converted to the frame's format and colour space (BT.709, video range), the squared
// errors of all three planes' samples pooled.
double Psnr(const AVFrame& decoded, const pc::Picture& picture);

}  // namespace testing_support
