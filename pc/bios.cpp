#include "pc/bios.h"

#include <cstring>

#include "pc/fault.h"

namespace pc {

namespace {
constexpr int kWidth = VgaCard::kGraphicsWidth;
constexpr int kTextColumns = 80;
constexpr int kCellHeight = 8;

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
  if (!VgaCard::SupportsMode(number))
    throw RunFault("the program set video mode " + Hex(number, 2) +
                   ", which this PC does not have");
  vga_.SetMode(number, clock_.Now());
  cursor_column_ = cursor_row_ = 0;
}

void Bios::WriteTeletype(uint8_t character, uint8_t color) {
  teletype_.push_back(char(character));
  switch (character) {
    case '\r':
      cursor_column_ = 0;
      return;
    case '\n':
      if (++cursor_row_ == VgaCard::kTextRows) {
        ScrollTextUp();
        cursor_row_ = VgaCard::kTextRows - 1;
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
  if (++cursor_column_ == vga_.text_columns()) {
    cursor_column_ = 0;
    WriteTeletype('\n', color);
    teletype_.pop_back();
  }
}

void Bios::DrawCharacter(uint8_t character, uint8_t color) {
  if (vga_.mode() != 0x13) {
    memory_.at(Linear(Memory::kTextSegment,
                      uint16_t((cursor_row_ * kTextColumns + cursor_column_) * 2))) = character;
    return;
  }
  const uint8_t* glyph = memory_.font() + (character & 0x7F) * 8;
  for (int row = 0; row < kCellHeight; ++row) {
    uint8_t* pixels =
        memory_.frame() + (cursor_row_ * kCellHeight + row) * kWidth + cursor_column_ * 8;
    for (int column = 0; column < 8; ++column)
      pixels[column] = (glyph[row] & (0x80 >> column)) ? color : 0;
  }
}

void Bios::ScrollTextUp() {
  if (vga_.mode() == 0x13) {
    constexpr int kKeptRows = VgaCard::kGraphicsHeight - kCellHeight;
    std::memmove(memory_.frame(), memory_.frame() + kCellHeight * kWidth, kKeptRows * kWidth);
    std::memset(memory_.frame() + kKeptRows * kWidth, 0, kCellHeight * kWidth);
    return;
  }
  constexpr int kRowBytes = kTextColumns * 2;
  constexpr int kLastRow = VgaCard::kTextRows - 1;
  uint8_t* text = memory_.text();
  std::memmove(text, text + kRowBytes, kLastRow * kRowBytes);
  for (int column = 0; column < kTextColumns; ++column)
    memory_.SetWord(Linear(Memory::kTextSegment, uint16_t((kLastRow * kTextColumns + column) * 2)),
                    0x0720);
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
  while (keyboard_.empty()) {
    if (!key_wait_ || !key_wait_())
      throw RunFault("the program waits for a key that can never come");
    if (keyboard_.empty()) idle_(kKeyWaitStep);
  }
  return *keyboard_.Pop();
}

}  // namespace pc
