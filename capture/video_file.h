// A video of scanned-out pictures, written whole or not at all (picture_sink.h) by an encoder
// of the video module (video_encoder.h). The container follows the file's name
// (video_format.h); each picture added is the next frame of the video.
#pragma once

#include <memory>

#include "capture/picture_sink.h"
#include "capture/video_encoder.h"

namespace capture {

class VideoFile : public PictureSink {
 public:
  // Writes into `file` (the caller's, which must outlive it) through the encoder that `open`
  // makes.
  VideoFile(util::OutputFile& file, OpenVideoEncoder* open, VideoFormat format, Rational frame_rate)
      : PictureSink(file), open_(open), format_(format), frame_rate_(frame_rate) {}
  ~VideoFile() override { Close(); }

 private:
  bool Start(int width, int height) override;
  bool Write(const pc::Picture& picture) override;
  bool End() override;
  void Close() override { encoder_.reset(); }
  bool EncoderFailed() { return Failed(encoder_->error()); }

  OpenVideoEncoder* open_;
  VideoFormat format_;
  Rational frame_rate_;
  std::unique_ptr<VideoEncoder> encoder_;
};

}  // namespace capture
