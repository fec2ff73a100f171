// A run that cannot go on: the program asked for something the emulated PC does not serve,
// or broke one of its rules. The message says what, for the person who started the run.
#pragma once

#include <stdexcept>
#include <string>

namespace pc {

class RunFault : public std::runtime_error {
 public:
  explicit RunFault(const std::string& what) : std::runtime_error(what) {}
};

// `value` in at least `digits` upper-case hex digits and an "h", as messages name ports and
// numbers: Hex(0x3DA, 4) is "03DAh".
std::string Hex(unsigned value, int digits);

}  // namespace pc
