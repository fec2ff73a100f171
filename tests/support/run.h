// Runs the intro under a scenario, in each of its builds, on a machine the test can inspect.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "pc/machine.h"
#include "tester/scenario.h"

namespace testing_support {

// The native build, and INTRO.COM under the X86 runner.
enum class Build { kNative, kDosProgram };

std::string BuildName(Build build);
std::vector<Build> AllBuilds();
// So that GoogleTest names the build when it prints a parameter.
inline void PrintTo(Build build, std::ostream* out) {
  *out << BuildName(build);
}

// Runs the intro on `machine` until it ends or the machine is stopped.
void RunProgramOn(Build build, pc::Machine& machine);
tester::ScenarioResult RunIntroOn(Build build, pc::Machine& machine,
                                  const tester::Scenario& scenario);

// A scenario that only stops after `passes` passes.
tester::Scenario RunFor(int passes);

// A suite that runs once for each build; GetParam() is the build under test.
class EachBuildTest : public ::testing::TestWithParam<Build> {
 protected:
  tester::ScenarioResult Run(const tester::Scenario& scenario) {
    return RunIntroOn(GetParam(), machine, scenario);
  }
  pc::Machine machine;
};

// Test names end in the build: Native or IntroCom.
struct BuildParamName {
  template <typename ParamInfo>
  std::string operator()(const ParamInfo& info) const {
    return BuildName(info.param);
  }
};

}  // namespace testing_support

#define INSTANTIATE_FOR_EACH_BUILD(Suite)                                                    \
  INSTANTIATE_TEST_SUITE_P(Builds, Suite, ::testing::ValuesIn(testing_support::AllBuilds()), \
                           testing_support::BuildParamName())
