// intro: the intro in a window, in real time, until a key is pressed; no arguments but --help
// and --version, like the DOS program, and its exit status: 0, or 255 after Ctrl-Break.
#include <string>

#include "apps/intro/display_loss.h"
#include "apps/intro/intro_window.h"
#include "apps/intro/windowed_intro.h"
#include "intro/intro.h"
#include "pc/native_runner.h"
#include "util/tool_answers.h"

namespace {

constexpr char kUsage[] =
    "usage: intro [--help | --version]\n"
    "Shows the intro in a window, in real time, until a key is pressed; Alt+Enter switches full\n"
    "screen. Exits with 0, or 255 after Ctrl-Break. intro-run runs it headless, with options.\n";

}  // namespace

int main(int argc, char** argv) {
  const util::ToolAnswers answers("intro", kUsage);
  if (argc == 2 &&
      (argv[1] == std::string(util::kHelpAsked) || argv[1] == std::string(util::kVersionAsked)))
    return answers.Answer(argv[1]);
  if (argc > 1) {
    std::string given;
    for (int i = 1; i < argc; ++i) given += std::string(i > 1 ? " " : "") + argv[i];
    return answers.UsageError("takes no arguments but --help or --version, not " + given);
  }
  intro_window::IntroWindow window;
  if (!window.opened()) return answers.Fail(window.error());
  intro_window::EndInOneLineWhenTheDisplayIsLost(window.sdl_window());
  pc::Machine machine;
  return intro_window::RunWindowedIntro(
      window, machine, [&machine] { pc::NativeRunner(machine).Run([] { StartIntro(); }); });
}
