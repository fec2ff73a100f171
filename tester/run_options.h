// The options of a scripted run, as intro-run takes them on its command line and the web page
// in its address: one table (run_options.cpp) says for each its name, the form of its value,
// its range, its default, its help line and its field, and parsing, --help, the page's address
// and generated command lines all come from it.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "pc/cpu_model.h"
#include "tester/scenario.h"

namespace tester {

struct PassFile {
  int pass = 0;
  std::string path;
};

struct Options {
  Options();  // each option at its default (run_options.cpp's table)

  // --frames; without it, the later of kDefaultPasses and the capture's last pass.
  int last_pass = kDefaultPasses;
  std::vector<ScheduledKey> keys;
  std::optional<int> break_pass;
  std::vector<PassFile> dumps;
  std::vector<PassFile> pngs;
  std::optional<std::string> trace;
  std::optional<std::string> com;      // run this DOS program instead of the native build
  pc::CpuModel cpu;                    // the CPU that runs it
  std::optional<std::string> message;  // the native intro's message instead of its own
  std::optional<std::string> gif;
  std::optional<std::string> video;
  int capture_from;               // the passes the GIF and the video hold
  std::optional<int> capture_to;  // none: one round of the text (CaptureLastPass)
  int gif_scale;
  bool four_by_three = false;           // --aspect 4:3: --png and the GIF at 5 x 6 pixels a pixel
  std::optional<int> video_fps;         // none: the CRT's own rate, a frame a pass
  std::optional<std::string> terminal;  // the run as an ANSI terminal's stream
  std::string terminal_colors;          // its tier: palette, 256 or 16
  bool terminal_utf8 = false;           // its glyphs in UTF-8 instead of code page 437
  bool terminal_repeat = false;         // runs of like cells as a glyph and REP (CSI n b)
  bool help = false;
  bool version = false;
};

// The options, or a message saying what is wrong with the command line.
std::variant<Options, std::string> ParseOptions(const std::vector<std::string>& arguments);

// The options that a web page's address may give (?frames=N ...), read from its name and
// value pairs; names that are no such option are left alone, as an address may carry others.
// None when it gives none of them.
std::variant<std::optional<Options>, std::string> ParseAddressOptions(
    const std::vector<std::pair<std::string, std::string>>& parameters);
// Those options, for a message: "?frames=N, ?key=F:KEY and ?break=F".
std::string AddressOptionsHelp();

// intro-run's --help.
std::string Usage();

using message::kPassesACharacter;

// The last pass that the GIF and the video hold: --to, or one round of the scroller's text,
// kPassesACharacter a character (kDefaultPasses for the intro's own text and for --com's
// program).
int CaptureLastPass(const Options& options);

// The run that the options script: its last pass, its keys and its Ctrl-Break. What to keep
// of it (dumps, pictures, a trace) is left to the caller.
Scenario ScriptOf(const Options& options);

// The arguments that give `options` again, one a word, in the table's order.
std::vector<std::string> ArgumentsOf(const Options& options);
// The arguments for a scenario's frames, keys and Ctrl-Break:
// {"--frames", "37", "--key", "0:a", "--break", "12"}.
std::vector<std::string> IntroRunArguments(const Scenario& scenario);

}  // namespace tester
