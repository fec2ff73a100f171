// The native build and INTRO.COM under one scenario, compared as intro-run shows a run: the
// JSON summary, the port trace, and frame memory with the DAC once the run has ended. Each
// run must also keep the invariants that hold whatever the build.
#pragma once

#include <string>

#include "tester/scenario.h"

namespace testing_support {

// What is wrong with the scenario's runs: how the builds differ, or which invariant a run
// breaks; an empty string when nothing is.
std::string CheckScenario(const tester::Scenario& scenario);

// The invariant that `result`, a run of `scenario`, breaks; empty when it keeps them all:
// - exit code 0 leaves mode 03h and nothing written through the teletype;
// - exit code 255 leaves "^C" CR LF on the teletype and the BIOS buffer empty;
// - a key typed ahead ends the intro in pass 1 (by that key or by a Ctrl-Break in the same
//   pass or right after the key read), unless the run is stopped there.
std::string BrokenInvariant(const tester::Scenario& scenario, const tester::ScenarioResult& result);

}  // namespace testing_support
