#include "tests/support/run.h"

#include <string_view>

#include "intro/intro.h"
#include "pc/native_runner.h"
#include "pc/x86/x86_runner.h"

namespace testing_support {

std::string BuildName(Build build) {
  return build == Build::kNative ? "Native" : "IntroCom";
}

namespace {
// INTRO.COM's path in the build.
constexpr std::string_view kIntroCom = INTRO_COM;

const std::vector<uint8_t>& IntroComImage() {
  static const std::vector<uint8_t> image = pc::ReadProgramFile(std::string(kIntroCom));
  return image;
}
}  // namespace

std::vector<Build> AllBuilds() {
  return {Build::kNative, Build::kDosProgram};
}

void RunProgramOn(Build build, pc::Machine& machine) {
  if (build == Build::kDosProgram)
    pc::X86Runner(machine, IntroComImage()).Run();
  else
    pc::NativeRunner(machine).Run([] { StartIntro(); });
}

tester::ScenarioResult RunIntroOn(Build build, pc::Machine& machine,
                                  const tester::Scenario& scenario) {
  return tester::RunScenario(scenario, machine, [&] { RunProgramOn(build, machine); });
}

tester::Scenario RunFor(int passes) {
  tester::Scenario scenario;
  scenario.last_pass = passes;
  return scenario;
}

}  // namespace testing_support
