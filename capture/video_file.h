// A video of scanned-out pictures, enlarged to 4:3 (5 × 6 pixels a pixel), written whole or
// not at all (picture_sink.h) through FFmpeg's libraries.
//
// The container follows the file's name: .mp4 (H.264, yuv420p, the index at the front, for
// browsers and video sites), .webm (VP9) or .mkv (FFV1 in 8-bit RGB: every picture decodes to
// exactly what was added). Each picture added is the next frame of the video.
#pragma once

#include <optional>
#include <string>

#include "capture/picture_sink.h"
#include "capture/video_timing.h"

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
struct SwsContext;

namespace capture {

enum class VideoFormat { kMp4, kWebm, kMkv };

// The format a file of this name holds, or nothing for a name that ends in none of
// .mp4, .webm and .mkv (in either case).
std::optional<VideoFormat> VideoFormatOf(const std::string& path);

class VideoFile : public PictureSink {
 public:
  // Writes into `file` (the caller's, which must outlive it).
  VideoFile(util::OutputFile& file, VideoFormat format, Rational frame_rate)
      : PictureSink(file), format_(format), frame_rate_(frame_rate) {}
  ~VideoFile() override { Close(); }

 private:
  bool Start(int width, int height) override;
  bool OpenMuxer();
  bool OpenEncoder(int video_width, int video_height);
  bool Write(const pc::Picture& picture) override;
  // Sends a frame to the encoder (none: the end) and writes the packets it has ready.
  bool Encode(const AVFrame* frame);
  bool End() override;
  void Close() override;
  bool FfmpegFailed(int code);

  VideoFormat format_;
  Rational frame_rate_;
  AVFormatContext* muxer_ = nullptr;
  AVCodecContext* encoder_ = nullptr;
  AVStream* stream_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  SwsContext* converter_ = nullptr;
};

}  // namespace capture
