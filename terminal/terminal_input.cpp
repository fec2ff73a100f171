/*
 * Sorts a caller's bytes one at a time with a state machine that tells keys from answers and
 * telnet commands. The state and the partly read sequence stay in the object, so a sequence may be
 * split between calls of Take at any byte. TakeByte gathers a sequence's parameters and, on a
 * final `c` or `R`, has TakeAnswer record them. A lone Esc is settled by time, either by the next
 * Take or by a caller that asks EscapeIsKey.
 */
#include "terminal/terminal_input.h"

#include <vector>

namespace terminal {

namespace {

constexpr unsigned char kEscape = 0x1B;
constexpr unsigned char kTelnetCommand = 0xFF;   // IAC
constexpr unsigned char kTelnetSubBegin = 0xFA;  // SB
constexpr unsigned char kTelnetSubEnd = 0xF0;    // SE
// WILL, WONT, DO and DONT take an option byte.
constexpr unsigned char kTelnetWill = 0xFB;
constexpr unsigned char kTelnetDont = 0xFE;
// Longer than any answer: a sequence this long is no answer.
constexpr size_t kLongestSequence = 64;

std::vector<int> NumbersOf(std::string_view text) {
  std::vector<int> numbers{0};
  for (char c : text) {
    if (c == ';') {
      numbers.push_back(0);
    } else if (c >= '0' && c <= '9' && numbers.back() < 100000) {
      numbers.back() = numbers.back() * 10 + (c - '0');
    }
  }
  return numbers;
}

}  // namespace

bool TerminalInput::Take(std::string_view bytes, Clock::time_point now) {
  // An Esc that has waited long enough is settled before the new bytes are read, so that a `[`
  // coming later is a key of its own and does not open a sequence.
  bool key = EscapeIsKey(now);
  if (key) state_ = State::kGround;
  // TakeByte stands left of the || so that it runs for every byte: those after a key must still
  // move the state.
  for (char byte : bytes) key = TakeByte(static_cast<unsigned char>(byte), now) || key;
  return key;
}

bool TerminalInput::EscapeIsKey(Clock::time_point now) const {
  // Asking changes nothing: the answer stays true until the next Take, even one without bytes,
  // settles the Esc.
  return state_ == State::kEscape && now - escape_at_ >= kEscapeWait;
}

bool TerminalInput::TakeByte(unsigned char byte, Clock::time_point now) {
  switch (state_) {
    case State::kGround:
      if (byte == kEscape) {
        state_ = State::kEscape;
        escape_at_ = now;
        return false;
      }
      if (byte == kTelnetCommand) {
        state_ = State::kTelnet;
        return false;
      }
      return true;
    case State::kEscape:
      if (byte == '[') {
        state_ = State::kSequence;
        sequence_.clear();
        return false;
      }
      state_ = State::kGround;  // Esc and a key, or Alt and a key
      return true;
    case State::kSequence:
      // A parameter byte beyond the 64th falls through, ends the sequence and counts as a key,
      // which bounds the memory a caller can fill.
      if (byte >= 0x20 && byte <= 0x3F && sequence_.size() < kLongestSequence) {
        sequence_ += char(byte);
        return false;
      }
      state_ = State::kGround;
      if (byte == 'c' || byte == 'R') {
        TakeAnswer(char(byte));
        return false;
      }
      return true;  // a cursor or function key
    case State::kTelnet:
      if (byte == kTelnetCommand) {  // an escaped 0xFF: a character typed
        state_ = State::kGround;
        return true;
      }
      state_ = byte == kTelnetSubBegin                      ? State::kTelnetSub
               : byte >= kTelnetWill && byte <= kTelnetDont ? State::kTelnetOption
                                                            : State::kGround;
      return false;
    case State::kTelnetOption:
      state_ = State::kGround;
      return false;
    case State::kTelnetSub:
      if (byte == kTelnetCommand) state_ = State::kTelnetSubCommand;
      return false;
    case State::kTelnetSubCommand:
      // Only SE after IAC ends a subnegotiation; after any other byte, a doubled IAC included, its
      // data goes on.
      state_ = byte == kTelnetSubEnd ? State::kGround : State::kTelnetSub;
      return false;
  }
  return false;
}

void TerminalInput::TakeAnswer(char final) {
  const char kind = sequence_.empty() ? ' ' : sequence_[0];
  const std::string_view numbers = kind == '?' || kind == '=' || kind == '<' || kind == '>'
                                       ? std::string_view(sequence_).substr(1)
                                       : std::string_view(sequence_);
  if (final == 'R') {
    const std::vector<int> position = NumbersOf(numbers);
    // The parameters are row and column, so "1;4" stores 4; an answer with any other count of
    // numbers leaves the column as it was.
    if (position.size() == 2) answers_.cursor_column = position[1];
    return;
  }
  const std::vector<int> values = NumbersOf(numbers);
  if (kind == '<') {
    // The leading 0 repeats the question's number and is not a flag: "<0;3;6" adds 3 and 6.
    if (values.size() > 1 && values[0] == 0)
      answers_.cterm_flags.insert(values.begin() + 1, values.end());
    return;
  }
  if (kind == '>') return;  // secondary attributes: not asked for
  answers_.device_attributes = true;
  // "CTerm" in ASCII codes.
  if (kind == '=' && values.size() >= 5 && values[0] == 67 && values[1] == 84 && values[2] == 101 &&
      values[3] == 114 && values[4] == 109)
    answers_.cterm = true;
}

}  // namespace terminal
