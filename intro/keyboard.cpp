#include "intro/intro.h"
#include "vga/vga.h"

namespace {
// The scan code of an extended key whose first code (0) has been read; 0 when none is pending.
uint8_t PendingCode;
}  // namespace

void ClearPendingKey() {
  PendingCode = 0;
}

bool KeyWaiting() {
  return PendingCode != 0 || vga::BiosKeyWaiting();
}

uint8_t ReadKey() {
  uint8_t character;
  if (PendingCode != 0) {
    character = PendingCode;
    PendingCode = 0;
  } else {
    const uint16_t key = vga::BiosReadKey();
    character = uint8_t(key);
    const auto scan_code = uint8_t(key >> 8);
    if (character == 0) {
      if (scan_code != 0)
        PendingCode = scan_code;
      else
        character = 3;  // the entry the BIOS queues after Ctrl-Break
    }
  }
  CheckBreak();
  return character;
}
