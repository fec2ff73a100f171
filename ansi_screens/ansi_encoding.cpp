#include "ansi_screens/ansi_encoding.h"

namespace ansi_screens {

namespace {

constexpr char kEscape = '\x1b';
// ANSI's colour numbers (SGR 30 + n) of VGA's colours 0..7.
constexpr int kAnsiOfVga[8] = {0, 4, 2, 6, 1, 5, 3, 7};

std::string Csi(const std::string& parameters, char final_byte) {
  return std::string(1, kEscape) + "[" + parameters + final_byte;
}

// The SGR that turns `now` into `wanted`, with as few parameters as the change needs; bold is
// the bright foreground, and only a reset turns it off.
std::string SetColours(Colours& now, const Cell& wanted) {
  std::string parameters;
  const auto add = [&](int number) {
    parameters += (parameters.empty() ? "" : ";") + std::to_string(number);
  };
  Colours from = now;
  if (IsBright(from.foreground) && !IsBright(wanted.foreground)) {
    add(0);
    from = {};
  }
  if (IsBright(wanted.foreground) && !IsBright(from.foreground)) add(1);
  if ((wanted.foreground & 7) != (from.foreground & 7)) add(30 + kAnsiOfVga[wanted.foreground & 7]);
  if (wanted.background != from.background) add(40 + kAnsiOfVga[wanted.background & 7]);
  now = {wanted.foreground, wanted.background};
  return parameters.empty() ? "" : Csi(parameters, 'm');
}

bool IsBlank(const Cell& cell) {
  return cell.character == ' ' && cell.background == kBlack;
}

std::string MoveTo(int row, int column) {
  return Csi(column == 0 ? std::to_string(row + 1)
                         : std::to_string(row + 1) + ";" + std::to_string(column + 1),
             'H');
}

// A blank cell keeps the colours set, a cell that draws needs its own.
std::string Draw(const Cell& cell, Colours& colours) {
  std::string bytes;
  if (cell.character == ' ') {
    if (cell.background != colours.background)
      bytes = SetColours(colours, {' ', colours.foreground, cell.background});
  } else {
    bytes = SetColours(colours, cell);
  }
  return bytes + char(cell.character);
}

// The cells of `row` for which `wanted` holds, written run by run; a gap of fewer than four
// cells is drawn over (as `after` has it), a longer one skipped by a cursor move.
template <class Wanted>
std::string EncodeRow(const Screen& after, int row, Colours& colours, Wanted wanted) {
  std::string bytes;
  const int last = row == kRows - 1 ? kColumns - 1 : kColumns;
  int cursor = -1;  // the column the cursor stands at in this row, when known
  for (int column = 0; column < last; ++column) {
    if (!wanted(column)) continue;
    if (cursor < 0) {
      bytes += MoveTo(row, column);
    } else if (column - cursor >= 4) {
      bytes += Csi(std::to_string(column - cursor), 'C');
    } else {
      for (; cursor < column; ++cursor) bytes += Draw(after.at(row, cursor), colours);
    }
    bytes += Draw(after.at(row, column), colours);
    cursor = column + 1;
  }
  return bytes;
}

}  // namespace

std::string EncodeScreen(const Screen& screen) {
  std::string bytes = Csi("0", 'm') + Csi("2", 'J') + Csi("", 'H');
  Colours colours;
  for (int row = 0; row < kRows; ++row)
    bytes += EncodeRow(screen, row, colours,
                       [&](int column) { return !IsBlank(screen.at(row, column)); });
  return bytes + Csi("0", 'm') + MoveTo(kRows - 1, 0);
}

std::string EncodeChanges(const Screen& before, const Screen& after, Colours& colours) {
  std::string bytes;
  for (int row = 0; row < kRows; ++row)
    bytes += EncodeRow(after, row, colours,
                       [&](int column) { return before.at(row, column) != after.at(row, column); });
  return bytes;
}

std::string PlainText(const Screen& screen) {
  std::string text, blank_rows;
  for (int row = 0; row < kRows; ++row) {
    std::string line;
    bool words = false;
    for (int column = 0; column < kColumns; ++column) {
      const Cell& cell = screen.at(row, column);
      line += cell.decoration ? ' ' : char(cell.character);
      words = words || !cell.decoration;
    }
    if (!words) continue;
    line.erase(line.find_last_not_of(' ') + 1);
    if (line.empty()) {
      blank_rows += "\r\n";
      continue;
    }
    text += (text.empty() ? "" : blank_rows) + line + "\r\n";
    blank_rows.clear();
  }
  return text;
}

}  // namespace ansi_screens
