// The BIOS keyboard type-ahead buffer: (character, scan code) entries, oldest first.
// Like the BIOS's ring of 16 words with one always free, it holds 15 entries; a key typed
// into a full buffer is lost.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>

namespace pc {

struct KeyEntry {
  uint8_t character = 0;
  uint8_t scan_code = 0;
  bool operator==(const KeyEntry&) const = default;
  uint16_t word() const { return uint16_t(scan_code << 8 | character); }
};

class KeyboardBuffer {
 public:
  static constexpr size_t kCapacity = 15;

  bool Push(KeyEntry entry) {
    if (entries_.size() == kCapacity) return false;
    entries_.push_back(entry);
    return true;
  }
  std::optional<KeyEntry> Peek() const {
    if (entries_.empty()) return std::nullopt;
    return entries_.front();
  }
  std::optional<KeyEntry> Pop() {
    auto entry = Peek();
    if (entry) entries_.pop_front();
    return entry;
  }
  void Clear() { entries_.clear(); }
  bool empty() const { return entries_.empty(); }
  const std::deque<KeyEntry>& entries() const { return entries_; }

 private:
  std::deque<KeyEntry> entries_;
};

}  // namespace pc
