#include "pc/bios.h"

#include <cstring>

#include "pc/fault.h"

namespace pc {

namespace {

[[noreturn]] void Unserved(uint8_t interrupt, uint8_t function) {
  throw RunFault("the program called interrupt " + Hex(interrupt, 2) + " function " +
                 Hex(function, 2) + ", which this PC does not serve");
}
}  // namespace

void Bios::ServeVideo(Registers& regs) {
  switch (regs.ah()) {
    case 0x00:
      SetVideoMode(regs.al());
      break;
    case 0x0E:
      WriteTeletype(regs.al(), regs.bl());
      break;
    default:
      Unserved(0x10, regs.ah());
  }
}

void Bios::SetVideoMode(uint8_t mode) {
  const uint8_t number = mode & 0x7F;
  if (!VgaCard::ModeOf(number))
    throw RunFault("the program set video mode " + Hex(number, 2) +
                   ", which this PC does not have");
  vga_.SetMode(number, clock_.Now());
  cursor_column_ = cursor_row_ = 0;
}

void Bios::WriteTeletype(uint8_t character, uint8_t color) {
  if (teletype_.size() < kTeletypeKept)
    teletype_.push_back(char(character));
  else
    ++teletype_left_out_;
  switch (character) {
    case '\r':
      cursor_column_ = 0;
      return;
    case '\n':
      if (++cursor_row_ == vga_.mode().rows) {
        ScrollTextUp();
        cursor_row_ = vga_.mode().rows - 1;
      }
      return;
    case '\b':
      if (cursor_column_ > 0) --cursor_column_;
      return;
    case '\a':
      return;
    default:
      break;
  }
  DrawCharacter(character, color);
  if (++cursor_column_ == vga_.mode().columns) {
    cursor_column_ = 0;
    WriteTeletype('\n', color);
    if (teletype_left_out_ > 0)  // the line feed that the line's end makes is not written
      --teletype_left_out_;
    else
      teletype_.pop_back();
  }
}

void Bios::DrawCharacter(uint8_t character, uint8_t color) {
  const VideoMode& mode = vga_.mode();
  if (!mode.graphics) {
    memory_.at(Linear(mode.segment, uint16_t((cursor_row_ * mode.columns + cursor_column_) * 2))) =
        character;
    return;
  }
  const uint8_t* glyph = memory_.font() + (character & 0x7F) * kCellSize;
  for (int row = 0; row < kCellSize; ++row) {
    uint8_t* pixels = &memory_.at(Linear(mode.segment, 0)) +
                      (cursor_row_ * kCellSize + row) * mode.width + cursor_column_ * kCellSize;
    for (int column = 0; column < kCellSize; ++column)
      pixels[column] = (glyph[row] & (0x80 >> column)) ? color : 0;
  }
}

void Bios::ScrollTextUp() {
  const VideoMode& mode = vga_.mode();
  uint8_t* memory = &memory_.at(Linear(mode.segment, 0));
  if (mode.graphics) {
    const int kept = (mode.height - kCellSize) * mode.width;
    std::memmove(memory, memory + kCellSize * mode.width, size_t(kept));
    std::memset(memory + kept, 0, size_t(kCellSize * mode.width));
    return;
  }
  const int row_bytes = mode.columns * 2;
  const int last_row = mode.rows - 1;
  std::memmove(memory, memory + row_bytes, size_t(last_row * row_bytes));
  for (int column = 0; column < mode.columns; ++column)
    memory_.SetWord(Linear(mode.segment, uint16_t((last_row * mode.columns + column) * 2)),
                    kBlankCell);
}

void Bios::ServeKeyboard(Registers& regs) {
  switch (regs.ah()) {
    case 0x00:
      regs.ax = WaitForKey().word();
      break;
    case 0x01: {
      const auto entry = keyboard_.Peek();
      regs.zero_flag = !entry;
      if (entry) regs.ax = entry->word();
      break;
    }
    default:
      Unserved(0x16, regs.ah());
  }
}

KeyEntry Bios::WaitForKey() {
  while (keyboard_.empty())
    if (!idle_(kKeyWaitStep)) throw RunFault("the program waits for a key that can never come");
  return *keyboard_.Pop();
}

}  // namespace pc
