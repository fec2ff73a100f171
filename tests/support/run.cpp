#include "tests/support/run.h"

#include "intro/intro.h"
#include "pc/native_runner.h"

namespace testing_support {

std::string BuildName(Build build) {
  return build == Build::kNative ? "Native" : "IntroCom";
}

std::vector<Build> AllBuilds() {
  return {Build::kNative};
}

void RunProgramOn(Build build, pc::Machine& machine) {
  (void)build;
  pc::NativeRunner(machine).Run([] { StartIntro(); });
}

pc::ScenarioResult RunIntroOn(Build build, pc::Machine& machine, const pc::Scenario& scenario) {
  return pc::RunScenario(scenario, machine, [&] { RunProgramOn(build, machine); });
}

pc::Scenario RunFor(int frames) {
  pc::Scenario scenario;
  scenario.frames = frames;
  return scenario;
}

}  // namespace testing_support
