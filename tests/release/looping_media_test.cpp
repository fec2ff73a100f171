// intro-maker's GIF and video loop: the picture the intro shows after their last frame is their
// first, and that first frame has the band full of text. The GIF is compared pixel for pixel
// with intro-run's pictures of the same passes; the H.264 video, lossy, by PSNR: its first
// frame is nearest to the picture after its last pass, and not to the passes beside it.
#include <gif_lib.h>
#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "capture/enlarged_picture.h"
#include "capture/looping_passes.h"
#include "tester/png_file.h"
#include "tester/random_scenario.h"
#include "tests/support/run_tool.h"
#include "tests/support/scratch_dir.h"

namespace {

using testing_support::ReadAll;

// The maker's GIF: each 5 × 5 pixels become 10 × 12, 640 × 480 in all.
constexpr capture::PixelSize kGifPixel{10, 12, 5};
constexpr uint32_t kTextRgb = 0xffff00;
constexpr int kBandTop = 185;

// The GIF's pictures, each a whole screen, in their own colours.
std::vector<pc::Picture> ReadGif(const std::string& path) {
  std::vector<pc::Picture> pictures;
  int error = 0;
  GifFileType* file = DGifOpenFileName(path.c_str(), &error);
  if (!file || DGifSlurp(file) != GIF_OK) {
    ADD_FAILURE() << path << ": " << GifErrorString(file ? file->Error : error);
    if (file) DGifCloseFile(file, &error);
    return pictures;
  }
  for (int i = 0; i < file->ImageCount; ++i) {
    const SavedImage& image = file->SavedImages[i];
    EXPECT_EQ(image.ImageDesc.Width, file->SWidth) << "picture " << i << " is the whole screen";
    EXPECT_EQ(image.ImageDesc.Height, file->SHeight) << "picture " << i << " is the whole screen";
    const ColorMapObject* map =
        image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : file->SColorMap;
    pc::Picture picture;
    picture.width = image.ImageDesc.Width;
    picture.height = image.ImageDesc.Height;
    picture.rgb.resize(size_t(picture.width) * size_t(picture.height));
    for (size_t p = 0; p < picture.rgb.size(); ++p) {
      const GifColorType& c = map->Colors[image.RasterBits[p]];
      picture.rgb[p] = uint32_t(c.Red) << 16 | c.Green << 8 | c.Blue;
    }
    pictures.push_back(std::move(picture));
  }
  DGifCloseFile(file, &error);
  return pictures;
}

using FramePointer = std::unique_ptr<AVFrame, void (*)(AVFrame*)>;

FramePointer NewFrame() {
  return {av_frame_alloc(), [](AVFrame* frame) { av_frame_free(&frame); }};
}

// The video's first and last frames, as decoded, with the number of frames.
struct Ends {
  size_t frames = 0;
  FramePointer first = NewFrame();
  FramePointer last = NewFrame();
};

Ends DecodeEnds(const std::string& path) {
  Ends ends;
  AVFormatContext* format = nullptr;
  if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0 ||
      avformat_find_stream_info(format, nullptr) < 0) {
    ADD_FAILURE() << "cannot read " << path;
    avformat_close_input(&format);
    return ends;
  }
  const AVStream* stream = format->streams[0];
  const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
  AVCodecContext* decoder = avcodec_alloc_context3(codec);
  avcodec_parameters_to_context(decoder, stream->codecpar);
  decoder->thread_count = 0;
  avcodec_open2(decoder, codec, nullptr);
  AVPacket* packet = av_packet_alloc();
  FramePointer frame = NewFrame();
  const auto receive = [&] {
    while (avcodec_receive_frame(decoder, frame.get()) == 0) {
      if (ends.frames++ == 0)
        std::swap(ends.first, frame);
      else
        std::swap(ends.last, frame);
      av_frame_unref(frame.get());
    }
  };
  while (av_read_frame(format, packet) >= 0) {
    avcodec_send_packet(decoder, packet);
    av_packet_unref(packet);
    receive();
  }
  avcodec_send_packet(decoder, nullptr);
  receive();
  av_packet_free(&packet);
  avcodec_free_context(&decoder);
  avformat_close_input(&format);
  return ends;
}

// The PSNR of a decoded 4:2:0 frame against the picture, converted to the frame's format.
double Psnr(const AVFrame& decoded, const pc::Picture& picture) {
  FramePointer expected = NewFrame();
  expected->format = decoded.format;
  expected->width = decoded.width;
  expected->height = decoded.height;
  av_frame_get_buffer(expected.get(), 0);
  SwsContext* to_yuv = sws_getContext(picture.width, picture.height, AV_PIX_FMT_0RGB32,
                                      decoded.width, decoded.height, AVPixelFormat(decoded.format),
                                      SWS_BILINEAR | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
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
  return squares == 0 ? INFINITY : 10 * std::log10(255.0 * 255.0 * samples / squares);
}

// The columns of the band (320 × 200) that show a lit pixel of the text.
std::vector<int> LitColumns(const pc::Picture& picture) {
  std::vector<int> columns;
  for (int x = 0; x < picture.width; ++x)
    for (int y = kBandTop; y < kBandTop + 8; ++y)
      if (picture.at(x, y) == kTextRgb) {
        columns.push_back(x);
        break;
      }
  return columns;
}

struct Case {
  const char* name;
  std::string message;
  bool padded;  // --pad-to-loop
  int passes;   // that the GIF and the video span
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

std::string Text(size_t length) {
  const std::string words =
      "Call the Rusty Modem: telnet rustymodem.example:2323, two nodes, "
      "since 1994, Sysop Ann. ";
  std::string text;
  while (text.size() < length) text += words;
  return text.substr(0, length);
}

class LoopingMediaTest : public testing_support::ScratchDirTest,
                         public ::testing::WithParamInterface<Case> {};

TEST_P(LoopingMediaTest, TheFrameAfterTheLastIsTheFirstAndItShowsTheText) {
  const Case& c = GetParam();
  const auto made = testing_support::RunTool(
      INTRO_MAKER, "--message " + tester::ShellWord(c.message) +
                       (c.padded ? " --pad-to-loop" : "") + " --output " + In("out"));
  ASSERT_EQ(made.status, 0) << made.out;
  const std::string shown =
      c.padded ? c.message + std::string(150 - c.message.size(), ' ') : c.message;
  const int from = capture::LoopingPasses(shown).from;
  const int next = from + c.passes;  // the pass after the last

  // intro-run's pictures of the passes around the loop's ends, of the text as shown.
  std::map<int, pc::Picture> pictures;
  std::string pngs;
  for (const int pass : {from, next - 2, next - 1, next, next + 1})
    pngs += " --png " + std::to_string(pass) + ":" + In(std::to_string(pass) + ".png");
  const auto run =
      testing_support::RunTool(INTRO_RUN, "--message " + tester::ShellWord(shown) + " --frames " +
                                              std::to_string(next + 1) + pngs);
  ASSERT_EQ(run.status, 0) << run.out;
  for (const int pass : {from, next - 2, next - 1, next, next + 1})
    ASSERT_TRUE(tester::DecodePng(ReadAll(In(std::to_string(pass) + ".png")), pictures[pass]));

  // Text across the whole band in the first picture: letters in its left and right quarters.
  const std::vector<int> lit = LitColumns(pictures[from]);
  ASSERT_FALSE(lit.empty()) << "no text in the first picture";
  EXPECT_LT(lit.front(), 80);
  EXPECT_GE(lit.back(), 240);

  // The GIF: every other pass, its last picture that of pass next - 2, so the one after it is
  // pass next's; and that is its first, pixel for pixel.
  const std::vector<pc::Picture> gif = ReadGif(In("out/intro.gif"));
  ASSERT_EQ(gif.size(), size_t(c.passes / 2));
  EXPECT_TRUE(gif.back() == capture::Enlarged(pictures[next - 2], kGifPixel));
  EXPECT_TRUE(gif.front() == capture::Enlarged(pictures[next], kGifPixel))
      << "the picture after the GIF's last is not its first";

  // The video: a frame a pass, its last pass next - 1; its first frame shows pass next's
  // picture, as near as the encoder keeps it, and is nearer to it than to the passes beside it.
  const Ends video = DecodeEnds(In("out/intro.mp4"));
  ASSERT_EQ(video.frames, size_t(c.passes));
  const auto four_by_three = [&](int pass) {
    return capture::Enlarged(pictures[pass], capture::kFourByThree);
  };
  EXPECT_GE(Psnr(*video.last, four_by_three(next - 1)), 40);
  const double at_next = Psnr(*video.first, four_by_three(next));
  EXPECT_GE(at_next, 40) << "the picture after the video's last is not its first";
  EXPECT_GT(at_next, Psnr(*video.first, four_by_three(next - 1)));
  EXPECT_GT(at_next, Psnr(*video.first, four_by_three(next + 1)));
}

// The bars come round every 200 passes and the text every 8 per character; the loop is their
// least common multiple: 600 passes for 15 characters, and for 200 one round of 1,600. 147
// characters come round with the bars only after 29,400 passes (7 minutes): padded to 150,
// one round of 1,200 does.
INSTANTIATE_TEST_SUITE_P(Lengths, LoopingMediaTest,
                         ::testing::Values(Case{"of15", Text(15), false, 600},
                                           Case{"of147Padded", Text(147), true, 1200},
                                           Case{"of200", Text(200), false, 1600}),
                         [](const auto& info) { return std::string(info.param.name); });

using PadToLoopTest = testing_support::ScratchDirTest;

// --pad-to-loop pads the text of every file, INTRO.COM's too, so that the intro a board runs is
// the one its GIF shows; a text it would take past 255 characters is refused.
TEST_F(PadToLoopTest, PadsTheTextOfEveryFileAndRefusesToPadPast255) {
  const auto make = [&](const std::string& folder, const std::string& arguments) {
    return testing_support::RunTool("env", "SOURCE_DATE_EPOCH=1700000000 " INTRO_MAKER
                                           " --no-media --output " +
                                               In(folder) + " " + arguments);
  };
  struct Case {
    std::string text;
    size_t padded;
  };
  for (const Case& c :
       {Case{"Hi", 25}, Case{Text(25), 25}, Case{Text(147), 150}, Case{Text(250), 250}}) {
    SCOPED_TRACE(c.text.size());
    ASSERT_EQ(make("padded", "--pad-to-loop --message " + tester::ShellWord(c.text)).status, 0);
    const std::string spaces(c.padded - c.text.size(), ' ');
    ASSERT_EQ(make("spaced", "--message " + tester::ShellWord(c.text + spaces)).status, 0);
    for (const char* name : {"INTRO.COM", "INTRO.ZIP", "intro.html"})
      EXPECT_EQ(ReadAll(In(std::string("padded/") + name)),
                ReadAll(In(std::string("spaced/") + name)))
          << name;
  }
  const auto refused = make("refused", "--pad-to-loop --message " + tester::ShellWord(Text(251)));
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.out.find("intro-maker: --pad-to-loop: 251 characters would become 275, "
                             "more than the 255 the intro holds"),
            std::string::npos)
      << refused.out;
  EXPECT_FALSE(std::filesystem::exists(In("refused")));
}

}  // namespace
