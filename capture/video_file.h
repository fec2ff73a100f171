// A video of scanned-out pictures, written whole or not at all (picture_sink.h) by an encoder
// of the video module (video_encoder.h). The container follows the file's name
// (video_format.h); each picture added is the next frame of the video.
//
// The encoder works on a thread of its own, a few pictures behind, so that the run makes the
// next pictures while it encodes: one after the other, a round of .mkv took a tenth longer
// than the encoder alone. A failure of the encoder shows at the next picture added, or at the
// end.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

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
  void Close() override;
  // The encoder's thread: the pictures in turn, until there are no more.
  void EncodeWaiting();
  // Waits for the encoder's thread to end, with `last` for the pictures it has left.
  void StopEncoding(bool last);
  bool EncoderFailed() { return Failed(encoder_->error()); }

  OpenVideoEncoder* open_;
  VideoFormat format_;
  Rational frame_rate_;
  std::unique_ptr<VideoEncoder> encoder_;
  std::thread encoding_;
  std::mutex mutex_;  // over the three below
  std::condition_variable changed_;
  std::deque<pc::Picture> waiting_;
  bool no_more_ = false;  // no picture will be added
  bool failed_ = false;   // the encoder failed: its error() says why
};

}  // namespace capture
