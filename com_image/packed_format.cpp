#include "com_image/packed_format.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace com_image {

namespace {

constexpr std::size_t FlagBits = 1;
constexpr std::size_t LiteralBits = 8;
// Offsets are limited to what a 16-bit register holds; images are a few KiB.
constexpr std::size_t MaxOffset = 0xFFFF - (1u << OffsetPlainBits);

// Bits of a number v whose first `plain_bits` bits after the leading 1 carry no stop flag.
std::size_t NumberBits(std::size_t v, int plain_bits) {
  const auto following = std::size_t(std::bit_width(v) - 1);
  return following + 1 + (following - std::size_t(plain_bits));
}

std::size_t OffsetValue(std::size_t offset) {
  return offset - 1 + (std::size_t{1} << OffsetPlainBits);
}

std::size_t MatchBits(std::size_t offset, std::size_t length) {
  return FlagBits + NumberBits(OffsetValue(offset), OffsetPlainBits) + NumberBits(length, 1);
}

class StreamWriter {
 public:
  void Bit(bool bit) {
    if (bits_left_ == 0) {
      bit_byte_ = bytes_.size();
      bytes_.push_back(0);
      bits_left_ = 8;
    }
    --bits_left_;
    if (bit) bytes_[bit_byte_] |= uint8_t(1u << bits_left_);
  }
  void Byte(uint8_t byte) { bytes_.push_back(byte); }
  void Number(std::size_t v, int plain_bits) {
    const int following = std::bit_width(v) - 1;
    for (int i = following - 1; i >= 0; --i) {
      const int written = following - 1 - i;
      if (written >= plain_bits) Bit(false);
      Bit(((v >> i) & 1) != 0);
    }
    Bit(true);
  }
  std::vector<uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
  std::size_t bit_byte_ = 0;
  int bits_left_ = 0;
};

class StreamReader {
 public:
  explicit StreamReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  std::optional<bool> Bit() {
    if (bits_left_ == 0) {
      if (next_ == bytes_.size()) return std::nullopt;
      bit_byte_ = bytes_[next_++];
      bits_left_ = 8;
    }
    --bits_left_;
    return ((bit_byte_ >> bits_left_) & 1) != 0;
  }
  std::optional<uint8_t> Byte() {
    if (next_ == bytes_.size()) return std::nullopt;
    return bytes_[next_++];
  }
  std::optional<std::size_t> Number(int plain_bits) {
    std::size_t v = 1;
    for (int i = 0; i < plain_bits; ++i) {
      if (!Append(v)) return std::nullopt;
    }
    for (;;) {
      const auto stop = Bit();
      if (!stop) return std::nullopt;
      if (*stop) return v;
      if (!Append(v)) return std::nullopt;
    }
  }

 private:
  // Appends the next bit to v; false at the stream's end or when v outgrows CX's 16 bits.
  bool Append(std::size_t& v) {
    const auto bit = Bit();
    if (!bit) return false;
    v = 2 * v + *bit;
    return v <= 0xFFFF;
  }

  std::span<const uint8_t> bytes_;
  std::size_t next_ = 0;
  uint8_t bit_byte_ = 0;
  int bits_left_ = 0;
};

struct Step {
  std::size_t bits = std::numeric_limits<std::size_t>::max();
  std::size_t offset = 0;  // 0: a literal
  std::size_t length = 1;
};

}  // namespace

std::vector<uint8_t> Pack(std::span<const uint8_t> image) {
  const std::size_t size = image.size();
  // best[i]: the cheapest way to have the first i bytes, and the token that ends it.
  std::vector<Step> best(size + 1);
  best[0].bits = 0;
  if (size > 0) best[1] = Step{LiteralBits, 0, 1};
  for (std::size_t i = 1; i < size; ++i) {
    const std::size_t here = best[i].bits;
    if (here + FlagBits + LiteralBits < best[i + 1].bits)
      best[i + 1] = Step{here + FlagBits + LiteralBits, 0, 1};
    const std::size_t farthest = std::min(i, MaxOffset);
    for (std::size_t offset = 1; offset <= farthest; ++offset) {
      std::size_t longest = 0;
      while (i + longest < size && image[i + longest] == image[i - offset + longest]) ++longest;
      for (std::size_t length = MinMatchLength; length <= longest; ++length) {
        const std::size_t bits = here + MatchBits(offset, length);
        if (bits < best[i + length].bits) best[i + length] = Step{bits, offset, length};
      }
    }
  }

  std::vector<Step> tokens;
  for (std::size_t end = size; end > 0; end -= best[end].length) tokens.push_back(best[end]);
  std::reverse(tokens.begin(), tokens.end());

  StreamWriter stream;
  std::size_t position = 0;
  for (const Step& token : tokens) {
    if (token.offset == 0) {
      if (position > 0) stream.Bit(false);
      stream.Byte(image[position]);
    } else {
      stream.Bit(true);
      stream.Number(OffsetValue(token.offset), OffsetPlainBits);
      stream.Number(token.length, 1);
    }
    position += token.length;
  }
  return stream.Take();
}

std::optional<std::vector<uint8_t>> Unpack(std::span<const uint8_t> packed,
                                           std::size_t image_size) {
  StreamReader stream(packed);
  std::vector<uint8_t> image;
  while (image.size() < image_size) {
    bool match = false;
    if (!image.empty()) {
      const auto flag = stream.Bit();
      if (!flag) return std::nullopt;
      match = *flag;
    }
    if (!match) {
      const auto byte = stream.Byte();
      if (!byte) return std::nullopt;
      image.push_back(*byte);
      continue;
    }
    const auto offset_value = stream.Number(OffsetPlainBits);
    const auto length = stream.Number(1);
    if (!offset_value || !length) return std::nullopt;
    const std::size_t offset = *offset_value + 1 - (std::size_t{1} << OffsetPlainBits);
    if (offset > image.size()) return std::nullopt;
    // The unpacker's rep movsb goes on for the whole length, even past the image's end.
    for (std::size_t i = 0; i < *length; ++i) image.push_back(image[image.size() - offset]);
  }
  if (image.size() != image_size) return std::nullopt;
  return image;
}

}  // namespace com_image
