#include "scroller/scroller.h"

#include "util/project_identity.h"
#include "vga/vga.h"

uint8_t GlyphTable[256][8];
int16_t ScrollPos;

#define SCROLL_MESSAGE                                   \
  "........ " INTRO_BOARD_NAME                           \
  "  - "                                                 \
  "555.555.0142"                                         \
  " - Sys: Night Keeper  * KoBaLT Distro * 2400-28800 *" \
  " It's all good * Adult Files *."                      \
  "                     "

// The length byte, then the text, in room for the longest: a maker may put another text here
// before the run. In a section of its own, which the DOS program's image keeps last.
[[gnu::section(".scroll_text")]] uint8_t ScrollText[ScrollTextRoom] = "\x93" SCROLL_MESSAGE;
static_assert(
    sizeof(SCROLL_MESSAGE) - 1 == 0x93,
    "the length byte is the message's: 147 characters, a period of 1176 frames (a board's "
    "name of another length needs another length byte)");

namespace {
constexpr uint16_t RightEdge = 319;
constexpr int16_t BandHeight = 8;
// The ROM font's 128 glyphs, 8 row bytes each, one after another.
constexpr uint16_t RomFontSize = 128 * 8;
}  // namespace

void LoadGlyphs() {
  // Glyph c's row k is ROM byte 8 c + k: the table's first half is the font, byte for byte.
  uint8_t* const glyph_bytes = &GlyphTable[0][0];
  for (uint16_t i = 0; i < RomFontSize; ++i)
    glyph_bytes[i] = vga::ReadRomByte(uint16_t(vga::RomFontOffset + i));
}

void ShiftScrollBand() {
  for (int16_t row = ScrollBandTop; row < ScrollBandTop + BandHeight; ++row)
    vga::MoveFrameLeft(uint16_t(row * vga::ScreenWidth), RightEdge);
}

void DrawScrollColumn(const int16_t& position) {
  // Never negative: positions start at 1.
  const auto column = uint16_t(position - 1);
  const uint8_t character = ScrollText[column / 8 + 1];
  const auto mask = uint8_t(0x80 >> (column % 8));
  for (int16_t row = 0; row < BandHeight; ++row) {
    const uint8_t pixel = (GlyphTable[character][row] & mask) != 0 ? TextColor : 0;
    vga::StoreFrameByte(uint16_t((ScrollBandTop + row) * vga::ScreenWidth + RightEdge), pixel);
  }
}

void AdvanceScrollPos() {
  // Past the message's last column (8 a character), back by a whole message to its first.
  const auto columns = int16_t(8 * ScrollText[0]);
  if (++ScrollPos > columns) ScrollPos -= columns;
}
