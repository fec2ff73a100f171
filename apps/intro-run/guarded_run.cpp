#include "apps/intro-run/guarded_run.h"

#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <iostream>

#include "util/child_process.h"

namespace intro_run {

namespace {

constexpr std::string_view kEmulatorAbortLine = "tcg fatal error";

// An abort or a crash of the x86 emulator is reported as a fault of the program; a core file
// of the whole emulator (a gigabyte, with its translation buffer) would only be litter.
int RunLeavingNoCoreFile(const std::function<int()>& body) {
  const rlimit none{0, 0};
  setrlimit(RLIMIT_CORE, &none);
  return body();
}

}  // namespace

GuardedEnd RunGuarded(const std::function<int()>& body) {
  util::ChildSettings settings;
  settings.error_line = [](const std::string& line) {
    if (line.find(kEmulatorAbortLine) == std::string::npos) std::cerr << line << std::flush;
  };
  const util::ChildEnd end = util::RunChild([&] { return RunLeavingNoCoreFile(body); }, settings);
  if (!end.started) return {RunLeavingNoCoreFile(body), ""};  // no process to spare: unguarded
  if (end.exit_status >= 0) return {end.exit_status, end.out};
  std::cerr << "intro-run: the run failed: "
            << (end.signal == SIGABRT
                    ? std::string("the x86 emulator aborted on code of the program that it "
                                  "cannot translate")
                    : "the run ended with signal " + std::to_string(end.signal) + " (" +
                          strsignal(end.signal) + ")")
            << "\n";
  return {1, ""};
}

}  // namespace intro_run
