// The port trace written to its file as the run goes, in pieces, so that memory stays the same
// however many passes the run has.
#pragma once

#include <string>

#include "tester/scenario.h"
#include "util/output_file.h"

namespace intro_run {

class TraceStream {
 public:
  explicit TraceStream(util::OutputFile& file) : file_(file) {}

  void Add(const tester::PortWrite& write);
  // Writes what is left and closes the file. Returns an empty string, or what went wrong
  // (then, or at any failure before, the temporary file is gone).
  std::string Finish();

 private:
  void WriteOut();

  util::OutputFile& file_;
  std::string pending_;
};

}  // namespace intro_run
