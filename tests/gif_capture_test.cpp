// intro-run --gif and the GIF writer: which passes a capture keeps, how long each shows, that
// each picture is the one --png gives for its pass in exactly its own colours, and that a
// capture that fails leaves nothing behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

#include "capture/enlarged_picture.h"
#include "capture/gif_file.h"
#include "capture/gif_pacing.h"
#include "capture/looping_passes.h"
#include "pc/timing.h"
#include "tests/support/failing_runs.h"
#include "tests/support/gif_reading.h"
#include "tests/support/png_reading.h"
#include "tests/support/run_tool.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

using Outcome = testing_support::ToolOutcome;
using testing_support::Gif;
using testing_support::GifPicture;
using testing_support::ReadGif;
using testing_support::ReadPng;

Outcome RunTool(const std::string& arguments) {
  return testing_support::RunTool(INTRO_RUN, arguments);
}

std::set<uint32_t> ColoursOf(const pc::Picture& frame) {
  return std::set<uint32_t>(frame.rgb.begin(), frame.rgb.end());
}

using GifCaptureTest = testing_support::ScratchDirTest;

TEST(GifPacingTest, EveryOtherPassIsKeptAndDelaysFollowTheTrueTime) {
  EXPECT_TRUE(capture::IsKeptPass(5, 5));
  EXPECT_FALSE(capture::IsKeptPass(6, 5));
  EXPECT_TRUE(capture::IsKeptPass(7, 5));
  EXPECT_FALSE(capture::IsKeptPass(3, 5));
  // A kept picture stands for two CRT frames: 2.85 hundredths of a second.
  const double picture_time = 2.0 * double(pc::kFrameTime) / 1e7;
  int total = 0;
  for (int index = 0; index < 29'400; ++index) {
    const int delay = capture::DelayOfPicture(index);
    ASSERT_TRUE(delay == 2 || delay == 3) << "picture " << index << ": " << delay;
    total += delay;
    ASSERT_LE(std::abs(total - (index + 1) * picture_time), 0.5) << "after picture " << index;
    if (index == 34) {
      EXPECT_EQ(total, 100) << "35 pictures take a second";
    }
  }
}

TEST_F(GifCaptureTest, EachPictureIsThePngOfItsPassInExactlyItsOwnColours) {
  const Outcome gif_run = RunTool("--frames 20 --gif " + In("a.gif") + " --from 3 --to 12");
  ASSERT_EQ(gif_run.status, 0) << gif_run.out;
  const Outcome png_run = RunTool("--frames 20 --png 3:" + In("3.png") + " --png 7:" + In("7.png") +
                                  " --png 11:" + In("11.png"));
  ASSERT_EQ(png_run.status, 0) << png_run.out;

  const Gif gif = ReadGif(In("a.gif"));
  EXPECT_EQ(gif.width, 320);
  EXPECT_EQ(gif.height, 200);
  EXPECT_TRUE(gif.loops);
  ASSERT_EQ(gif.pictures.size(), 5u) << "passes 3, 5, 7, 9 and 11";
  std::vector<int> delays;
  for (const GifPicture& picture : gif.pictures) delays.push_back(picture.delay);
  EXPECT_EQ(delays, (std::vector<int>{3, 3, 3, 2, 3}));
  EXPECT_EQ(gif.pictures[0].frame, ReadPng(In("3.png")));
  EXPECT_EQ(gif.pictures[2].frame, ReadPng(In("7.png")));
  EXPECT_EQ(gif.pictures[4].frame, ReadPng(In("11.png")));
  for (const GifPicture& picture : gif.pictures) {
    const std::set<uint32_t> table(picture.table.begin(), picture.table.end());
    EXPECT_EQ(table, ColoursOf(picture.frame)) << "the table holds the picture's colours only";
  }
  EXPECT_NE(gif.pictures[0].frame, gif.pictures[1].frame) << "the intro moves";
}

// Without --to a GIF holds one round of the text, 8 passes a character, and without --frames
// the run lasts as long as the GIF needs.
TEST_F(GifCaptureTest, ByDefaultAGifIsOneRoundOfItsTextAndTheRunLastsToItsEnd) {
  const Outcome short_text = RunTool("--message 'Hi there' --gif " + In("short.gif"));
  ASSERT_EQ(short_text.status, 0) << short_text.out;
  EXPECT_EQ(ReadGif(In("short.gif")).pictures.size(), 32u) << "passes 1, 3, .., 63";
  EXPECT_NE(short_text.out.find("\"passes\": 1176"), std::string::npos) << short_text.out;
  struct Case {
    std::string arguments;
    int passes;
  };
  const Case longer_runs[] = {
      {"--message " + std::string(150, 'x') + " --gif /dev/null", 1200},
      {"--gif /dev/null --from 1300 --to 1301", 1301},
  };
  for (const Case& c : longer_runs) {
    const Outcome run = RunTool(c.arguments);
    EXPECT_EQ(run.status, 0) << c.arguments << ": " << run.out;
    EXPECT_NE(run.out.find("\"passes\": " + std::to_string(c.passes) + ","), std::string::npos)
        << c.arguments << ": " << run.out;
  }
}

// A loop spans the least common multiple of the bars' 200 passes and the text's 8 a character
// when that is a minute at most (4,205 passes), else one round of the text; a whole number of
// them that lasts at least the 320 passes a letter takes to cross the screen. It starts with
// the band full and the text's first letter at its left edge.
TEST(LoopingPassesTest, SpanWholePeriodsOfThePictureFromAFullBand) {
  struct Case {
    std::string text;
    int from;
    int passes;
  };
  const Case cases[] = {
      {"Hi", 320, 400},                         // 16 a round: 400 with the bars
      {std::string(5, 'x'), 320, 400},          // 40: 200 with the bars, twice to cross
      {std::string(15, 'x'), 320, 600},         // 120
      {std::string(21, 'x'), 320, 4200},        // 168: 59.9 s with the bars
      {std::string(23, 'x'), 320, 368},         // 184: 65.6 s with the bars; two rounds
      {std::string(25, 'x'), 320, 400},         // 200: the bars' own
      {std::string(147, 'x'), 320, 1176},       // 29,400 with the bars: one round
      {std::string(150, 'x'), 320, 1200},       // 1,200: the bars six times
      {std::string(200, 'x'), 320, 1600},       // 1,600: the bars eight times
      {std::string(255, 'x'), 320, 2040},       // 10,200 with the bars: one round
      {"   Hi", 320 + 3 * 8, 400},              // the first letter at the left edge
      {std::string(60, ' ') + "Hi", 800, 496},  // 12,400 with the bars: one round
      {"     ", 320, 400},                      // no letter at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.text + "\"");
    const capture::PassRange range = capture::LoopingPasses(c.text);
    EXPECT_EQ(range.from, c.from);
    EXPECT_EQ(range.to - range.from + 1, c.passes);
  }
  EXPECT_EQ(capture::PaddedToLoop("Hi"), "Hi" + std::string(23, ' '));
  EXPECT_EQ(capture::PaddedToLoop(std::string(25, 'x')), std::string(25, 'x'));
  EXPECT_EQ(capture::PaddedToLoop(std::string(147, 'x')), std::string(147, 'x') + "   ");
}

TEST_F(GifCaptureTest, ScaleMakesEachPixelASquareAndAspectABlockOf5By6) {
  ASSERT_EQ(RunTool("--frames 9 --png 9:" + In("9.png")).status, 0);
  const pc::Picture small = ReadPng(In("9.png"));
  struct Case {
    const char* option;
    int wide, high;
  };
  for (const Case& c : {Case{"--scale 3", 3, 3}, Case{"--aspect 4:3", 5, 6}}) {
    SCOPED_TRACE(c.option);
    ASSERT_EQ(RunTool("--frames 9 --gif " + In("s.gif") + " --from 9 --to 9 " + c.option).status,
              0);
    const Gif gif = ReadGif(In("s.gif"));
    ASSERT_EQ(gif.pictures.size(), 1u);
    const pc::Picture& big = gif.pictures[0].frame;
    ASSERT_EQ(big.width, 320 * c.wide);
    ASSERT_EQ(big.height, 200 * c.high);
    for (int y = 0; y < big.height; ++y)
      for (int x = 0; x < big.width; ++x)
        ASSERT_EQ(big.at(x, y), small.at(x / c.wide, y / c.high)) << x << ", " << y;
  }
}

// intro-maker's GIF: 640 x 480, between the whole blocks of 2 x 2 and 2 x 3.
TEST_F(GifCaptureTest, ASizeBetweenWholeBlocksTakesTheNearestPixelOfEach) {
  ASSERT_EQ(RunTool("--frames 9 --png 9:" + In("9.png")).status, 0);
  const pc::Picture small = ReadPng(In("9.png"));
  constexpr capture::PixelSize k640By480{10, 12, 5};
  {
    util::OutputFile file(In("s.gif"));
    capture::GifFile gif(file, k640By480);
    ASSERT_TRUE(gif.Add(small) && gif.Finish()) << gif.error();
    ASSERT_TRUE(file.Commit()) << file.error();
  }
  const Gif gif = ReadGif(In("s.gif"));
  ASSERT_EQ(gif.pictures.size(), 1u);
  const pc::Picture& big = gif.pictures[0].frame;
  ASSERT_EQ(big.width, 640);
  ASSERT_EQ(big.height, 480);
  for (int y = 0; y < big.height; ++y)
    for (int x = 0; x < big.width; ++x)
      ASSERT_EQ(big.at(x, y), small.at(x / 2, y * 200 / 480)) << x << ", " << y;
  EXPECT_EQ(capture::Enlarged(small, k640By480), big) << "--png's enlargement is the same";
}

TEST_F(GifCaptureTest, AFailedCaptureSaysWhyAndLeavesNothing) {
  const testing_support::FailingRun runs[] = {
      {"a folder that is not there", "--frames 4 --to 4 --gif " + In("no/such/dir/x.gif"),
       In("no/such/dir/x.gif") + ": cannot write"},
      {"a run that ends before the last pass", "--key 6:a --gif " + In("x.gif") + " --to 11",
       In("x.gif") + ": the run ended before pass 11"},
  };
  testing_support::ExpectFailingRunsLeaveNothing(INTRO_RUN, runs, dir_);
}

TEST_F(GifCaptureTest, PicturesAGifCannotHoldAsTheyAreFailTheWrite) {
  pc::Picture many_colours;
  for (size_t i = 0; i < many_colours.rgb.size(); ++i) many_colours.rgb[i] = uint32_t(i % 257);
  pc::Picture text_mode;
  text_mode.width = 640;
  text_mode.rgb.assign(640 * 200, 0);
  struct Case {
    const char* what;
    std::vector<pc::Picture> pictures;
    std::string message;
  };
  const Case cases[] = {
      {"257 colours", {many_colours}, "more than 256 colours"},
      {"a change of size", {pc::Picture{}, text_mode}, "picture 2 is 640 x 200"},
  };
  for (const Case& c : cases) {
    util::OutputFile file(In("x.gif"));
    capture::GifFile gif(file, {1, 1});
    bool written = true;
    for (const pc::Picture& picture : c.pictures) written = written && gif.Add(picture);
    EXPECT_FALSE(written && gif.Finish()) << c.what;
    EXPECT_NE(gif.error().find(c.message), std::string::npos) << c.what << ": " << gif.error();
    EXPECT_TRUE(fs::is_empty(dir_)) << c.what;
  }
}

}  // namespace
