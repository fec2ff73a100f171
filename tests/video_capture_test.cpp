// intro-run --video read back through FFmpeg's demuxers and decoders: each container's codec,
// pixel format, size and pixels' aspect, time base and timestamps, one frame a pass for one
// round, and pictures that are the --png pictures at 4:3: exactly in the lossless .mkv (at
// their own 320 x 200, each pixel 5:6 as the container says), enlarged to a PSNR of 40 dB at
// least in the .mp4 and the .webm. Each container is a test of its own, so CTest
// encodes them side by side. Then --fps, --aspect for --png, and failures.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <thread>
#include <utility>

#include "tests/support/failing_runs.h"
#include "tests/support/png_reading.h"
#include "tests/support/run_tool.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/video_decoding.h"

namespace {

namespace fs = std::filesystem;

using Outcome = testing_support::ToolOutcome;
using testing_support::Decode;
using testing_support::DecodedVideo;
using testing_support::PictureOf;
using testing_support::Psnr;
using testing_support::ReadPng;

Outcome RunTool(const std::string& arguments) {
  return testing_support::RunTool(INTRO_RUN, arguments);
}

// The picture enlarged with nearest-neighbour pixels, 5 wide and 6 high.
pc::Picture FourByThree(const pc::Picture& small) {
  pc::Picture big;
  big.width = small.width * 5;
  big.height = small.height * 6;
  big.rgb.resize(size_t(big.width) * size_t(big.height));
  for (int y = 0; y < big.height; ++y)
    for (int x = 0; x < big.width; ++x) big.rgb[size_t(y * big.width + x)] = small.at(x / 5, y / 6);
  return big;
}

// The names of an MP4 file's top-level boxes, in order.
std::vector<std::string> TopLevelBoxes(const std::vector<uint8_t>& file) {
  std::vector<std::string> names;
  for (size_t at = 0; at + 8 <= file.size();) {
    const uint64_t size =
        uint64_t(file[at]) << 24 | file[at + 1] << 16 | file[at + 2] << 8 | file[at + 3];
    names.emplace_back(file.begin() + long(at) + 4, file.begin() + long(at) + 8);
    if (size < 8) break;  // a box to the end, or a 64-bit size: no index can follow
    at += size;
  }
  return names;
}

struct Container {
  const char* extension;
  const char* codec;
  const char* pixel_format;
  int width, height;
  AVRational pixel_aspect;
  AVRational time_base;
  double least_psnr;  // infinity: lossless, and at the picture's own size
};

void PrintTo(const Container& container, std::ostream* out) {
  *out << container.extension;
}

class VideoCaptureTest : public testing_support::ScratchDirTest,
                         public ::testing::WithParamInterface<Container> {};

// The passes compared: the first two, one in the middle, the last.
const int kPassesCompared[] = {1, 2, 600, 1176};

TEST_P(VideoCaptureTest, OneRoundIsAFrameAPassAtTheCrtRateShowingThePngsAtFourByThree) {
  const Container& container = GetParam();
  const std::string video_path = In(std::string("round.") + container.extension);
  const Outcome video_run = RunTool("--video " + video_path);
  ASSERT_EQ(video_run.status, 0) << video_run.out;
  std::string pngs;
  for (const int pass : kPassesCompared)
    pngs += " --png " + std::to_string(pass) + ":" + In(std::to_string(pass) + ".png");
  ASSERT_EQ(RunTool(pngs).status, 0);

  std::vector<size_t> kept;
  for (const int pass : kPassesCompared) kept.push_back(size_t(pass - 1));
  const DecodedVideo video = Decode(video_path, kept);
  ASSERT_EQ(video.error, "");
  EXPECT_EQ(video.codec, container.codec);
  EXPECT_EQ(video.pixel_format, container.pixel_format);
  EXPECT_EQ(video.width, container.width);
  EXPECT_EQ(video.height, container.height);
  EXPECT_EQ(av_cmp_q(video.pixel_aspect, container.pixel_aspect), 0)
      << video.pixel_aspect.num << ":" << video.pixel_aspect.den;
  EXPECT_EQ(av_cmp_q(av_mul_q(video.pixel_aspect, {video.width, video.height}), {4, 3}), 0)
      << "shown at 4:3";
  EXPECT_EQ(video.time_base.num, container.time_base.num);
  EXPECT_EQ(video.time_base.den, container.time_base.den);
  ASSERT_EQ(video.starts.size(), 1176u);
  EXPECT_NEAR(video.duration, 1176 * 1796 / 125'875.0, 0.0015) << "16.779 s";
  // Frame n starts at n × 1,796 / 125,875 s, to the time base's nearest unit.
  for (size_t n = 0; n < video.starts.size(); ++n) {
    const double exact = double(n) * 1796 / 125'875 * container.time_base.den;
    ASSERT_EQ(video.starts[n], std::llround(exact)) << "frame " << n;
  }
  if (std::string(container.extension) == "mp4") {
    // For browsers to play it as it downloads, the index comes before the pictures.
    const auto boxes = TopLevelBoxes(testing_support::ReadAll(video_path));
    const auto index = std::find(boxes.begin(), boxes.end(), "moov");
    EXPECT_LT(index, std::find(boxes.begin(), boxes.end(), "mdat"));
  }
  for (const int pass : kPassesCompared) {
    SCOPED_TRACE("pass " + std::to_string(pass));
    const pc::Picture png = ReadPng(In(std::to_string(pass) + ".png"));
    const AVFrame& decoded = *video.kept.at(size_t(pass - 1));
    if (std::isinf(container.least_psnr))
      EXPECT_TRUE(PictureOf(decoded) == png) << "the lossless picture differs";
    else
      EXPECT_GE(Psnr(decoded, FourByThree(png)), container.least_psnr);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Containers, VideoCaptureTest,
    ::testing::Values(Container{"mp4", "h264", "yuv420p", 1600, 1200, {1, 1}, {1, 125'875}, 40},
                      Container{"webm", "vp9", "yuv420p", 1600, 1200, {1, 1}, {1, 1000}, 40},
                      Container{"mkv", "ffv1", "bgr0", 320, 200, {5, 6}, {1, 1000}, INFINITY}),
    [](const auto& info) { return std::string(info.param.extension); });

using VideoOptionsTest = testing_support::ScratchDirTest;

TEST_F(VideoOptionsTest, At60FramesASecondEachFrameShowsThePassOnTheScreenAtItsStart) {
  // Passes 5..34: 30 CRT frames, 0.428 s, so 26 frames at 60 a second.
  const std::string video_path = In("sixty.mkv");
  ASSERT_EQ(RunTool("--frames 40 --video " + video_path + " --from 5 --to 34 --fps 60").status, 0);
  std::string pngs = "--frames 40";
  for (int pass = 5; pass <= 34; ++pass)
    pngs += " --png " + std::to_string(pass) + ":" + In(std::to_string(pass) + ".png");
  ASSERT_EQ(RunTool(pngs).status, 0);
  std::vector<size_t> all(26);
  for (size_t k = 0; k < all.size(); ++k) all[k] = k;
  const DecodedVideo video = Decode(video_path, all);
  ASSERT_EQ(video.starts.size(), 26u);
  for (size_t k = 0; k < 26; ++k) {
    EXPECT_EQ(video.starts[k], std::llround(double(k) * 1000 / 60)) << k;
    // The last pass whose CRT frame began at or before k / 60 s.
    const int pass = 5 + int(std::floor(double(k) * 125'875 / (60.0 * 1796)));
    EXPECT_TRUE(PictureOf(*video.kept.at(k)) == ReadPng(In(std::to_string(pass) + ".png")))
        << "frame " << k << " should show pass " << pass;
  }
}

TEST_F(VideoOptionsTest, WithAMessageTheVideoIsOneRoundOfItsText) {
  const std::string video_path = In("round.mkv");
  ASSERT_EQ(RunTool("--message 'Hi there' --video " + video_path).status, 0);
  ASSERT_EQ(RunTool("--message 'Hi there' --png 64:" + In("64.png")).status, 0);
  const DecodedVideo video = Decode(video_path, {63});
  ASSERT_EQ(video.starts.size(), 64u) << "8 passes a character";
  EXPECT_TRUE(PictureOf(*video.kept.at(63)) == ReadPng(In("64.png")));
}

TEST_F(VideoOptionsTest, AspectMakesEachPngPixel5WideAnd6High) {
  ASSERT_EQ(RunTool("--frames 9 --png 9:" + In("small.png") + " --png 9:" + In("big.png") +
                    " --aspect 4:3")
                .status,
            0);
  ASSERT_EQ(RunTool("--frames 9 --png 9:" + In("plain.png")).status, 0);
  const pc::Picture plain = ReadPng(In("plain.png"));
  EXPECT_EQ(plain.width, 320) << "without --aspect, --png stays 320 x 200";
  EXPECT_EQ(plain.height, 200);
  const pc::Picture big = ReadPng(In("big.png"));
  EXPECT_EQ(big.width, 1600);
  EXPECT_EQ(big.height, 1200);
  EXPECT_TRUE(big == FourByThree(plain));
}

TEST_F(VideoOptionsTest, AnMp4ThroughAPipeComesInFragmentsThatPlayAsTheyCome) {
  const std::string pipe = In("pipe.mp4");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  std::vector<uint8_t> received;
  std::thread reader([&] { received = testing_support::ReadAll(pipe); });
  const Outcome run = RunTool("--frames 20 --to 20 --video " + pipe);
  reader.join();
  ASSERT_EQ(run.status, 0) << run.out;
  const std::string copy = In("copy.mp4");
  std::ofstream(copy, std::ios::binary)
      .write(reinterpret_cast<const char*>(received.data()), std::streamsize(received.size()));
  const auto boxes = TopLevelBoxes(received);
  EXPECT_NE(std::find(boxes.begin(), boxes.end(), "moof"), boxes.end());
  const DecodedVideo video = Decode(copy, {});
  EXPECT_EQ(video.codec, "h264");
  ASSERT_EQ(video.starts.size(), 20u);
  for (size_t n = 0; n < 20; ++n) EXPECT_EQ(video.starts[n], int64_t(n) * 1796) << n;
}

TEST_F(VideoOptionsTest, AFailedVideoSaysWhyAndLeavesNothing) {
  const testing_support::FailingRun runs[] = {
      {"a folder that is not there", "--frames 4 --to 4 --video " + In("no/such/dir/x.mp4"),
       In("no/such/dir/x.mp4") + ": cannot write"},
      {"a run that ends before the last pass", "--break 8 --video " + In("x.webm") + " --to 11",
       In("x.webm") + ": the run ended before pass 11"},
  };
  testing_support::ExpectFailingRunsLeaveNothing(INTRO_RUN, runs, dir_);
  // A device that fills up in the middle: the encoder fails on its own thread, and the run
  // still ends with its one message.
  fs::create_symlink("/dev/full", In("full.mkv"));
  const Outcome full = RunTool("--frames 100 --to 100 --video " + In("full.mkv"));
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.out, "intro-run: " + In("full.mkv") + ": cannot write: No space left on device\n");
}

}  // namespace
