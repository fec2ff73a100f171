// When a video's frames start and which pass each shows, at the CRT's rate and at 60 a second.
#include "capture/video_timing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using capture::FrameStart;
using capture::kCrtFrameRate;
using capture::Rational;
using capture::VideoTiming;

constexpr Rational kMp4TimeBase{1, 125'875};
constexpr Rational kMilliseconds{1, 1000};

TEST(VideoTimingTest, AtTheCrtRateEachPassIsAFrameStartingWhereItsCrtFrameDoes) {
  const VideoTiming timing(1176, std::nullopt);
  EXPECT_EQ(timing.frame_rate(), kCrtFrameRate);
  EXPECT_EQ(timing.frames(), 1176);
  for (int64_t frame = 0; frame < 1176; ++frame) ASSERT_EQ(timing.PassOf(frame), frame);
  // Exact in MP4's time scale, for a day's worth of frames.
  for (const int64_t frame : {int64_t{0}, int64_t{1}, int64_t{1176}, int64_t{6'055'456}})
    EXPECT_EQ(FrameStart(frame, kCrtFrameRate, kMp4TimeBase), frame * 1796);
  // In milliseconds: to the nearest, however far in, so the error never grows.
  EXPECT_EQ(FrameStart(1176, kCrtFrameRate, kMilliseconds), 16'779);
  for (int64_t frame = 0; frame < 10'000'000; frame += 997) {
    const double exact = double(frame) * 1796 * 1000 / 125'875;
    ASSERT_LE(std::abs(double(FrameStart(frame, kCrtFrameRate, kMilliseconds)) - exact), 0.5)
        << frame;
  }
  // Decoding times that run ahead of the first picture.
  EXPECT_EQ(FrameStart(-2, kCrtFrameRate, kMp4TimeBase), -3592);
  EXPECT_EQ(FrameStart(-1, kCrtFrameRate, kMilliseconds), -14);
}

TEST(VideoTimingTest, At60ASecondEachFrameShowsThePassOnTheScreenAtItsStart) {
  const VideoTiming timing(1176, 60);
  EXPECT_EQ(timing.frame_rate(), (Rational{60, 1}));
  // 16.779 s of passes: frames start at 0, 1/60, ... 1006/60 = 16.767 s.
  EXPECT_EQ(timing.frames(), 1007);
  int64_t dropped = 0;
  for (int64_t frame = 0; frame < timing.frames(); ++frame) {
    const int64_t pass = timing.PassOf(frame);
    // pass / CRT rate <= frame / 60 < (pass + 1) / CRT rate, in whole numbers.
    ASSERT_LE(pass * 1796 * 60, frame * 125'875) << frame;
    ASSERT_GT((pass + 1) * 1796 * 60, frame * 125'875) << frame;
    if (frame > 0) {
      const int64_t step = pass - timing.PassOf(frame - 1);
      ASSERT_TRUE(step == 1 || step == 2) << "frame " << frame;
      dropped += step - 1;
    }
  }
  EXPECT_EQ(timing.PassOf(timing.frames() - 1), 1175);
  EXPECT_EQ(dropped, 1176 - 1007) << "some pictures are never shown: the judder";
  // Where a frame starts just as a pass's CRT frame does, it shows that pass.
  EXPECT_EQ(timing.PassOf(21'552), 25'175);
  EXPECT_EQ(timing.PassOf(21'551), 25'173);
  EXPECT_EQ(FrameStart(3, Rational{60, 1}, kMilliseconds), 50);
  EXPECT_EQ(FrameStart(1, Rational{60, 1}, kMilliseconds), 17);
}

TEST(VideoTimingTest, AtMoreFramesASecondThanTheCrtSomePassesShowTwice) {
  const VideoTiming timing(10, 120);
  EXPECT_EQ(timing.frames(), 18);  // 10 passes last 0.1427 s: frames at 0 .. 17/120 s
  int64_t shown_twice = 0;
  for (int64_t frame = 1; frame < timing.frames(); ++frame)
    shown_twice += timing.PassOf(frame) == timing.PassOf(frame - 1);
  EXPECT_EQ(shown_twice, 8);
  EXPECT_EQ(timing.PassOf(17), 9);
}

}  // namespace
