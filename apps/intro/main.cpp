// intro: the intro in a window, in real time, until a key is pressed; no arguments, like the
// DOS program, and its exit status: 0, or 255 after Ctrl-Break.
#include <iostream>

#include "apps/intro/intro_window.h"
#include "apps/intro/windowed_intro.h"
#include "intro/intro.h"
#include "pc/native_runner.h"

int main(int argc, char**) {
  if (argc > 1) {
    std::cerr << "intro: takes no arguments; intro-run runs the intro headless, with options\n";
    return 2;
  }
  intro_window::IntroWindow window;
  if (!window.opened()) {
    std::cerr << "intro: " << window.error() << "\n";
    return 1;
  }
  pc::Machine machine;
  return intro_window::RunWindowedIntro(
      window, machine, [&machine] { pc::NativeRunner(machine).Run([] { StartIntro(); }); });
}
