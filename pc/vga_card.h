// The VGA card: video mode, DAC, CRT status and scan-out.
//
// Registers (the machine decodes their port numbers):
//   DAC read index, DAC write index, DAC data  the DAC (dac.h)
//   Input Status 1  read: derived from the clock, never stored; writes are ignored
//         bit 3  vertical retrace in progress (lines 412 and 413 of the 449)
//         bit 0  display disabled: horizontal or vertical blanking
// Modes (set through the BIOS; kModes below): 13h, 320 x 200 with one byte a pixel at A000h;
// 03h, 80 x 25 text at B800h, shown with the 8 x 8 font as 640 x 200. A mode set clears the
// mode's memory and loads the default palette.
//
// Scan-out: while a host is attached (host.h), each pixel row is composed into the host's
// buffer from memory and the DAC as they stand when the beam reaches it, noting the rows that
// differ from what the buffer held. When the last row is done the frame waits, finished, until
// the machine has handed it to the host (NextFrame). Row y of frame k starts at
// k * kFrameTime + 2 * y * kLineTime.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "pc/dac.h"
#include "pc/host.h"
#include "pc/memory.h"
#include "pc/picture.h"
#include "pc/timing.h"

namespace pc {

enum class VgaRegister { kDacReadIndex, kDacWriteIndex, kDacData, kInputStatus };

// What a video mode is: its picture, its memory and its character cells.
struct VideoMode {
  uint8_t number;
  bool graphics;      // one byte a pixel; else character and attribute bytes
  int width, height;  // the picture scanned out, in pixels
  uint16_t segment;   // where its memory starts
  int columns, rows;  // character cells of the teletype
};
inline constexpr int kCellSize = 8;             // a character cell of the ROM font, in pixels
inline constexpr uint16_t kBlankCell = 0x0720;  // a space, light grey on black
inline constexpr VideoMode kModes[] = {
    {0x13, true, 320, 200, Memory::kFrameSegment, 40, 25},
    {0x03, false, 80 * kCellSize, 25 * kCellSize, Memory::kTextSegment, 80, 25},
};
inline constexpr const VideoMode& kGraphicsMode = kModes[0];

class VgaCard {
 public:
  static constexpr uint8_t kRetraceBit = 0x08;
  static constexpr uint8_t kDisplayDisabledBit = 0x01;

  explicit VgaCard(Memory& memory) : memory_(memory) {}

  // Register access at time `now`. The beam is brought up to `now` before anything changes.
  void Write(VgaRegister reg, uint8_t value, Nanoseconds now);
  uint8_t Read(VgaRegister reg, Nanoseconds now);

  // The mode of that number, or none.
  static const VideoMode* ModeOf(uint8_t number);
  void SetMode(uint8_t number, Nanoseconds now);
  const VideoMode& mode() const { return *mode_; }

  Dac& dac() { return dac_; }
  const Dac& dac() const { return dac_; }

  static uint8_t InputStatus(Nanoseconds now);

  // Scan-out into `host`'s buffer (none: no scan-out), from the next whole frame on.
  void Attach(Host* host, Nanoseconds now);
  // Composes every row the beam has reached by `now`, up to the end of a frame; true when a
  // frame is finished and waits for NextFrame.
  bool CatchUp(Nanoseconds now) { return host_ && next_row_time_ <= now && ComposeRowsUntil(now); }
  // Scans the rest of the current frame at once, as it would look if nothing changed any
  // more; true when that finished it.
  bool FinishFrame();
  // The frame finished, as the host sees it; then the beam goes on to the next.
  ScannedFrame finished_frame() const;
  void NextFrame();

  // The whole picture from memory and the DAC as they stand now, as 0xRRGGBB.
  pc::Picture Picture() const;

 private:
  bool ComposeRowsUntil(Nanoseconds now);
  void StartComposing();
  // Composes row `y` into `out` with the colours of `palette`; whether that changed what
  // `out` held. `filled`, where given, is what is known of `out` from before: the colour
  // of a row of one colour, or none; it is kept up to date.
  bool ComposeRow(int y, uint32_t* __restrict out, const uint32_t* __restrict palette,
                  std::optional<uint32_t>* filled = nullptr) const;
  // Composes row `y` into the host's buffer, noting whether it changed.
  void ScanRow(int y);
  void StartFrameAt(int64_t frame_number);

  Memory& memory_;
  Dac dac_;
  const VideoMode* mode_ = &kModes[1];

  Host* host_ = nullptr;
  uint32_t* buffer_ = nullptr;
  int buffer_width_ = 0;
  bool all_rows_changed_ = true;
  std::vector<int> changed_rows_;
  // For each row of the buffer, the one colour it holds where it was filled with one: most
  // rows of a screen of raster bars are, and seeing that one still holds its colour then
  // costs no read of the row's pixels.
  std::vector<std::optional<uint32_t>> row_filled_with_;
  int64_t frame_number_ = 0;
  int next_row_ = 0;
  Nanoseconds next_row_time_ = 0;
  bool finished_ = false;
};

}  // namespace pc
