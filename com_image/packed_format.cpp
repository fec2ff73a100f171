#include "com_image/packed_format.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace com_image {

namespace {

constexpr std::size_t FlagBits = 1;
constexpr std::size_t LiteralBits = 8;
constexpr std::size_t MinNewMatchLength = 2;
// Numbers are built in a 16-bit register.
constexpr std::size_t LargestNumber = 0xFFFF;
constexpr std::size_t MaxOffset = LargestNumber + 1 - (std::size_t{1} << OffsetPlainBits);
// A parse kept for its last offset may cost at most this many bits more than the cheapest
// one at the same place: more than an offset number costs, so what it could save later.
constexpr std::size_t SlackBits = 24;

// Bits of a number v whose first `plain_bits` bits after the leading 1 carry no stop flag.
std::size_t NumberBits(std::size_t v, int plain_bits) {
  const auto following = std::size_t(std::bit_width(v) - 1);
  return following + 1 + (following - std::size_t(plain_bits));
}

std::size_t OffsetValue(std::size_t offset) {
  return offset - 1 + (std::size_t{1} << OffsetPlainBits);
}

std::size_t LiteralRunBits(std::size_t count) {
  return NumberBits(count, 0) + LiteralBits * count;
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
      if (following - 1 - i >= plain_bits) Bit(false);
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
    return v <= LargestNumber;
  }

  std::span<const uint8_t> bytes_;
  std::size_t next_ = 0;
  uint8_t bit_byte_ = 0;
  int bits_left_ = 0;
};

// The parse: which tokens make the image, found by dynamic programming over the image's
// positions and, for each, the offset of the last match, since a match at the last offset is
// cheap. Each position keeps its cheapest parses for a few offsets only.
enum class Token : uint8_t { kLiteralRun, kLastOffsetMatch, kNewOffsetMatch };

struct Parse {
  std::size_t offset = 0;  // the last match's offset after it (0: none yet)
  std::size_t bits = std::numeric_limits<std::size_t>::max();
  Token token = Token::kLiteralRun;  // the last token, which ends at this position
  std::size_t start = 0;             // where that token starts
  // The parse that it continues: the last offset there, and whether it ended in a literal run.
  std::size_t previous_offset = 0;
  bool previous_after_literal_run = false;
};

// The cheapest parses that end at one position in the same kind of token, one for each of at
// most Kept offsets.
class Parses {
 public:
  static constexpr std::size_t Kept = 8;

  void Offer(const Parse& parse) {
    Parse* worst = nullptr;
    for (std::size_t i = 0; i < count_; ++i) {
      if (kept_[i].offset == parse.offset) {
        if (parse.bits < kept_[i].bits) kept_[i] = parse;
        return;
      }
      if (!worst || kept_[i].bits > worst->bits) worst = &kept_[i];
    }
    if (count_ < Kept)
      kept_[count_++] = parse;
    else if (parse.bits < worst->bits)
      *worst = parse;
  }
  void DropCostlierThan(std::size_t bits) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count_; ++i)
      if (kept_[i].bits <= bits) kept_[kept++] = kept_[i];
    count_ = kept;
  }
  const Parse* Cheapest() const {
    const Parse* cheapest = nullptr;
    for (const Parse& parse : *this)
      if (!cheapest || parse.bits < cheapest->bits) cheapest = &parse;
    return cheapest;
  }
  const Parse& WithOffset(std::size_t offset) const {
    return *std::find_if(begin(), end(), [&](const Parse& p) { return p.offset == offset; });
  }
  const Parse* begin() const { return kept_; }
  const Parse* end() const { return kept_ + count_; }

 private:
  Parse kept_[Kept];
  std::size_t count_ = 0;
};

struct ParsesAt {
  Parses after_literal_run;
  Parses after_match;

  // The cheapest of all, and whether it ends in a literal run; none when nothing ends here.
  std::pair<const Parse*, bool> Cheapest() const {
    const Parse* literal = after_literal_run.Cheapest();
    const Parse* match = after_match.Cheapest();
    if (!match || (literal && literal->bits <= match->bits)) return {literal, true};
    return {match, false};
  }
};

// Match lengths: At(i, offset) is how many bytes from i on equal those `offset` bytes before.
class MatchLengths {
 public:
  explicit MatchLengths(std::span<const uint8_t> image)
      : size_(image.size()), lengths_(size_ * (size_ - 1) / 2) {
    for (std::size_t i = size_; i-- > 1;)
      for (std::size_t offset = 1; offset <= i; ++offset)
        if (image[i] == image[i - offset])
          lengths_[Index(i, offset)] = uint16_t(1 + At(i + 1, offset));
  }
  std::size_t At(std::size_t i, std::size_t offset) const {
    return i < size_ && offset <= i ? lengths_[Index(i, offset)] : 0;
  }

 private:
  // A triangle: offsets 1..i for each position i from 1 on.
  static std::size_t Index(std::size_t i, std::size_t offset) {
    return i * (i - 1) / 2 + offset - 1;
  }
  std::size_t size_;
  std::vector<uint16_t> lengths_;
};

// New-offset matches are tried at every length for an offset that matches further than all
// nearer ones, and up to this length for the others.
constexpr std::size_t ShortMatchLength = 8;

}  // namespace

std::vector<uint8_t> Pack(std::span<const uint8_t> image) {
  const std::size_t size = image.size();
  const MatchLengths match_lengths(image);
  std::vector<ParsesAt> parses(size + 1);
  for (std::size_t count = 1; count <= size; ++count)
    parses[count].after_literal_run.Offer(Parse{0, LiteralRunBits(count), Token::kLiteralRun});

  for (std::size_t i = 1; i < size; ++i) {
    ParsesAt& here = parses[i];
    if (const Parse* cheapest = here.Cheapest().first) {
      const std::size_t limit = cheapest->bits + SlackBits;
      here.after_literal_run.DropCostlierThan(limit);
      here.after_match.DropCostlierThan(limit);
    } else {
      continue;
    }
    const auto [cheapest, cheapest_after_literal_run] = here.Cheapest();
    const Parse* cheapest_match = here.after_match.Cheapest();

    // After a match, a literal run, which keeps the match's offset: a parse that is not the
    // cheapest here is worth keeping only where a match at its offset can follow.
    for (const Parse& parse : here.after_match)
      for (std::size_t count = 1; i + count <= size; ++count)
        if (&parse == cheapest_match || i + count == size ||
            match_lengths.At(i + count, parse.offset) > 0)
          parses[i + count].after_literal_run.Offer(
              Parse{parse.offset, parse.bits + FlagBits + LiteralRunBits(count), Token::kLiteralRun,
                    i, parse.offset, false});
    // After a literal run, a match at the last offset.
    for (const Parse& parse : here.after_literal_run) {
      if (parse.offset == 0) continue;
      const std::size_t longest = std::min(match_lengths.At(i, parse.offset), LargestNumber);
      for (std::size_t length = 1; length <= longest; ++length)
        parses[i + length].after_match.Offer(Parse{parse.offset,
                                                   parse.bits + FlagBits + NumberBits(length, 0),
                                                   Token::kLastOffsetMatch, i, parse.offset, true});
    }
    // After either, a match at a new offset, continuing the cheapest parse.
    std::size_t farthest = 0;
    for (std::size_t offset = 1; offset <= std::min(i, MaxOffset); ++offset) {
      const std::size_t reach = std::min(match_lengths.At(i, offset), LargestNumber);
      const std::size_t longest = reach > farthest ? reach : std::min(reach, ShortMatchLength);
      farthest = std::max(farthest, reach);
      const std::size_t bits =
          cheapest->bits + FlagBits + NumberBits(OffsetValue(offset), OffsetPlainBits);
      for (std::size_t length = MinNewMatchLength; length <= longest; ++length)
        parses[i + length].after_match.Offer(Parse{offset, bits + NumberBits(length - 1, 0),
                                                   Token::kNewOffsetMatch, i, cheapest->offset,
                                                   cheapest_after_literal_run});
    }
  }

  // Back from the image's end along the cheapest parse.
  struct Step {
    Token token;
    std::size_t start, end, offset;
  };
  std::vector<Step> steps;
  auto [last, after_literal_run] = parses[size].Cheapest();
  std::size_t offset = last->offset;
  for (std::size_t end = size; end > 0;) {
    const ParsesAt& at = parses[end];
    const Parse& parse =
        (after_literal_run ? at.after_literal_run : at.after_match).WithOffset(offset);
    steps.push_back({parse.token, parse.start, end, parse.offset});
    end = parse.start;
    offset = parse.previous_offset;
    after_literal_run = parse.previous_after_literal_run;
  }
  std::reverse(steps.begin(), steps.end());

  StreamWriter stream;
  for (const Step& step : steps) {
    const std::size_t length = step.end - step.start;
    switch (step.token) {
      case Token::kLiteralRun:
        if (step.start > 0) stream.Bit(false);
        stream.Number(length, 0);
        for (std::size_t i = step.start; i < step.end; ++i) stream.Byte(image[i]);
        break;
      case Token::kLastOffsetMatch:
        stream.Bit(false);
        stream.Number(length, 0);
        break;
      case Token::kNewOffsetMatch:
        stream.Bit(true);
        stream.Number(OffsetValue(step.offset), OffsetPlainBits);
        stream.Number(length - 1, 0);
        break;
    }
  }
  return stream.Take();
}

std::optional<std::vector<uint8_t>> Unpack(std::span<const uint8_t> packed,
                                           std::size_t image_size) {
  StreamReader stream(packed);
  std::vector<uint8_t> image;
  std::size_t last_offset = 0;  // none yet
  bool literal_run = true;      // the stream starts with one
  bool new_offset = false;
  for (;;) {
    if (literal_run) {
      const auto count = stream.Number(0);
      if (!count) return std::nullopt;
      for (std::size_t i = 0; i < *count; ++i) {
        const auto byte = stream.Byte();
        if (!byte) return std::nullopt;
        image.push_back(*byte);
      }
    } else {
      std::optional<std::size_t> length;
      if (new_offset) {
        const auto offset_value = stream.Number(OffsetPlainBits);
        if (!offset_value) return std::nullopt;
        last_offset = *offset_value + 1 - (std::size_t{1} << OffsetPlainBits);
        length = stream.Number(0);
        if (!length) return std::nullopt;
        *length = uint16_t(*length + 1);  // as INC CX counts
      } else {
        length = stream.Number(0);
        if (!length) return std::nullopt;
      }
      if (last_offset == 0 || last_offset > image.size()) return std::nullopt;
      // The unpacker's rep movsb goes on for the whole length, even past the image's end.
      for (std::size_t i = 0; i < *length; ++i) image.push_back(image[image.size() - last_offset]);
    }
    // The unpacker looks at the image's end before each flag.
    if (image.size() >= image_size) break;
    const auto flag = stream.Bit();
    if (!flag) return std::nullopt;
    new_offset = *flag;
    // After a literal run both flags lead to a match; after a match, 0 leads to a literal run.
    literal_run = !literal_run && !new_offset;
  }
  if (image.size() != image_size) return std::nullopt;
  return image;
}

}  // namespace com_image
