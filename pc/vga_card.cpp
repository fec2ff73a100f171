#include "pc/vga_card.h"

#include <algorithm>
#include <cstring>

namespace pc {

namespace {
// Whether all `count` values are the first one. It reads them all, with no early exit, so the
// compiler can do it many at a time, where a memcmp may go byte by byte (WebAssembly's C
// library does). The first is compared too: g++ -O2 vectorises only a loop whose known count
// is a whole number of vectors (a row: 320).
template <typename T>
bool AllSame(const T* values, int count) {
  T differing = 0;
  for (int i = 0; i < count; ++i) differing |= values[i] ^ values[0];
  return differing == 0;
}

constexpr Nanoseconds kNever = INT64_MAX;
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

const VideoMode* VgaCard::ModeOf(uint8_t number) {
  for (const VideoMode& mode : kModes)
    if (mode.number == number) return &mode;
  return nullptr;
}

void VgaCard::SetMode(uint8_t number, Nanoseconds now) {
  CatchUp(now);
  // The picture loses its sync while the card is reprogrammed: the frame begun is dropped.
  // What it had scanned into the host's buffer was never shown: the next frame is all new.
  if (host_ && next_row_ > 0 && !finished_) {
    StartFrameAt(frame_number_ + 1);
    buffer_ = nullptr;
  }
  mode_ = ModeOf(number);
  if (mode_->graphics) {
    std::memset(memory_.frame(), 0, 0x10000);
  } else {
    for (int cell = 0; cell < mode_->columns * mode_->rows; ++cell)
      memory_.SetWord(Linear(mode_->segment, uint16_t(cell * 2)), kBlankCell);
  }
  dac_.LoadDefaultPalette();
}

void VgaCard::Attach(Host* host, Nanoseconds now) {
  host_ = host;
  buffer_ = nullptr;
  finished_ = false;
  dac_.SetPixelFormat(host ? host->pixel_format() : kRgbWord);
  if (host_) StartFrameAt(now / kFrameTime + 1);
}

void VgaCard::StartFrameAt(int64_t frame_number) {
  frame_number_ = frame_number;
  next_row_ = 0;
  next_row_time_ = frame_number * kFrameTime;
}

void VgaCard::StartComposing() {
  uint32_t* buffer = host_->ScreenBuffer(mode_->width, mode_->height);
  all_rows_changed_ = buffer != buffer_ || mode_->width != buffer_width_;
  buffer_ = buffer;
  buffer_width_ = mode_->width;
  changed_rows_.clear();
  if (all_rows_changed_ || row_filled_with_.size() != size_t(mode_->height))
    row_filled_with_.assign(size_t(mode_->height), std::nullopt);
}

void VgaCard::ScanRow(int y) {
  if (ComposeRow(y, buffer_ + size_t(y) * size_t(buffer_width_), dac_.palette_lookup(),
                 &row_filled_with_[size_t(y)]) ||
      all_rows_changed_)
    changed_rows_.push_back(y);
}

bool VgaCard::ComposeRowsUntil(Nanoseconds now) {
  while (next_row_time_ <= now) {
    if (next_row_ == 0) StartComposing();
    ScanRow(next_row_);
    if (++next_row_ == mode_->height) {
      finished_ = true;
      next_row_time_ = kNever;
      return true;
    }
    next_row_time_ = frame_number_ * kFrameTime + 2 * next_row_ * kLineTime;
  }
  return false;
}

bool VgaCard::FinishFrame() {
  return host_ && !finished_ &&
         ComposeRowsUntil(frame_number_ * kFrameTime + kShownLines * kLineTime);
}

ScannedFrame VgaCard::finished_frame() const {
  return {buffer_, buffer_width_, mode_->height, &changed_rows_, mode_->number};
}

void VgaCard::NextFrame() {
  finished_ = false;
  StartFrameAt(frame_number_ + 1);
}

bool VgaCard::ComposeRow(int y, uint32_t* __restrict out, const uint32_t* __restrict palette,
                         std::optional<uint32_t>* filled) const {
  auto pixel = [palette](uint8_t index) { return palette[index]; };
  if (mode_->graphics) {
    // The one graphics mode's width as a constant, which the compiler unrolls and vectorises.
    constexpr int width = kGraphicsMode.width;
    const uint8_t* row = memory_.frame() + y * width;
    // A row of one index, as on a screen of raster bars, is one look-up and a fill; and no
    // fill where the row already holds that colour from the frame before, as most such rows
    // do: reading them costs less than writing them again.
    if (AllSame(row, width)) {
      const uint32_t colour = pixel(row[0]);
      const bool held =
          filled && *filled ? **filled == colour : out[0] == colour && AllSame(out, width);
      if (filled) *filled = colour;
      if (held) return false;
      std::fill_n(out, width, colour);
      return true;
    }
    if (filled) filled->reset();
    // One pass with no early exit, which the compiler does many pixels at a time.
    uint32_t differing = 0;
    for (int x = 0; x < width; ++x) {
      const uint32_t value = pixel(row[x]);
      differing |= value ^ out[x];
      out[x] = value;
    }
    return differing != 0;
  }
  if (filled) filled->reset();
  const uint8_t* cells = memory_.text() + (y / kCellSize) * mode_->columns * 2;
  uint32_t differing = 0;
  for (int column = 0; column < mode_->columns; ++column) {
    const uint8_t character = cells[column * 2];
    const uint8_t attribute = cells[column * 2 + 1];
    const uint8_t bits = character < 128 ? memory_.font()[character * 8 + y % kCellSize] : 0;
    for (int b = 0; b < kCellSize; ++b) {
      const bool lit = bits & (0x80 >> b);
      const uint32_t value = pixel(lit ? attribute & 0x0F : attribute >> 4);
      uint32_t& shown = out[column * kCellSize + b];
      differing |= value ^ shown;
      shown = value;
    }
  }
  return differing != 0;
}

Picture VgaCard::Picture() const {
  pc::Picture picture;  // qualified: inside, Picture names this function
  picture.width = mode_->width;
  picture.height = mode_->height;
  picture.rgb.assign(size_t(picture.width) * size_t(picture.height), 0);
  uint32_t palette[256];
  for (int i = 0; i < 256; ++i) palette[i] = dac_.rgb(i);
  for (int y = 0; y < picture.height; ++y)
    ComposeRow(y, &picture.rgb[size_t(y) * size_t(picture.width)], palette);
  return picture;
}

}  // namespace pc
