// The intro's only door to the hardware.
//
// Every service the intro uses on a VGA PC is declared here; each target has one back end:
// vga/dos/ reaches the real ports, memory and interrupts from 16-bit real mode, and
// vga/emulated/ forwards each call to the emulated PC. The intro includes nothing else that
// touches hardware, so the same intro sources build for both.
#pragma once

#include <stdint.h>

namespace vga {

// The VGA's ports, as the intro uses them: the DAC's write index and data, and Input Status 1,
// whose bit 3 is set during the vertical retrace.
constexpr uint16_t DacWriteIndexPort = 0x3C8;
constexpr uint16_t DacDataPort = 0x3C9;
constexpr uint16_t InputStatusPort = 0x3DA;
constexpr uint8_t VerticalRetrace = 0x08;

// Mode 13h: one byte a pixel, 320 a row, row 0 at offset 0.
constexpr uint16_t ScreenWidth = 320;

// I/O ports: one byte out, one byte in.
void OutByte(uint16_t port, uint8_t value);
uint8_t InByte(uint16_t port);

// Frame memory, segment A000h.
void StoreFrameByte(uint16_t offset, uint8_t value);
void FillFrame(uint16_t offset, uint8_t value, uint16_t count);
// Copies the count bytes at offset + 1 to offset, one byte at a time in ascending address
// order: the overlapping move one byte towards lower offsets.
void MoveFrameLeft(uint16_t offset, uint16_t count);

// ROM, segment F000h: the BIOS 8 x 8 font, 8 bytes a character for codes 0..127, is at
// RomFontOffset.
constexpr uint16_t RomFontOffset = 0xFA6E;
uint8_t ReadRomByte(uint16_t offset);

// BIOS video service, interrupt 10h: mode set (AH = 00h) and teletype output (AH = 0Eh; in a
// graphics mode the character is drawn in the given colour).
void BiosSetVideoMode(uint8_t mode);
void BiosWriteTeletype(uint8_t character, uint8_t color);

// BIOS keyboard service, interrupt 16h. BiosKeyWaiting is function 01h (never waits);
// BiosReadKey is function 00h (waits for a key) and returns the scan code in the high byte and the
// character in the low byte.
bool BiosKeyWaiting();
uint16_t BiosReadKey();

// DOS, interrupt 21h. A vector is a far address: segment in the high word, offset in the low.
uint32_t DosGetVector(uint8_t number);
void DosSetVector(uint8_t number, uint32_t vector);
[[noreturn]] void DosExit(uint8_t exit_code);

// The far address of the Ctrl-Break hook: an interrupt routine that stores 1 into
// BreakFlag and returns at once.
uint32_t BreakHookVector();

// The sine, for the start-up tables only.
double Sine(double radians);

}  // namespace vga

// Set to 1 by the Ctrl-Break hook; owned by the intro, which tests and clears it.
extern "C" volatile uint8_t BreakFlag;
