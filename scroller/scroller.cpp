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

int16_t Code;  // loop counter of LoadGlyphs
int16_t Row;   // glyph or band row of the loops below
}  // namespace

void LoadGlyphs() {
  for (Code = 0; Code <= 127; ++Code)
    for (Row = 0; Row < 8; ++Row)
      GlyphTable[Code][Row] = vga::ReadRomByte(uint16_t(vga::RomFontOffset + 8 * Code + Row));
}

void ShiftScrollBand() {
  for (Row = ScrollBandTop; Row < ScrollBandTop + BandHeight; ++Row)
    vga::MoveFrameLeft(uint16_t(Row * vga::ScreenWidth), RightEdge);
}

void DrawScrollColumn(const int16_t& position) {
  const uint8_t character = ScrollText[(position - 1) / 8 + 1];
  const auto mask = uint8_t(0x80 >> ((position - 1) % 8));
  for (Row = 0; Row < BandHeight; ++Row) {
    const uint8_t pixel = (GlyphTable[character][Row] & mask) != 0 ? TextColor : 0;
    vga::StoreFrameByte(uint16_t((ScrollBandTop + Row) * vga::ScreenWidth + RightEdge), pixel);
  }
}

void AdvanceScrollPos() {
  if (++ScrollPos > 8 * ScrollText[0]) ScrollPos = 1;
}
