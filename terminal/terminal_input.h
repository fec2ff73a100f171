// What comes from a caller's terminal: keys, and the terminal's answers to the door's
// questions, which are never keys.
//
// An answer is a control sequence `ESC [ P... F` whose final byte F is `c` (device
// attributes: `CSI ? ... c` of VT terminals, `CSI = 67;84;101;114;109;... c` of CTerm, that
// is SyncTERM, and its `CSI < 0 ; flags c`) or `R` (a cursor position). Every other byte is a
// key: a letter, Enter, a lone Esc (one that nothing follows within kEscapeWait), a cursor or
// function key's sequence. Telnet commands (IAC 0xFF and what follows it) are neither: a
// board that hands the door its socket as it is may pass them on.
#pragma once

#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace terminal {

using Clock = std::chrono::steady_clock;

inline constexpr std::chrono::milliseconds kEscapeWait{100};

struct TerminalAnswers {
  bool device_attributes = false;    // an answer to CSI c came
  bool cterm = false;                // it came from CTerm (SyncTERM)
  std::set<int> cterm_flags;         // its answer to CSI < 0 c: 3 palette by OSC 4, 6 extended
  std::optional<int> cursor_column;  // the latest cursor position's column (1 the first)
};

class TerminalInput {
 public:
  // Takes bytes that came at `now`. Returns true when a key was among them.
  bool Take(std::string_view bytes, Clock::time_point now);
  // True when a lone Esc has waited long enough to be a key.
  bool EscapeIsKey(Clock::time_point now) const;

  const TerminalAnswers& answers() const { return answers_; }

 private:
  enum class State {
    kGround,
    kEscape,
    kSequence,
    kTelnet,
    kTelnetOption,
    kTelnetSub,
    kTelnetSubCommand
  };

  // One byte; true when it makes a key.
  bool TakeByte(unsigned char byte, Clock::time_point now);
  void TakeAnswer(char final);

  State state_ = State::kGround;
  Clock::time_point escape_at_{};
  std::string sequence_;
  TerminalAnswers answers_;
};

}  // namespace terminal
