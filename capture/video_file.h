// A video of scanned-out pictures, enlarged to 4:3 (5 × 6 pixels a pixel), written whole or
// not at all through FFmpeg's libraries.
//
// The container follows the file's name: .mp4 (H.264, yuv420p, the index at the front, for
// browsers and video sites), .webm (VP9) or .mkv (FFV1 in 8-bit RGB: every picture decodes to
// exactly what was added). The video goes into an output that the caller opened
// (util::OutputFile): for a plain file, a temporary file beside it, which the caller commits
// with the run's other outputs once Finish succeeded; on any failure, or when the writer goes
// away unfinished, it is removed. A device, a FIFO or `-` gets it straight.
#pragma once

#include <optional>
#include <string>

#include "capture/video_timing.h"
#include "pc/picture.h"
#include "util/output_file.h"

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

class VideoFile {
 public:
  // Writes into `file` (the caller's, which must outlive it); error() tells when it could not
  // be opened.
  VideoFile(util::OutputFile& file, VideoFormat format, Rational frame_rate);
  ~VideoFile();
  VideoFile(const VideoFile&) = delete;
  VideoFile& operator=(const VideoFile&) = delete;

  // Adds the next frame of the video, showing `picture` enlarged. Every picture must be of
  // the first one's size. Returns false, with error() set, on failure; later calls then do
  // nothing.
  bool Add(const pc::Picture& picture);
  // Ends the video, for the file's owner to commit. Returns false, with error() set, when
  // anything failed; the temporary file is then gone.
  bool Finish();
  // Gives up: the temporary file is removed and no file is written.
  void Abandon() { Discard(); }

  const std::string& error() const { return error_; }
  const std::string& path() const { return file_.path(); }
  int64_t frames() const { return frames_; }

 private:
  bool Start(int width, int height);
  bool OpenEncoder(int width, int height);
  bool Encode(const AVFrame* frame);
  bool Failed(const std::string& what);
  bool FfmpegFailed(int code);
  void Discard();
  void FreeContexts();

  VideoFormat format_;
  Rational frame_rate_;
  util::OutputFile& file_;
  bool finished_ = false;
  AVFormatContext* muxer_ = nullptr;
  AVCodecContext* encoder_ = nullptr;
  AVStream* stream_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  SwsContext* converter_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  int64_t frames_ = 0;
  std::string error_;
};

}  // namespace capture
