// The command line of intro-run.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "tester/scenario.h"

namespace intro_run {

struct PassFile {
  int pass = 0;
  std::string path;
};

struct Options {
  int frames = tester::kDefaultPasses;
  std::vector<tester::ScheduledKey> keys;
  std::optional<int> break_pass;
  std::vector<PassFile> dumps;
  std::vector<PassFile> pngs;
  std::optional<std::string> trace;
  std::optional<std::string> com;      // run this DOS program instead of the native build
  std::optional<std::string> message;  // the native intro's message instead of its own
  std::optional<std::string> gif;
  std::optional<std::string> video;
  int capture_from = 1;  // the passes the GIF and the video hold
  int capture_to = tester::kDefaultPasses;
  int gif_scale = 1;
  bool four_by_three = false;    // --aspect 4:3: --png and the GIF at 5 x 6 pixels a pixel
  std::optional<int> video_fps;  // none: the CRT's own rate, a frame a pass
  bool help = false;
};

// The options, or a message saying what is wrong with the command line.
std::variant<Options, std::string> ParseOptions(const std::vector<std::string>& arguments);

const char* Usage();

// The run that the options script: its last pass, its keys and its Ctrl-Break. What to keep
// of it (dumps, pictures, a trace) is left to the caller.
tester::Scenario ScriptOf(const Options& options);

}  // namespace intro_run
