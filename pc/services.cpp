// The BIOS and DOS functions the emulated PC serves.
//
//   int 10h  AH=00h  set video mode AL (03h or 13h; bit 7 set keeps memory as it is)
//            AH=0Eh  teletype output of AL at the cursor; in mode 13h drawn in colour BL;
//                    handles carriage return, line feed, backspace and bell
//   int 16h  AH=00h  take a key: AL = character, AH = scan code; waits while the buffer is empty
//            AH=01h  is a key waiting: ZF clear and AX = the oldest entry (not removed), or ZF set
//            AH=FFh  (ours) queue the Ctrl-Break entry; used by the ROM's Ctrl-Break stub
//   int 21h  AH=35h  get vector AL into ES:BX
//            AH=25h  set vector AL from DS:DX
//            AH=4Ch  end the program with exit code AL
#include <cstring>

#include "pc/fault.h"
#include "pc/machine.h"

namespace pc {

namespace {
[[noreturn]] void Unserved(uint8_t interrupt, uint8_t function) {
  throw RunFault("the program called interrupt " + Hex(interrupt, 2) + " function " +
                 Hex(function, 2) + ", which this PC does not serve");
}
}  // namespace

void Machine::ServeVideo(Registers& regs) {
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

void Machine::SetVideoMode(uint8_t mode) {
  const uint8_t number = mode & 0x7F;
  if (!VgaCard::SupportsMode(number))
    throw RunFault("the program set video mode " + Hex(number, 2) +
                   ", which this PC does not have");
  vga_.SetMode(number, clock_.Now());
  cursor_column_ = cursor_row_ = 0;
}

void Machine::WriteTeletype(uint8_t character, uint8_t color) {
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

void Machine::DrawCharacter(uint8_t character, uint8_t color) {
  if (vga_.mode() != 0x13) {
    memory_.at(Linear(Memory::kTextSegment, uint16_t((cursor_row_ * 80 + cursor_column_) * 2))) =
        character;
    return;
  }
  const uint8_t* glyph = memory_.font() + (character & 0x7F) * 8;
  for (int row = 0; row < 8; ++row) {
    uint8_t* pixels = memory_.frame() + (cursor_row_ * 8 + row) * 320 + cursor_column_ * 8;
    for (int column = 0; column < 8; ++column)
      pixels[column] = (glyph[row] & (0x80 >> column)) ? color : 0;
  }
}

void Machine::ScrollTextUp() {
  if (vga_.mode() == 0x13) {
    std::memmove(memory_.frame(), memory_.frame() + 8 * 320, 192 * 320);
    std::memset(memory_.frame() + 192 * 320, 0, 8 * 320);
    return;
  }
  uint8_t* text = memory_.text();
  std::memmove(text, text + 160, 24 * 160);
  for (int column = 0; column < 80; ++column)
    memory_.SetWord(Linear(Memory::kTextSegment, uint16_t((24 * 80 + column) * 2)), 0x0720);
}

void Machine::ServeKeyboard(Registers& regs) {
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
    case 0xFF:
      FinishCtrlBreak();
      break;
    default:
      Unserved(0x16, regs.ah());
  }
}

KeyEntry Machine::WaitForKey() {
  while (keyboard_.empty()) {
    if (!key_wait_ || !key_wait_())
      throw RunFault("the program waits for a key that can never come");
    if (keyboard_.empty()) Spend(kKeyWaitStep);
  }
  return *keyboard_.Pop();
}

void Machine::ServeDos(Registers& regs) {
  switch (regs.ah()) {
    case 0x35: {
      const uint32_t vector = Vector(regs.al());
      regs.es = uint16_t(vector >> 16);
      regs.bx = uint16_t(vector);
      break;
    }
    case 0x25:
      SetVector(regs.al(), uint32_t{regs.ds} << 16 | regs.dx);
      break;
    case 0x4C:
      exit_code_ = regs.al();
      break;
    default:
      Unserved(0x21, regs.ah());
  }
}

}  // namespace pc
