// The video module's encoder (video_encoder.h), through FFmpeg's libraries: built into the
// module alone, which intro-run loads for --video.
//
// .mp4 and .webm are for playing: the picture enlarged to 4:3 (1600 × 1200, each pixel a block
// of 5 × 6), converted to yuv420p. .mkv is for archives and editing: FFV1 in the picture's own
// 8-bit RGB at its own 320 × 200, so that every frame decodes to exactly what was added, each
// pixel 5 wide to 6 high as the container says, so that players show it at 4:3. Enlarged, the
// same frames cost FFV1 thirty times the processor time and four times the space.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <new>
#include <utility>
#include <vector>

#include "capture/descriptor_output.h"
#include "capture/enlarged_picture.h"
#include "capture/video_encoder.h"

namespace capture {

namespace {

struct Codec {
  const char* container;  // FFmpeg's name of the muxer
  const char* encoder;
  AVPixelFormat pixels;
  PixelSize enlarged;       // in the video, each pixel of the picture is this block
  AVRational pixel_aspect;  // and each pixel of the video this wide to high
  std::vector<std::pair<const char*, const char*>> options;
};

// Tuned for speed, so that a round of 1,176 pictures takes less than its own 16.8 s: the
// encoders are handed their own pixel format and run on several threads. x264's superfast
// keeps the PSNR above 45 dB on these flat pictures at half the time of veryfast.
Codec CodecOf(VideoFormat format) {
  switch (format) {
    case VideoFormat::kMp4:
      // x264 holds about 20 MB of frames a thread. On its own count (one and a half a core)
      // a round peaked at 600 MB; on 6, with 4 for its look-ahead (it would give that 2),
      // it takes three quarters of the time in under half the memory.
      return {"mp4",
              "libx264",
              AV_PIX_FMT_YUV420P,
              kFourByThree,
              {1, 1},
              {{"preset", "superfast"}, {"threads", "6"}, {"x264-params", "lookahead-threads=4"}}};
    case VideoFormat::kWebm:
      return {"webm",
              "libvpx-vp9",
              AV_PIX_FMT_YUV420P,
              kFourByThree,
              {1, 1},
              {{"deadline", "realtime"},
               {"cpu-used", "8"},
               {"row-mt", "1"},
               {"tile-columns", "2"},
               {"crf", "32"},
               {"b", "0"},
               // Realtime encodes no frame ahead: the same video without 25 frames held
               // back, and as fast on 8 threads as on one a core, in 150 MB less.
               {"lag-in-frames", "0"},
               {"threads", "8"}}};
    case VideoFormat::kMkv:
      // The picture's own eight-bit RGB, so nothing is lost in a conversion.
      return {"matroska",
              "ffv1",
              AV_PIX_FMT_0RGB32,
              {1, 1},
              {kFourByThree.wide, kFourByThree.high},
              {{"level", "3"}, {"slices", "4"}}};
  }
  return {};
}

std::string ErrorText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

AVRational AvRational(Rational r) {
  return {int(r.num), int(r.den)};
}

Rational RationalOf(AVRational r) {
  return {r.num, r.den};
}

class FfmpegVideoEncoder final : public VideoEncoder {
 public:
  FfmpegVideoEncoder(int descriptor, VideoFormat format, Rational frame_rate)
      : descriptor_(descriptor),
        format_(format),
        codec_(CodecOf(format)),
        frame_rate_(frame_rate) {}
  ~FfmpegVideoEncoder() override;

  bool Start(int width, int height) override;
  bool Write(const pc::Picture& picture) override;
  bool End() override;
  const std::string& error() const override { return error_; }

 private:
  bool OpenMuxer();
  bool OpenEncoder(int width, int height);
  // Sends a frame to the encoder (none: the end) and writes the packets it has ready.
  bool Encode(const AVFrame* frame);
  bool Failed(const std::string& what);
  bool FfmpegFailed(int code) { return Failed("cannot write: " + ErrorText(code)); }

  int descriptor_;
  VideoFormat format_;
  Codec codec_;
  Rational frame_rate_;
  int64_t frames_ = 0;
  std::string error_;
  AVFormatContext* muxer_ = nullptr;
  AVCodecContext* encoder_ = nullptr;
  AVStream* stream_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  SwsContext* converter_ = nullptr;
};

FfmpegVideoEncoder::~FfmpegVideoEncoder() {
  sws_freeContext(converter_);
  av_packet_free(&packet_);
  av_frame_free(&frame_);
  avcodec_free_context(&encoder_);
  if (muxer_) {
    CloseDescriptorOutput(&muxer_->pb);
    avformat_free_context(muxer_);
  }
}

bool FfmpegVideoEncoder::Failed(const std::string& what) {
  if (error_.empty()) error_ = what;
  return false;
}

bool FfmpegVideoEncoder::OpenMuxer() {
  av_log_set_level(AV_LOG_QUIET);  // failures are reported in one message of our own
  if (const int code = avformat_alloc_output_context2(&muxer_, nullptr, codec_.container, nullptr);
      code < 0)
    return FfmpegFailed(code);
  // The muxer writes through the output's descriptor; its name is the one it reads the file
  // back by, to move an MP4's index to the front.
  muxer_->pb = OpenDescriptorOutput(descriptor_);
  if (!muxer_->pb) return FfmpegFailed(AVERROR(ENOMEM));
  muxer_->flags |= AVFMT_FLAG_CUSTOM_IO;
  av_freep(&muxer_->url);
  muxer_->url = av_strdup(NameForReading(descriptor_).c_str());
  return true;
}

bool FfmpegVideoEncoder::OpenEncoder(int width, int height) {
  const AVCodec* found = avcodec_find_encoder_by_name(codec_.encoder);
  if (!found) return Failed(std::string("this FFmpeg has no ") + codec_.encoder + " encoder");
  encoder_ = avcodec_alloc_context3(found);
  frame_ = av_frame_alloc();
  packet_ = av_packet_alloc();
  if (!encoder_ || !frame_ || !packet_) return FfmpegFailed(AVERROR(ENOMEM));
  const int video_width = width * codec_.enlarged.wide;
  const int video_height = height * codec_.enlarged.high;
  encoder_->width = video_width;
  encoder_->height = video_height;
  encoder_->pix_fmt = codec_.pixels;
  encoder_->sample_aspect_ratio = codec_.pixel_aspect;
  // A frame counts one tick of the encoder's clock; the muxer's timestamps come from
  // FrameStart.
  encoder_->time_base = AvRational({frame_rate_.den, frame_rate_.num});
  encoder_->framerate = AvRational(frame_rate_);
  encoder_->thread_count = 0;  // as many as the machine has cores
  // A fragmented MP4 (for a pipe) cannot start its decoding times before zero, so the delay
  // of B-frames would shift every picture by two frames: there it does without them.
  if (format_ == VideoFormat::kMp4 && !CanSeek(descriptor_)) encoder_->max_b_frames = 0;
  if (codec_.pixels == AV_PIX_FMT_YUV420P) {
    // Tagged, for players take an untagged picture of this size for BT.709 anyway.
    encoder_->colorspace = AVCOL_SPC_BT709;
    encoder_->color_primaries = AVCOL_PRI_BT709;
    encoder_->color_trc = AVCOL_TRC_BT709;
    encoder_->color_range = AVCOL_RANGE_MPEG;
  }
  if (muxer_->oformat->flags & AVFMT_GLOBALHEADER) encoder_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  AVDictionary* options = nullptr;
  for (const auto& [name, value] : codec_.options) av_dict_set(&options, name, value, 0);
  const int opened = avcodec_open2(encoder_, found, &options);
  av_dict_free(&options);
  if (opened < 0) return FfmpegFailed(opened);

  frame_->format = codec_.pixels;
  frame_->width = video_width;
  frame_->height = video_height;
  if (const int code = av_frame_get_buffer(frame_, 0); code < 0) return FfmpegFailed(code);
  // Enlarged and converted in one step, from the picture as it is: nearest-neighbour scaling
  // by whole factors is exact (every pixel a block of 5 × 6), and converting the small picture
  // costs a twenty-fifth of converting the large one.
  converter_ = sws_getContext(width, height, AV_PIX_FMT_0RGB32, video_width, video_height,
                              codec_.pixels, SWS_POINT, nullptr, nullptr, nullptr);
  if (!converter_) return Failed("cannot convert the pictures to " + std::string(codec_.encoder));
  if (codec_.pixels == AV_PIX_FMT_YUV420P)
    sws_setColorspaceDetails(converter_, sws_getCoefficients(SWS_CS_ITU709), 1,
                             sws_getCoefficients(SWS_CS_ITU709), 0, 0, 1 << 16, 1 << 16);
  return true;
}

bool FfmpegVideoEncoder::Start(int width, int height) {
  if (!OpenMuxer() || !OpenEncoder(width, height)) return false;
  stream_ = avformat_new_stream(muxer_, nullptr);
  if (!stream_) return FfmpegFailed(AVERROR(ENOMEM));
  // MP4 keeps this time scale: every frame exactly as long. Matroska and WebM keep their own.
  stream_->time_base = {1, int(frame_rate_.num)};
  stream_->avg_frame_rate = AvRational(frame_rate_);
  stream_->r_frame_rate = AvRational(frame_rate_);
  stream_->sample_aspect_ratio = codec_.pixel_aspect;
  if (const int code = avcodec_parameters_from_context(stream_->codecpar, encoder_); code < 0)
    return FfmpegFailed(code);
  AVDictionary* options = nullptr;
  // An MP4 has its index at the front for browsers to play it as it comes; where the output
  // cannot seek (a pipe), it comes in fragments, each with its own index.
  if (format_ == VideoFormat::kMp4)
    av_dict_set(&options, "movflags",
                CanSeek(descriptor_) ? "+faststart" : "+frag_keyframe+empty_moov+default_base_moof",
                0);
  const int written = avformat_write_header(muxer_, &options);
  av_dict_free(&options);
  if (written < 0) return FfmpegFailed(written);
  return true;
}

bool FfmpegVideoEncoder::Encode(const AVFrame* frame) {
  if (const int code = avcodec_send_frame(encoder_, frame); code < 0) return FfmpegFailed(code);
  const Rational time_base = RationalOf(stream_->time_base);
  for (;;) {
    const int received = avcodec_receive_packet(encoder_, packet_);
    if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return true;
    if (received < 0) return FfmpegFailed(received);
    // The encoder counts in frames; each timestamp is worked out from its frame number.
    const int64_t shown = packet_->pts;
    packet_->pts = FrameStart(shown, frame_rate_, time_base);
    packet_->dts = FrameStart(packet_->dts, frame_rate_, time_base);
    packet_->duration = FrameStart(shown + 1, frame_rate_, time_base) - packet_->pts;
    packet_->stream_index = stream_->index;
    if (const int code = av_interleaved_write_frame(muxer_, packet_); code < 0)
      return FfmpegFailed(code);
  }
}

bool FfmpegVideoEncoder::Write(const pc::Picture& picture) {
  if (const int code = av_frame_make_writable(frame_); code < 0) return FfmpegFailed(code);
  const uint8_t* rows[] = {reinterpret_cast<const uint8_t*>(picture.rgb.data())};
  const int row_bytes[] = {picture.width * int(sizeof(uint32_t))};
  sws_scale(converter_, rows, row_bytes, 0, picture.height, frame_->data, frame_->linesize);
  frame_->pts = frames_++;
  return Encode(frame_);
}

bool FfmpegVideoEncoder::End() {
  if (!Encode(nullptr)) return false;
  if (const int code = av_write_trailer(muxer_); code < 0) return FfmpegFailed(code);
  if (const int code = CloseDescriptorOutput(&muxer_->pb); code < 0) return FfmpegFailed(code);
  return true;
}

}  // namespace

VideoEncoder* intro_run_video_encoder_1(int descriptor, VideoFormat format, Rational frame_rate) {
  return new (std::nothrow) FfmpegVideoEncoder(descriptor, format, frame_rate);
}

}  // namespace capture
