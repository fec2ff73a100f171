// Runs the intro under a scenario, in each of its builds, on a machine the test can inspect.
#pragma once

#include <string>
#include <vector>

#include "pc/machine.h"
#include "pc/scenario.h"

namespace testing_support {

enum class Build { kNative, kDosProgram };

std::string BuildName(Build build);
// The native build, and INTRO.COM where this build has it.
std::vector<Build> AllBuilds();

// Runs the intro on `machine` until it ends or the machine is stopped.
void RunProgramOn(Build build, pc::Machine& machine);
pc::ScenarioResult RunIntroOn(Build build, pc::Machine& machine, const pc::Scenario& scenario);

// A scenario that only stops after `frames` passes.
pc::Scenario RunFor(int frames);

}  // namespace testing_support
