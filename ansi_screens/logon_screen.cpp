#include "ansi_screens/logon_screen.h"

#include <algorithm>

#include "ansi_screens/big_letters.h"
#include "ansi_screens/text_colours.h"
#include "pc/picture.h"

namespace ansi_screens {

namespace {

constexpr int kStillRows = 4;  // the bars across the top
constexpr int kFootRow = 23;   // the bars' rule; the row below is the prompt's
constexpr int kLastContentRow = kFootRow - 1;
constexpr int kDetailsColumn = 2, kValueColumn = 12, kDetailsEnd = 39;
constexpr int kBoxColumn = 41, kBoxEnd = 78;  // the text's box, both borders included

uint8_t RampColour(const BarRamp& ramp, int entry) {
  return NearestTextColour(pc::Level8(ramp[3 * entry]) << 16 |
                           pc::Level8(ramp[3 * entry + 1]) << 8 | pc::Level8(ramp[3 * entry + 2]));
}

// The board's colours as the screen uses them.
struct Palette {
  // Of each bar: its edge, its middle.
  std::vector<std::pair<uint8_t, uint8_t>> bars;
  uint8_t accent = kLightCyan;  // bright: the name, the values' labels
  uint8_t frame = kBlue;        // dark: the box, the plain name's rule
};

Palette PaletteOf(const BoardCard& card) {
  Palette palette;
  const std::vector<BarRamp> ramps =
      card.bars.empty() ? std::vector{com_image::RampTowardsWhite(com_image::IntroColors{}.bar_end)}
                        : card.bars;
  for (int bar = 0; bar < 4; ++bar) {
    const BarRamp& ramp = ramps[bar % ramps.size()];
    palette.bars.push_back({RampColour(ramp, 2), RampColour(ramp, 7)});
  }
  // The first bar's colour between edge and middle, its bright and its dark form; grey and
  // black are no accent.
  uint8_t base = RampColour(ramps[0], 4) & 7;
  if (base == kBlack || base == kLightGrey) base = RampColour(ramps[0], 2) & 7;
  if (base == kBlack || base == kLightGrey) base = kCyan;
  palette.accent = uint8_t(base | 8);
  palette.frame = base;
  return palette;
}

constexpr int kStillHalfRows = 2 * kStillRows, kBarHalfRows = 3;

// The sine of step `step` of the intro's path (200 steps a turn), by its series: the page
// carries no libm for one still.
constexpr double PathSine(int step) {
  int quarter_back = ((step - 50) % 200 + 200) % 200;  // sin(a) = cos(a - a quarter turn)
  if (quarter_back >= 100) quarter_back -= 200;
  const double x = quarter_back * 3.14159265358979323846 / 100;
  double term = 1, sum = 1;
  for (int n = 1; n < 12; ++n) {
    term *= -x * x / ((2 * n - 1) * (2 * n));
    sum += term;
  }
  return sum;
}

// The top half-row of bar `bar` (1..4) in column `column`: a column is five steps of the path,
// the bars ten steps apart as the intro starts them.
constexpr std::array<std::array<uint8_t, kColumns>, 4> kStillTops = [] {
  std::array<std::array<uint8_t, kColumns>, 4> tops{};
  for (int bar = 1; bar <= 4; ++bar)
    for (int column = 0; column < kColumns; ++column) {
      const double top =
          (PathSine(10 * bar + 5 * column) + 1) / 2 * (kStillHalfRows - kBarHalfRows);
      tops[bar - 1][column] = uint8_t(top + 0.5);
    }
  return tops;
}();

// Four bars on the intro's sine path, across the width.
void DrawBarsStill(Screen& screen, const Palette& palette) {
  for (int column = 0; column < kColumns; ++column) {
    std::array<uint8_t, kStillHalfRows> pixels{};
    for (int bar = 1; bar <= 4; ++bar) {
      const int y = kStillTops[bar - 1][column];
      const auto [edge, middle] = palette.bars[bar - 1];
      pixels[y] = edge;
      pixels[y + 1] = middle;
      pixels[y + 2] = edge;
    }
    for (int row = 0; row < kStillRows; ++row)
      screen.SetPixels(row, column, pixels[2 * row], pixels[2 * row + 1], true);
  }
}

void DrawFootRule(Screen& screen, const Palette& palette) {
  for (int column = 0; column < kColumns; ++column)
    screen.SetPixels(kFootRow, column, palette.bars[0].first, palette.bars[0].second, true);
}

// The name's lines for each style: one line, two lines split at a space, or none that fit.
std::vector<std::string> BigNameLines(const std::string& name, int lines) {
  constexpr int kRoom = kColumns - 4;
  if (lines == 1)
    return BigTextWidth(name) <= kRoom ? std::vector{name} : std::vector<std::string>{};
  std::vector<std::string> best;
  int widest = kColumns;
  for (std::size_t space = name.find(' '); space != std::string::npos;
       space = name.find(' ', space + 1)) {
    const std::string first = name.substr(0, space), second = name.substr(space + 1);
    const int wider = std::max(BigTextWidth(first), BigTextWidth(second));
    if (wider <= kRoom && wider < widest) {
      widest = wider;
      best = {first, second};
    }
  }
  return best;
}

// The rows the details take: a value too long for its column goes on under its label.
std::vector<std::pair<std::string, std::string>> DetailRows(const BoardCard& card) {
  std::vector<std::pair<std::string, std::string>> rows;
  for (const auto& [label, value] : card.details) {
    const std::vector<std::string> lines = WrapWords(value, kDetailsEnd - kValueColumn + 1);
    for (std::size_t i = 0; i < lines.size(); ++i) rows.push_back({i == 0 ? label : "", lines[i]});
  }
  return rows;
}

void DrawBox(Screen& screen, int top, int bottom, uint8_t colour) {
  for (int column = kBoxColumn + 1; column < kBoxEnd; ++column) {
    screen.at(top, column) = {cp437::kHorizontal, colour};
    screen.at(bottom, column) = {cp437::kHorizontal, colour};
  }
  for (int row = top + 1; row < bottom; ++row) {
    screen.at(row, kBoxColumn) = {cp437::kVertical, colour};
    screen.at(row, kBoxEnd) = {cp437::kVertical, colour};
  }
  screen.at(top, kBoxColumn) = {cp437::kTopLeft, colour};
  screen.at(top, kBoxEnd) = {cp437::kTopRight, colour};
  screen.at(bottom, kBoxColumn) = {cp437::kBottomLeft, colour};
  screen.at(bottom, kBoxEnd) = {cp437::kBottomRight, colour};
}

int Centred(int width) {
  return (kColumns - width) / 2;
}

}  // namespace

std::vector<std::string> WrapWords(const std::string& text, std::size_t width) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t start = text.find_first_not_of(' '); start != std::string::npos;) {
    const std::size_t end = std::min(text.find(' ', start), text.size());
    std::string word = text.substr(start, end - start);
    start = text.find_first_not_of(' ', end);
    while (word.size() > width) {
      if (!line.empty()) lines.push_back(line);
      line.clear();
      lines.push_back(word.substr(0, width));
      word.erase(0, width);
    }
    if (word.empty()) continue;
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

LogonScreen LayOutLogonScreen(const BoardCard& card) {
  const Palette palette = PaletteOf(card);
  const auto details = DetailRows(card);
  const std::vector<std::string> text = WrapWords(card.text, kBoxEnd - kBoxColumn - 3);
  // Rows under the name: the details, or the box with the text and a border above and below.
  const int content_rows = std::max(int(details.size()), text.empty() ? 0 : int(text.size()) + 2);

  LogonScreen logon;
  std::vector<std::string> name_lines;
  for (NameStyle style : {NameStyle::kBigOneLine, NameStyle::kBigTwoLines}) {
    const int lines = style == NameStyle::kBigOneLine ? 1 : 2;
    const int name_end = kStillRows + 1 + lines * kBigLetterRows;  // a blank row above
    if (kLastContentRow - name_end < content_rows) continue;       // a blank row below
    name_lines = BigNameLines(card.name, lines);
    if (!name_lines.empty()) {
      logon.name_style = style;
      break;
    }
  }

  Screen& screen = logon.screen;
  DrawBarsStill(screen, palette);
  int row = kStillRows + 1;
  if (name_lines.empty()) {
    const std::string name = card.name.substr(0, kColumns - 4);
    screen.Write(row, Centred(int(name.size())), name, kWhite);
    for (int column = Centred(int(name.size()));
         column < Centred(int(name.size())) + int(name.size()); ++column)
      screen.at(row + 1, column) = {cp437::kHorizontal, palette.frame};
    row += 3;
  } else {
    // Bright forms of the bars' colours, from the name's top to its foot.
    const std::array<uint8_t, kBigLetterRows> shades = {kWhite, palette.accent, palette.accent,
                                                        uint8_t(palette.bars[1].first | 8)};
    for (const std::string& line : name_lines) {
      DrawBigText(screen, row, Centred(BigTextWidth(line)), line, shades);
      row += kBigLetterRows;
    }
    row += 1;
  }

  const int room = kLastContentRow - row + 1;
  for (int i = 0; i < int(details.size()) && i < room; ++i) {
    screen.Write(row + i, kDetailsColumn, details[i].first, palette.accent);
    screen.Write(row + i, kValueColumn, details[i].second, kWhite);
  }
  if (!text.empty()) {
    const int shown = std::min(int(text.size()), room - 2);
    DrawBox(screen, row, row + shown + 1, palette.frame);
    for (int i = 0; i < shown; ++i)
      screen.Write(row + 1 + i, kBoxColumn + 2, text[i], card.text_colour);
  }
  DrawFootRule(screen, palette);
  return logon;
}

}  // namespace ansi_screens
