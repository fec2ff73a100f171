// A scripted run as a terminal's stream, written to a file as the run goes (intro-run
// --terminal): the opening, a frame for every other pass (2, 4, ...) as the door shows them,
// and the closing once the run has ended.
#pragma once

#include <string>

#include "terminal/terminal_stream.h"
#include "tester/scenario.h"
#include "util/output_file.h"

namespace terminal {

// A frame every this many passes, as the door shows them: 35 a second.
inline constexpr int kPassesAFrame = 2;

class TerminalCapture {
 public:
  TerminalCapture(util::OutputFile& file, StreamStyle style);

  void AttachTo(tester::Scenario& scenario);
  // Writes the closing and closes the file. Returns an empty string, or what went wrong.
  std::string Finish();

 private:
  void Write(const std::string& bytes);

  util::OutputFile& file_;
  TerminalStream stream_;
  std::string pending_;
};

}  // namespace terminal
