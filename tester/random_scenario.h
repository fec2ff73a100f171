// Random scenarios, for runs that compare the builds on many situations nobody wrote down:
// keys typed ahead and at random passes, extended keys and Ctrl-letters, bursts of more keys
// than the BIOS buffer holds, a Ctrl-Break at a random pass or right after the intro takes
// its key. Each can be written as the intro-run options that run it again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pc/keyboard_buffer.h"
#include "tester/run_options.h"
#include "tester/scenario.h"

namespace tester {

// Scenario `index` of the series `seed`. The same pair always gives the same scenario, on any
// machine, so a series can be split over processes and any one of it made again alone.
Scenario RandomScenario(uint64_t seed, uint64_t index);

// The intro-run arguments for the scenario (IntroRunArguments, run_options.h) as one line, quoted
// for a shell where needed: "--frames 37 --key '5:&'".
std::string IntroRunOptions(const Scenario& scenario);

// `word` as a shell reads it back: as it is when it holds only characters a shell takes
// literally, else in single quotes ('it'\''s'); and words so quoted, one space apart.
std::string ShellWord(const std::string& word);
std::string ShellLine(const std::vector<std::string>& words);

}  // namespace tester
