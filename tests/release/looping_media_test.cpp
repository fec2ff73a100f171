// intro-maker's GIF and video loop: the picture the intro shows after their last frame is their
// first, and that first frame has the band full of text. The GIF is compared pixel for pixel
// with intro-run's pictures of the same passes; the H.264 video, lossy, by PSNR: its first
// frame is nearest to the picture after its last pass, and not to the passes beside it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "capture/enlarged_picture.h"
#include "capture/looping_passes.h"
#include "tester/png_file.h"
#include "tester/random_scenario.h"
#include "tests/support/gif_reading.h"
#include "tests/support/run_tool.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/video_decoding.h"

namespace {

using testing_support::Psnr;
using testing_support::ReadAll;

// The maker's GIF: each 5 × 5 pixels become 10 × 12, 640 × 480 in all.
constexpr capture::PixelSize kGifPixel{10, 12, 5};
constexpr uint32_t kTextRgb = 0xffff00;
constexpr int kBandTop = 185;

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

  // The GIF: every other pass from that first picture, its last that of pass next - 2, so the
  // one after it is pass next's; and that is its first, pixel for pixel.
  const testing_support::Gif gif = testing_support::ReadGif(In("out/intro.gif"));
  ASSERT_EQ(gif.pictures.size(), size_t(c.passes / 2));
  EXPECT_TRUE(gif.pictures.front().frame == capture::Enlarged(pictures[from], kGifPixel));
  EXPECT_TRUE(gif.pictures.back().frame == capture::Enlarged(pictures[next - 2], kGifPixel));
  EXPECT_TRUE(gif.pictures.front().frame == capture::Enlarged(pictures[next], kGifPixel))
      << "the picture after the GIF's last is not its first";

  // The video: a frame a pass, its last pass next - 1; its first frame shows pass next's
  // picture, as near as the encoder keeps it, and is nearer to it than to the passes beside it.
  const size_t last = size_t(c.passes - 1);
  const testing_support::DecodedVideo video =
      testing_support::Decode(In("out/intro.mp4"), {0, last});
  ASSERT_EQ(video.error, "");
  ASSERT_EQ(video.starts.size(), size_t(c.passes));
  const AVFrame& first_frame = *video.kept.at(0);
  const auto four_by_three = [&](int pass) {
    return capture::Enlarged(pictures[pass], capture::kFourByThree);
  };
  EXPECT_GE(Psnr(*video.kept.at(last), four_by_three(next - 1)), 40);
  const double at_next = Psnr(first_frame, four_by_three(next));
  EXPECT_GE(at_next, 40) << "the picture after the video's last is not its first";
  EXPECT_GT(at_next, Psnr(first_frame, four_by_three(next - 1)));
  EXPECT_GT(at_next, Psnr(first_frame, four_by_three(next + 1)));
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
