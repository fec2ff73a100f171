#include "apps/intro-run/guarded_run.h"

#include <csignal>
#include <cstring>
#include <iostream>

#include "util/child_process.h"

namespace intro_run {

namespace {

constexpr std::string_view kEmulatorAbortLine = "tcg fatal error";

}  // namespace

GuardedEnd RunGuarded(const std::function<int()>& body) {
  util::ChildSettings settings;
  settings.error_line = [](const std::string& line) {
    if (line.find(kEmulatorAbortLine) == std::string::npos) std::cerr << line << std::flush;
  };
  const util::ChildEnd end = util::RunChild(body, settings);
  if (!end.started) return {body(), ""};  // no process to spare: run unguarded
  if (end.exit_status >= 0) return {end.exit_status, end.out};
  std::cerr << "intro-run: the run failed: "
            << (end.signal == SIGABRT
                    ? std::string("the x86 emulator aborted on code of the program that it "
                                  "cannot translate (a far jump or call through a register)")
                    : "the run ended with signal " + std::to_string(end.signal) + " (" +
                          strsignal(end.signal) + ")")
            << "\n";
  return {1, ""};
}

}  // namespace intro_run
