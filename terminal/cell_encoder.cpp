/*
 * Encode turns a picture of half-block cells into escape sequences that bring a terminal from what
 * shown_ records to the new picture. Each cell's colours become palette numbers in ShownOf,
 * DrawnOf picks the glyph and colours that cost fewest colour bytes, and Write appends them. The
 * choice of bytes leans on shown_, set_ and the cursor fields, which are updated as text is
 * appended, so the output must reach the terminal complete and in order. ForgetCursorAndColors
 * drops the cursor and colours but keeps shown_.
 */
#include "terminal/cell_encoder.h"

#include <charconv>
#include <string_view>
#include <vector>

#include "pc/cp437.h"

namespace terminal {

namespace {

constexpr uint8_t kSpace = 0x20;
using pc::cp437::kFullBlock, pc::cp437::kLowerHalf, pc::cp437::kUpperHalf;

// Unchanged cells between two changed ones that are written again rather than skipped by a
// cursor move, when that is no longer.
constexpr int kLongestGapRewritten = 4;

void AppendGlyph(uint8_t glyph, Charset charset, std::string& out) {
  if (charset == Charset::kCp437 || glyph == kSpace) {
    out += char(glyph);
    return;
  }
  // The three block glyphs share the UTF-8 lead E2 96 and differ in the last byte; whatever is
  // neither half is sent as the full block.
  const char last = glyph == kUpperHalf ? '\x80' : glyph == kLowerHalf ? '\x84' : '\x88';
  out += "\xE2\x96";
  out += last;
}

}  // namespace

BrightForeground BrightForegroundFor(Charset charset) {
  return charset == Charset::kCp437 ? BrightForeground::kBold : BrightForeground::kAixterm;
}

// Filling last_nearest_ here makes Nearest's shortcut right from its first call. It reads
// last_rgb_, which must therefore be declared before it.
CellEncoder::CellEncoder(Style style, int first_row, int last_row)
    : style_(style),
      first_row_(first_row),
      last_row_(last_row),
      last_nearest_(NearestColor(last_rgb_, style.colors)) {}

void CellEncoder::ForgetCursorAndColors() {
  cursor_row_ = cursor_column_ = -1;
  set_ = {};
}

int CellEncoder::Nearest(uint32_t rgb) {
  // Cells side by side are mostly of one colour.
  if (rgb == last_rgb_) return last_nearest_;
  // One lookup both finds the colour and makes room for it, so the palette search runs once for
  // each distinct colour.
  const auto [at, added] = nearest_.try_emplace(rgb, 0);
  if (added) at->second = NearestColor(rgb, style_.colors);
  last_rgb_ = rgb;
  last_nearest_ = at->second;
  return at->second;
}

bool CellEncoder::CanBeBackground(int color) const {
  return style_.colors == ColorCount::k256 || color < 8;
}

CellEncoder::Shown CellEncoder::ShownOf(const HalfBlocks& cell) {
  const int top = Nearest(cell.top);
  int bottom = Nearest(cell.bottom);
  // Both bright and different: the lower half in its dark form.
  if (top != bottom && !CanBeBackground(top) && !CanBeBackground(bottom)) bottom -= 8;
  return {int16_t(top), int16_t(bottom)};
}

// Appends at most one sequence, and none when the colours already fit. A colour of -1 in `cell`
// means the glyph does not show it, so it is left as it is. `set` is a parameter so that DrawnOf
// can measure on a copy.
void CellEncoder::AppendColorChange(const Drawn& cell, Set& set, std::string& out) const {
  const size_t start = out.size();
  const auto add = [&](std::string_view prefix, int number) {
    out += out.size() == start ? "\x1b[" : ";";
    out += prefix;
    char digits[3];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
  };
  const bool k256 = style_.colors == ColorCount::k256;
  const bool bold = !k256 && style_.bright == BrightForeground::kBold;
  int background = cell.background;
  if (cell.foreground >= 0 && bold) {
    const bool bright = cell.foreground >= 8;
    // From bold 12 on 1, a cell with foreground 2 and no background gives 0;32;41.
    if (!bright && set.bold != 0) {
      // Only a reset turns bold off; it takes the background too, so that goes again.
      add("", 0);
      if (background < 0) background = set.background;
      set = {-1, -1, 0};
    } else if (bright && set.bold != 1) {
      add("", 1);
      set.bold = 1;
      if (set.foreground >= 0) set.foreground |= 8;  // bold brightens the colour set
    }
  }
  // Going from 4 to 12 by bold needs just the 1, as the foreground was already raised to 12 above.
  // Otherwise 12 is sent as 34 under bold and as 94 without it.
  if (cell.foreground >= 0 && cell.foreground != set.foreground) {
    const int color = cell.foreground;
    if (k256)
      add("38;5;", color);
    else
      add("", color < 8 || bold ? 30 + color % 8 : 90 + color - 8);
    set.foreground = color;
  }
  if (background >= 0 && background != set.background) {
    if (k256)
      add("48;5;", background);
    else
      add("", 40 + background);
    set.background = background;
  }
  if (out.size() != start) out += 'm';
}

CellEncoder::Drawn CellEncoder::DrawnOf(const Shown& cell) {
  Drawn ways[2];
  int count = 0;
  if (cell.top == cell.bottom) {
    if (CanBeBackground(cell.top)) ways[count++] = {kSpace, -1, cell.top};
    ways[count++] = {kFullBlock, cell.top, -1};
  } else {
    if (CanBeBackground(cell.bottom)) ways[count++] = {kUpperHalf, cell.top, cell.bottom};
    if (CanBeBackground(cell.top)) ways[count++] = {kLowerHalf, cell.bottom, cell.top};
  }
  const auto bytes = [this](const Drawn& way) {
    Set set = set_;
    scratch_.clear();
    AppendColorChange(way, set, scratch_);
    return scratch_.size();
  };
  if (count == 1) return ways[0];
  const size_t first = bytes(ways[0]);
  // Ties keep the first way, and a first way that costs nothing needs no rival. With 4 on 2 in
  // force, top 2 and bottom 4 would take 8 bytes as an upper half (32;44) but none as a lower
  // half.
  return first > 0 && bytes(ways[1]) < first ? ways[1] : ways[0];
}

void CellEncoder::MoveTo(int row, int column, std::string& out) {
  if (row == cursor_row_ && column == cursor_column_) return;
  if (row == cursor_row_ && cursor_column_ >= 0 && column > cursor_column_) {
    const int ahead = column - cursor_column_;
    // Sequences count rows and columns from 1, and a missing column means the first: row 4, column
    // 0 is sent as 5H.
    out += ahead == 1 ? "\x1b[C" : "\x1b[" + std::to_string(ahead) + "C";
  } else if (column == 0) {
    out += "\x1b[" + std::to_string(row + 1) + "H";
  } else {
    out += "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
  }
  cursor_row_ = row;
  cursor_column_ = column;
}

void CellEncoder::Write(const Shown& shown, std::string& out) {
  const Drawn cell = DrawnOf(shown);
  AppendColorChange(cell, set_, out);
  AppendGlyph(cell.glyph, style_.charset, out);
  // Without wrapping, the last column keeps the cursor; whether it stays on the cell or past
  // it differs between terminals, so it is not known.
  if (cursor_column_ >= 0 && cursor_column_ < kColumns - 1)
    ++cursor_column_;
  else
    cursor_row_ = cursor_column_ = -1;
}

int CellEncoder::WriteRun(const std::vector<Shown>& cells, int column, std::string& out) {
  const Shown& cell = cells[size_t(column)];
  // Asked before Write, which changes the set_ that DrawnOf chooses by.
  const uint8_t glyph = DrawnOf(cell).glyph;
  Write(cell, out);
  if (!style_.repeat) return 1;
  int like = 0;
  while (column + 1 + like < kColumns && cells[size_t(column + 1 + like)] == cell) ++like;
  const std::string repeat = "\x1b[" + std::to_string(like) + "b";
  const size_t glyph_bytes = style_.charset == Charset::kUtf8 && glyph != kSpace ? 3 : 1;
  // A repeat must be shorter than the glyphs it replaces: for three more cells its 4 bytes beat 9
  // of UTF-8 blocks, but not 3 spaces.
  if (like == 0 || repeat.size() >= size_t(like) * glyph_bytes) return 1;
  out += repeat;
  cursor_column_ = column + 1 + like;
  if (cursor_column_ >= kColumns) cursor_row_ = cursor_column_ = -1;
  return 1 + like;
}

void CellEncoder::Encode(const CellPicture& cells, std::string& out) {
  std::vector<Shown> row_cells(kColumns);
  for (int row = first_row_; row <= last_row_; ++row) {
    for (int column = 0; column < kColumns; ++column)
      row_cells[size_t(column)] = ShownOf(CellAt(cells, row, column));
    Shown* shown = &shown_[size_t(row) * kColumns];
    int column = 0;
    while (column < kColumns) {
      if (row_cells[size_t(column)] == shown[column]) {
        ++column;
        continue;
      }
      // A short gap of unchanged cells since the last one written is written again when
      // that takes no more bytes than the move over it.
      const int gap = cursor_row_ == row && cursor_column_ >= 0 ? column - cursor_column_ : -1;
      // Beyond four cells rewriting cannot win: five take at least 5 bytes, while the move over
      // them takes 4.
      if (gap > 0 && gap <= kLongestGapRewritten) {
        std::string rewritten;
        const Set set = set_;
        const int cursor = cursor_column_;
        for (int c = cursor; c < column; ++c) Write(shown[c], rewritten);
        std::string moved;
        // The trial writes moved the cursor and perhaps the colours; both go back before the move
        // is measured from the same start.
        set_ = set;
        cursor_row_ = row, cursor_column_ = cursor;
        MoveTo(row, column, moved);
        if (rewritten.size() <= moved.size()) {
          set_ = set;
          cursor_row_ = row, cursor_column_ = cursor;
          for (int c = cursor; c < column; ++c) Write(shown[c], out);
        } else {
          out += moved;
        }
      }
      // Adds nothing when the gap was just crossed, since the cursor is already here.
      MoveTo(row, column, out);
      const int written = WriteRun(row_cells, column, out);
      // A run may cover cells that had not changed, so the whole of it is recorded.
      for (int c = column; c < column + written; ++c) shown[c] = row_cells[size_t(c)];
      column += written;
    }
  }
}

}  // namespace terminal
