#include "pc/vga_card.h"

#include <algorithm>
#include <cstring>

namespace pc {

namespace {
constexpr int kTextCellWidth = 8;
constexpr int kRowsPerFrame = VgaCard::kGraphicsHeight;

// Whether all `count` values are the first one. It reads them all, with no early exit, so the
// compiler can do it many at a time: a byte-by-byte memcmp (as in WebAssembly's C library)
// cost more than the rest of a row's scan-out.
template <typename T>
bool AllSame(const T* values, int count) {
  T differing = 0;
  for (int i = 1; i < count; ++i) differing |= values[i] ^ values[0];
  return differing == 0;
}
}  // namespace

void VgaCard::Write(VgaRegister reg, uint8_t value, Nanoseconds now) {
  CatchUp(now);
  switch (reg) {
    case VgaRegister::kDacReadIndex:
      dac_.ReadIndex(value);
      break;
    case VgaRegister::kDacWriteIndex:
      dac_.WriteIndex(value);
      break;
    case VgaRegister::kDacData:
      dac_.WriteData(value);
      break;
    case VgaRegister::kInputStatus:
      break;  // read-only
  }
}

uint8_t VgaCard::Read(VgaRegister reg, Nanoseconds now) {
  CatchUp(now);
  switch (reg) {
    case VgaRegister::kDacWriteIndex:
      return dac_.write_index();
    case VgaRegister::kDacData:
      return dac_.ReadData();
    case VgaRegister::kInputStatus:
      return InputStatus(now);
    case VgaRegister::kDacReadIndex:
      break;  // write-only
  }
  return 0xFF;
}

uint8_t VgaCard::InputStatus(Nanoseconds now) {
  // Within one frame the time fits 32 bits, which keeps this poll-heavy path cheap.
  const auto in_frame = uint32_t(now % kFrameTime);
  constexpr auto kRetraceStart = uint32_t(kRetraceStartLine * kLineTime);
  constexpr auto kRetraceEnd = uint32_t(kRetraceEndLine * kLineTime);
  constexpr auto kShownEnd = uint32_t(kShownLines * kLineTime);
  uint8_t status = 0;
  if (in_frame >= kRetraceStart && in_frame < kRetraceEnd) status |= kRetraceBit;
  if (in_frame >= kShownEnd || in_frame % uint32_t(kLineTime) >= uint32_t(kLineShownTime))
    status |= kDisplayDisabledBit;
  return status;
}

void VgaCard::SetMode(uint8_t mode, Nanoseconds now) {
  CatchUp(now);
  // The picture loses its sync while the card is reprogrammed: the frame begun is dropped.
  if (sink_ && next_row_ > 0) StartFrameAt(frame_number_ + 1);
  mode_ = mode;
  if (mode == 0x13) {
    std::memset(memory_.frame(), 0, 0x10000);
  } else {
    for (int cell = 0; cell < 80 * kTextRows; ++cell)
      memory_.SetWord(Linear(0xB800, uint16_t(cell * 2)), 0x0720);
  }
  dac_.LoadDefaultPalette();
}

void VgaCard::AttachSink(FrameSink* sink, Nanoseconds now) {
  sink_ = sink;
  if (sink_) StartFrameAt(now / kFrameTime + 1);
}

void VgaCard::StartFrameAt(int64_t frame_number) {
  frame_number_ = frame_number;
  next_row_ = 0;
  next_row_time_ = frame_number * kFrameTime;
}

void VgaCard::ComposeRowsUntil(Nanoseconds now) {
  while (next_row_time_ <= now) {
    if (next_row_ == 0) {
      frame_.width = mode_ == 0x13 ? kGraphicsWidth : 80 * kTextCellWidth;
      frame_.height = kRowsPerFrame;
      frame_.rgb.resize(size_t(frame_.width) * kRowsPerFrame);  // every row is composed anew
    }
    ComposeRow(next_row_, frame_);
    if (++next_row_ == kRowsPerFrame) {
      sink_->FrameScanned(frame_);
      StartFrameAt(frame_number_ + 1);
    } else {
      next_row_time_ = frame_number_ * kFrameTime + 2 * next_row_ * kLineTime;
    }
  }
}

void VgaCard::FinishFrame() {
  if (sink_) ComposeRowsUntil(frame_number_ * kFrameTime + kShownLines * kLineTime);
}

void VgaCard::ComposeRow(int y, Frame& frame) const {
  auto rgb = [this](uint8_t index) { return dac_.rgb(index); };
  uint32_t* out = &frame.rgb[size_t(y) * size_t(frame.width)];
  if (mode_ == 0x13) {
    const uint8_t* row = memory_.frame() + y * kGraphicsWidth;
    // A row of one index, as on a screen of raster bars, is one look-up and a fill; and no
    // fill where the row already holds that colour from the frame before, as most such rows
    // do: reading them costs less than writing them again.
    if (AllSame(row, kGraphicsWidth)) {
      const uint32_t colour = rgb(row[0]);
      if (out[0] != colour || !AllSame(out, kGraphicsWidth))
        std::fill_n(out, kGraphicsWidth, colour);
      return;
    }
    for (int x = 0; x < kGraphicsWidth; ++x) out[x] = rgb(row[x]);
    return;
  }
  const uint8_t* cells = memory_.text() + (y / 8) * 80 * 2;
  for (int column = 0; column < 80; ++column) {
    const uint8_t character = cells[column * 2];
    const uint8_t attribute = cells[column * 2 + 1];
    const uint8_t bits = character < 128 ? memory_.font()[character * 8 + y % 8] : 0;
    for (int b = 0; b < kTextCellWidth; ++b) {
      const bool lit = bits & (0x80 >> b);
      out[column * kTextCellWidth + b] = rgb(lit ? attribute & 0x0F : attribute >> 4);
    }
  }
}

Frame VgaCard::Picture() const {
  Frame picture;
  picture.width = mode_ == 0x13 ? kGraphicsWidth : 80 * kTextCellWidth;
  picture.rgb.assign(size_t(picture.width) * kRowsPerFrame, 0);
  for (int y = 0; y < kRowsPerFrame; ++y) ComposeRow(y, picture);
  return picture;
}

}  // namespace pc
