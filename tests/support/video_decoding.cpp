/*
 * Reads a video file back through FFmpeg so that tests can compare its frames with the pictures it
 * was made from. Decode takes the container's facts, then passes packets through the decoder,
 * noting every frame's timestamp but keeping only the frames asked for. A kept frame then goes to
 * PictureOf for an exact comparison, or to Psnr for a measured one.
 */
#include "tests/support/video_decoding.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace testing_support {

FramePointer NewFrame() {
  return {av_frame_alloc(), [](AVFrame* frame) { av_frame_free(&frame); }};
}

DecodedVideo Decode(const std::string& path, const std::vector<size_t>& frames_kept) {
  DecodedVideo video;
  AVFormatContext* format = nullptr;
  // Exactly one stream is accepted, so an added audio track is an error too. After a failed open,
  // format is null, which avformat_close_input accepts.
  if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0 ||
      avformat_find_stream_info(format, nullptr) < 0 || format->nb_streams != 1) {
    video.error = "cannot read " + path;
    avformat_close_input(&format);
    return video;
  }
  const AVStream* stream = format->streams[0];
  video.codec = avcodec_get_name(stream->codecpar->codec_id);
  video.pixel_format = av_get_pix_fmt_name(AVPixelFormat(stream->codecpar->format));
  video.width = stream->codecpar->width;
  video.height = stream->codecpar->height;
  video.pixel_aspect = av_guess_sample_aspect_ratio(format, format->streams[0], nullptr);
  video.time_base = stream->time_base;
  video.duration = double(format->duration) / AV_TIME_BASE;

  const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
  AVCodecContext* decoder = avcodec_alloc_context3(codec);
  avcodec_parameters_to_context(decoder, stream->codecpar);
  decoder->pkt_timebase = stream->time_base;
  decoder->thread_count = 0;
  avcodec_open2(decoder, codec, nullptr);
  AVPacket* packet = av_packet_alloc();
  FramePointer frame = NewFrame();
  // One packet may yield no frame or several, so this empties the decoder each time. Frames are
  // numbered from 0 in the order they come out, which is what frames_kept refers to.
  auto receive = [&] {
    while (avcodec_receive_frame(decoder, frame.get()) == 0) {
      const size_t index = video.starts.size();
      video.starts.push_back(frame->best_effort_timestamp);
      // The kept frame moves into the map and a new one takes its place, so the next receive does
      // not overwrite it.
      if (std::find(frames_kept.begin(), frames_kept.end(), index) != frames_kept.end())
        video.kept.emplace(index, std::exchange(frame, NewFrame()));
      av_frame_unref(frame.get());
    }
  };
  while (av_read_frame(format, packet) >= 0) {
    avcodec_send_packet(decoder, packet);
    av_packet_unref(packet);
    receive();
  }
  // A null packet tells the decoder that the input has ended; without it, the frames it still
  // holds back would be missing from the end.
  avcodec_send_packet(decoder, nullptr);
  receive();
  av_packet_free(&packet);
  avcodec_free_context(&decoder);
  avformat_close_input(&format);
  return video;
}

pc::Picture PictureOf(const AVFrame& frame) {
  pc::Picture picture;
  picture.width = frame.width;
  picture.height = frame.height;
  picture.rgb.resize(size_t(frame.width) * size_t(frame.height));
  // Expects four bytes a pixel. On a little-endian machine the bgr0 bytes 33 22 11 00 (hex) read
  // as 0x112233; the mask clears the unused byte, which would otherwise upset a comparison. Rows
  // are found by linesize, since they may be padded.
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x)
      picture.rgb[size_t(y * frame.width + x)] =
          reinterpret_cast<const uint32_t*>(frame.data[0] + y * frame.linesize[0])[x] & 0xffffff;
  return picture;
}

double Psnr(const AVFrame& decoded, const pc::Picture& picture) {
  FramePointer expected = NewFrame();
  expected->format = decoded.format;
  expected->width = decoded.width;
  expected->height = decoded.height;
  av_frame_get_buffer(expected.get(), 0);
  SwsContext* to_yuv = sws_getContext(picture.width, picture.height, AV_PIX_FMT_0RGB32,
                                      decoded.width, decoded.height, AVPixelFormat(decoded.format),
                                      SWS_BILINEAR | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
  EXPECT_EQ(decoded.colorspace, AVCOL_SPC_BT709);
  EXPECT_EQ(decoded.color_range, AVCOL_RANGE_MPEG);
  // The source is full range (1) and the result video range (0), as the two expectations above
  // require of the decoded frame. The last three values leave brightness, contrast and saturation
  // unchanged.
  sws_setColorspaceDetails(to_yuv, sws_getCoefficients(SWS_CS_ITU709), 1,
                           sws_getCoefficients(SWS_CS_ITU709), 0, 0, 1 << 16, 1 << 16);
  const uint8_t* rows[] = {reinterpret_cast<const uint8_t*>(picture.rgb.data())};
  const int row_bytes[] = {picture.width * 4};
  sws_scale(to_yuv, rows, row_bytes, 0, picture.height, expected->data, expected->linesize);
  sws_freeContext(to_yuv);
  double squares = 0;
  double samples = 0;
  for (int plane = 0; plane < 3; ++plane) {
    const int width = plane == 0 ? decoded.width : decoded.width / 2;
    const int height = plane == 0 ? decoded.height : decoded.height / 2;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const double d = double(decoded.data[plane][y * decoded.linesize[plane] + x]) -
                         double(expected->data[plane][y * expected->linesize[plane] + x]);
        squares += d * d;
      }
    samples += double(width) * height;
  }
  // Equal frames give infinity instead of a division by zero. A mean squared error of 6.5 gives 10
  // * log10(65025 / 6.5), about 40 dB.
  return squares == 0 ? INFINITY : 10 * std::log10(255.0 * 255.0 * samples / squares);
}

}  // namespace testing_support
