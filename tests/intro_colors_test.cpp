// A board's colours: INTRO.COM with them patched in, under the X86 runner, and the native intro
// given them run to the same DAC and frame memory, the bars' ramp at its entries and the text's
// colour at its own; the intro's own colours give the build's INTRO.COM byte for byte.
#include "com_image/intro_colors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "bars/bars.h"
#include "com_image/intro_com.h"
#include "intro/native_message.h"
#include "pc/machine.h"
#include "pc/x86/x86_runner.h"
#include "scroller/scroller.h"
#include "tests/support/run.h"

namespace {

using com_image::IntroColors;
using com_image::Rgb;

TEST(IntroColorsTest, TheIntrosOwnRampAndTextAreItsDefaults) {
  const com_image::BarRamp ramp = com_image::RampTowardsWhite(IntroColors{}.bar_end);
  EXPECT_TRUE(std::equal(ramp.begin(), ramp.end(), BarColors));
  EXPECT_EQ(IntroColors{}.text, (Rgb{TextRgb[0], TextRgb[1], TextRgb[2]}));
  // White in the middle and near the colour at the ends, whatever the colour.
  const com_image::BarRamp red = com_image::RampTowardsWhite({63, 0, 0});
  EXPECT_EQ(std::vector<uint8_t>(red.begin() + 21, red.begin() + 24),
            (std::vector<uint8_t>{63, 63, 63}));
  EXPECT_EQ(std::vector<uint8_t>(red.begin(), red.begin() + 3), (std::vector<uint8_t>{63, 7, 7}));
}

TEST(IntroColorsTest, IntroComInABoardsColoursRunsAsTheNativeIntroInThem) {
  const com_image::IntroParts parts = com_image::BuiltIntroParts();
  const std::string message = com_image::OwnMessage(parts);
  const auto own = com_image::IntroCom(parts, message);
  ASSERT_TRUE(std::holds_alternative<std::vector<uint8_t>>(own));
  const IntroColors cases[] = {
      {{63, 0, 0}, {0, 63, 63}},    // red bars, cyan text
      {{63, 42, 0}, {0, 0, 0}},     // amber bars, black text
      {{0, 0, 63}, {63, 63, 63}},   // the intro's bars, white text
      {{5, 6, 7}, {63, 63, 0}},     // bars of another colour, the intro's text
      {{63, 0, 63}, {10, 20, 30}},  // a text of three channels of its own
  };
  constexpr int kPasses = 400;  // the bars spread and the text on screen
  for (const IntroColors& colors : cases) {
    SCOPED_TRACE(testing::PrintToString(std::vector<int>{colors.bar_end.red, colors.bar_end.green,
                                                         colors.bar_end.blue, colors.text.red,
                                                         colors.text.green, colors.text.blue}));
    const auto made = com_image::IntroCom(parts, message, colors);
    ASSERT_TRUE(std::holds_alternative<std::vector<uint8_t>>(made));
    const std::vector<uint8_t>& com = std::get<std::vector<uint8_t>>(made);
    EXPECT_NE(com, std::get<std::vector<uint8_t>>(own));

    pc::Machine dos;
    tester::RunScenario(testing_support::RunFor(kPasses), dos,
                        [&] { pc::X86Runner(dos, com).Run(); });
    native_intro::UseColorsInNativeIntro(colors);
    pc::Machine native;
    testing_support::RunIntroOn(testing_support::Build::kNative, native,
                                testing_support::RunFor(kPasses));
    native_intro::UseColorsInNativeIntro({});

    const auto& entries = dos.vga().dac().entries();
    EXPECT_EQ(entries, native.vga().dac().entries());
    EXPECT_TRUE(std::equal(dos.memory().frame(), dos.memory().frame() + 320 * 200,
                           native.memory().frame()));
    EXPECT_EQ(entries[TextColor],
              (pc::DacColor{colors.text.red, colors.text.green, colors.text.blue}));
    // Some bar's 15 entries hold the ramp.
    const com_image::BarRamp ramp = com_image::RampTowardsWhite(colors.bar_end);
    bool found = false;
    for (int top = 1; top + 15 <= 181 && !found; ++top) {
      found = true;
      for (int t = 0; t < 15 && found; ++t)
        found = entries[top + t] == pc::DacColor{ramp[3 * t], ramp[3 * t + 1], ramp[3 * t + 2]};
    }
    EXPECT_TRUE(found);
  }
}

}  // namespace
