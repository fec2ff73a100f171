// The VGA card: video mode, DAC, CRT status and scan-out.
//
// Registers (the machine decodes their port numbers):
//   DAC read index, DAC write index, DAC data  the DAC (dac.h)
//   Input Status 1  read: derived from the clock, never stored; writes are ignored
//         bit 3  vertical retrace in progress (lines 412 and 413 of the 449)
//         bit 0  display disabled: horizontal or vertical blanking
// Modes (set through the BIOS): 13h, 320 x 200 with one byte a pixel at A000h; 03h, 80 x 25
// text at B800h, shown with the 8 x 8 font as 640 x 200. A mode set clears the mode's memory
// and loads the default palette.
//
// Scan-out: while a FrameSink is attached, each pixel row is composed from memory and the DAC
// as they stand when the beam reaches it; a frame goes to the sink when its last row is done.
// Row y of frame k starts at k * kFrameTime + 2 * y * kLineTime.
#pragma once

#include <cstdint>

#include "pc/dac.h"
#include "pc/frame.h"
#include "pc/memory.h"
#include "pc/timing.h"

namespace pc {

enum class VgaRegister { kDacReadIndex, kDacWriteIndex, kDacData, kInputStatus };

class VgaCard {
 public:
  static constexpr uint8_t kRetraceBit = 0x08;
  static constexpr uint8_t kDisplayDisabledBit = 0x01;
  // Mode 13h: one byte a pixel, row by row.
  static constexpr int kGraphicsWidth = 320;
  static constexpr int kGraphicsHeight = 200;

  explicit VgaCard(Memory& memory) : memory_(memory) {}

  // Register access at time `now`. The beam is brought up to `now` before anything changes.
  void Write(VgaRegister reg, uint8_t value, Nanoseconds now);
  uint8_t Read(VgaRegister reg, Nanoseconds now);

  static bool SupportsMode(uint8_t mode) { return mode == 0x13 || mode == 0x03; }
  void SetMode(uint8_t mode, Nanoseconds now);
  uint8_t mode() const { return mode_; }
  // Columns and rows of character cells, for the BIOS teletype.
  int text_columns() const { return mode_ == 0x13 ? 40 : 80; }
  static constexpr int kTextRows = 25;

  Dac& dac() { return dac_; }
  const Dac& dac() const { return dac_; }

  static uint8_t InputStatus(Nanoseconds now);

  // Scan-out. Attaching starts with the next whole frame; `CatchUp` composes every row the
  // beam has reached by `now`; `FinishFrame` scans the rest of the current frame at once, as
  // it would look if nothing changed any more.
  void AttachSink(FrameSink* sink, Nanoseconds now);
  void CatchUp(Nanoseconds now) {
    if (sink_ && next_row_time_ <= now) ComposeRowsUntil(now);
  }
  void FinishFrame();

  // The whole picture from memory and the DAC as they stand now.
  Frame Picture() const;

 private:
  void ComposeRowsUntil(Nanoseconds now);
  void ComposeRow(int y, Frame& frame) const;
  void StartFrameAt(int64_t frame_number);

  Memory& memory_;
  Dac dac_;
  uint8_t mode_ = 0x03;

  FrameSink* sink_ = nullptr;
  Frame frame_;
  int64_t frame_number_ = 0;
  int next_row_ = 0;
  Nanoseconds next_row_time_ = 0;
};

}  // namespace pc
