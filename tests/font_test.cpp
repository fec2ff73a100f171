// The font's text form: its shape, and that a broken edit of it is caught.
#include <gtest/gtest.h>

#include "pc/font/font_text.h"
#include "util/read_file.h"

namespace {

std::string FontText() {
  const auto text = util::ReadFileWhole(FONT_TEXT, 1 << 20).bytes;
  return std::string(text.begin(), text.end());
}

TEST(FontTest, Holds128GlyphsOfEightRowsOfEight) {
  const auto parsed = pc::font::ParseFontText(FontText());
  ASSERT_TRUE(std::holds_alternative<pc::font::Glyphs>(parsed)) << std::get<std::string>(parsed);
  const auto& glyphs = std::get<pc::font::Glyphs>(parsed);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(glyphs[size_t(32 * 8 + k)], 0) << "a space is blank";
  for (int code = 33; code <= 126; ++code) {
    int lit = 0;
    for (int k = 0; k < 8; ++k) lit += glyphs[size_t(code * 8 + k)] != 0;
    EXPECT_GT(lit, 0) << "code " << code << " has a visible glyph";
  }
  // The full stop sits low, the apostrophe high.
  EXPECT_EQ(glyphs['.' * 8 + 0], 0);
  EXPECT_NE(glyphs['.' * 8 + 6] | glyphs['.' * 8 + 5], 0);
  EXPECT_NE(glyphs['\'' * 8 + 0] | glyphs['\'' * 8 + 1], 0);
}

struct BrokenEdit {
  const char* name;
  std::string from, to;
  const char* message;
};

TEST(FontTest, ABrokenEditIsReportedWithItsLine) {
  const std::string text = FontText();
  const size_t a = text.find("code 65");
  ASSERT_NE(a, std::string::npos);
  const size_t first_row = text.find('\n', a) + 1;
  const BrokenEdit edits[] = {
      {"short row", text.substr(first_row, 9), text.substr(first_row, 7) + "\n",
       "eight characters"},
      {"stray character", text.substr(first_row, 1), "x", "only '#' and '.'"},
      {"missing glyph", "code 65", "code 66", "expected \"code 65\""},
  };
  for (const BrokenEdit& edit : edits) {
    std::string broken = text;
    broken.replace(broken.find(edit.from, a), edit.from.size(), edit.to);
    const auto parsed = pc::font::ParseFontText(broken);
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << edit.name;
    EXPECT_NE(std::get<std::string>(parsed).find(edit.message), std::string::npos)
        << std::get<std::string>(parsed);
    EXPECT_EQ(std::get<std::string>(parsed).rfind("line ", 0), 0u) << std::get<std::string>(parsed);
  }
  const auto truncated = pc::font::ParseFontText(text.substr(0, text.find("code 127")));
  ASSERT_TRUE(std::holds_alternative<std::string>(truncated));
  EXPECT_NE(std::get<std::string>(truncated).find("127 glyphs"), std::string::npos)
      << std::get<std::string>(truncated);
}

}  // namespace
