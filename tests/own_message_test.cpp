// A message of one's own: intro-run --message (the native intro) against the INTRO.COM that
// intro-maker makes for the same text, under intro-run --com, output for output; the band
// shows the text and repeats with its period of 8 x its length.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "pc/machine.h"
#include "tester/random_scenario.h"
#include "tests/support/reference.h"
#include "tests/support/run_tool.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadAll;

// Printable characters in no order the packer can find: the largest INTRO.COM for a length.
std::string Scrambled(std::size_t length) {
  std::string text;
  uint32_t state = 20;
  for (std::size_t i = 0; i < length; ++i) {
    state = state * 1103515245 + 12345;
    text += char(' ' + (state >> 16) % 95);
  }
  return text;
}

using OwnMessageTest = testing_support::ScratchDirTest;

TEST_F(OwnMessageTest, NativeIntroAndTheMakersIntroComGiveTheSameRunAndBand) {
  const std::string texts[] = {
      "!", "Hi", std::string(147, '#'), "'quoted' \"text\" \\ <&>", Scrambled(200), Scrambled(255)};
  const pc::Machine machine;  // its ROM's font draws the expected band
  constexpr int kFull = 320;  // from this pass on the band shows drawn columns only
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    const int period = int(8 * text.size());
    const int last = kFull + period + 1;
    const auto made = testing_support::RunTool(
        INTRO_MAKER, "--no-media --message " + tester::ShellWord(text) + " --output " + In("made"));
    ASSERT_EQ(made.status, 0) << made.out;

    // The same scenario and outputs for each build, in a folder of its own.
    const std::string builds[] = {"native", "com"};
    std::string summaries[2];
    for (int b = 0; b < 2; ++b) {
      const std::string out = In(builds[b]);
      fs::create_directories(out);
      const std::string run =
          b == 0 ? "--message " + tester::ShellWord(text) : "--com " + In("made/INTRO.COM");
      const auto outcome = testing_support::RunTool(
          INTRO_RUN, run + " --frames " + std::to_string(last + 1) + " --key " +
                         std::to_string(last) + ":Space --trace " + out + "/trace --dump 1:" + out +
                         "/1.dump --dump 320:" + out + "/320.dump --dump " +
                         std::to_string(kFull + period) + ":" + out + "/period.dump --png " +
                         std::to_string(kFull + period / 2) + ":" + out + "/half.png");
      ASSERT_EQ(outcome.status, 0) << outcome.out;
      summaries[b] = outcome.out;
    }
    EXPECT_EQ(summaries[0], summaries[1]);
    EXPECT_NE(summaries[0].find("\"ended\": \"key\", \"passes\": " + std::to_string(last)),
              std::string::npos)
        << summaries[0];
    for (const char* file : {"trace", "1.dump", "320.dump", "period.dump", "half.png"})
      EXPECT_EQ(ReadAll(In(std::string("native/") + file)), ReadAll(In(std::string("com/") + file)))
          << file;

    const auto band_at = [&](const char* dump) {
      return testing_support::BandOf(ReadAll(In(std::string("native/") + dump)));
    };
    EXPECT_EQ(band_at("1.dump"), testing_support::ExpectedBand(machine, 1, text));
    EXPECT_EQ(band_at("320.dump"), testing_support::ExpectedBand(machine, kFull, text));
    EXPECT_EQ(band_at("period.dump"), band_at("320.dump"));
  }
}

}  // namespace
