// The text scroller: one line of text moving right to left through the scroll band, one
// pixel column a frame, drawn from a copy of the ROM's 8 x 8 font.
#pragma once

#include <stdint.h>

#include "vga/vga.h"

// Palette index of lit pixels in the scroll band; the driver sets it once to TextRgb.
constexpr uint8_t TextColor = 181;
// Red, green and blue of the text (0..63 each): yellow.
VGA_MAKER_SETTING uint8_t TextRgb[3] = {63, 63, 0};
// First row of the eight-row scroll band (rows 185..192).
constexpr int16_t ScrollBandTop = 185;

// Glyphs for codes 0..255, eight row bytes each, bit 7 the leftmost pixel. Codes 128..255
// stay blank: the ROM font has no glyphs for them and the message uses none.
extern uint8_t GlyphTable[256][8];
// The message: a length byte, then the characters, numbered from 1, in room for 255.
constexpr int16_t ScrollTextRoom = 1 + 255;
struct ScrollTextBytes {
  uint8_t bytes[ScrollTextRoom];
};
extern ScrollTextBytes ScrollText;
// The message column (1 .. 8 x length) that the next DrawScrollColumn draws.
extern int16_t ScrollPos;

void LoadGlyphs();
// Moves the band's eight rows one pixel to the left in frame memory.
void ShiftScrollBand();
// Draws the band's column x = 319 for message column `position`; reads it only.
void DrawScrollColumn(const int16_t& position);
// Moves ScrollPos on by one, back to 1 after the message's last column.
void AdvanceScrollPos();
