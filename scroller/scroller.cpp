#include "scroller/scroller.h"

#include "message/intro_message.h"
#include "vga/vga.h"

uint8_t GlyphTable[256][8];
int16_t ScrollPos;

namespace {
// The length byte, then `text`, in room for the longest.
template <int N>
constexpr ScrollTextBytes WithItsLength(const char (&text)[N]) {
  static_assert(N - 1 < ScrollTextRoom, "the length byte holds the text's length");
  ScrollTextBytes room{};
  room.bytes[0] = uint8_t(N - 1);
  for (int i = 0; i < N - 1; ++i) room.bytes[i + 1] = uint8_t(text[i]);
  return room;
}
}  // namespace

// The intro's own text: a maker may put another here before the run. In a section of its own,
// which the DOS program's image keeps last.
[[gnu::section(".scroll_text")]] constinit ScrollTextBytes ScrollText =
    WithItsLength(message::kIntroMessage);

namespace {
constexpr uint16_t RightEdge = 319;
constexpr int16_t BandHeight = 8;
// Unsigned, as a message column is: its division is a 16-bit shift.
constexpr uint16_t ColumnsACharacter = message::kColumnsACharacter;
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
  const uint8_t character = ScrollText.bytes[column / ColumnsACharacter + 1];
  const auto mask = uint8_t(0x80 >> (column % ColumnsACharacter));
  for (int16_t row = 0; row < BandHeight; ++row) {
    const uint8_t pixel = (GlyphTable[character][row] & mask) != 0 ? TextColor : 0;
    vga::StoreFrameByte(uint16_t((ScrollBandTop + row) * vga::ScreenWidth + RightEdge), pixel);
  }
}

void AdvanceScrollPos() {
  // Past the message's last column, back by a whole message to its first.
  const auto columns = int16_t(ColumnsACharacter * ScrollText.bytes[0]);
  if (++ScrollPos > columns) ScrollPos -= columns;
}
