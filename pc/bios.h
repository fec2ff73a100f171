// The ROM BIOS: video and keyboard services, and the type-ahead buffer that the keyboard
// interrupt fills.
//
//   int 10h  AH=00h  set video mode AL (03h or 13h; bit 7 is ignored: memory is always
//                    cleared), the cursor to the top left
//            AH=0Eh  teletype output of AL at the cursor; in mode 13h drawn in colour BL;
//                    handles carriage return, line feed, backspace and bell
//   int 16h  AH=00h  take a key: AL = character, AH = scan code; waits while the buffer is empty
//            AH=01h  is a key waiting: ZF clear and AX = the oldest entry (not removed), or ZF set
//   int 1Bh          the BIOS's own Ctrl-Break routine: does nothing
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "pc/clock.h"
#include "pc/keyboard_buffer.h"
#include "pc/memory.h"
#include "pc/registers.h"
#include "pc/vga_card.h"

namespace pc {

class Bios {
 public:
  // `idle` lets machine time pass while the BIOS waits for a key, during which a key may
  // come; false when none can ever come.
  Bios(Memory& memory, VgaCard& vga, Clock& clock, std::function<bool(Nanoseconds)> idle)
      : memory_(memory), vga_(vga), clock_(clock), idle_(std::move(idle)) {}

  void ServeVideo(Registers& regs);
  void ServeKeyboard(Registers& regs);
  void ServeCtrlBreak(Registers&) {}

  KeyboardBuffer& keyboard() { return keyboard_; }
  const KeyboardBuffer& keyboard() const { return keyboard_; }

  // What the teletype has written, in order: its first kTeletypeKept characters, so that a
  // program that writes for ever cannot fill the host's memory; and how many came after them.
  static constexpr size_t kTeletypeKept = 65'536;
  const std::string& teletype() const { return teletype_; }
  uint64_t teletype_left_out() const { return teletype_left_out_; }

 private:
  void SetVideoMode(uint8_t mode);
  void WriteTeletype(uint8_t character, uint8_t color);
  void DrawCharacter(uint8_t character, uint8_t color);
  void ScrollTextUp();
  KeyEntry WaitForKey();

  Memory& memory_;
  VgaCard& vga_;
  Clock& clock_;
  std::function<bool(Nanoseconds)> idle_;
  KeyboardBuffer keyboard_;
  std::string teletype_;
  uint64_t teletype_left_out_ = 0;
  int cursor_column_ = 0;
  int cursor_row_ = 0;
};

}  // namespace pc
