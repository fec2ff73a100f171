#include "tests/support/differential.h"

#include <algorithm>
#include <vector>

#include "pc/fault.h"
#include "tester/report.h"
#include "tests/support/run.h"

namespace testing_support {

namespace {

struct BuildRun {
  std::string fault;  // empty when the run went through
  tester::ScenarioResult result;
  tester::Dump end;  // frame memory and DAC once the run has ended
};

BuildRun RunOn(Build build, tester::Scenario scenario) {
  scenario.trace = true;
  pc::Machine machine;
  BuildRun run;
  try {
    run.result = RunIntroOn(build, machine, scenario);
  } catch (const pc::RunFault& fault) {
    run.fault = fault.what();
  }
  run.end = tester::TakeDump(machine);
  return run;
}

std::string TraceLine(const std::vector<tester::PortWrite>& trace, size_t i) {
  if (i >= trace.size()) return "(none)";
  std::string line = tester::TraceText({trace[i]});
  line.pop_back();
  return "\"" + line + "\"";
}

std::string TraceDifference(const std::vector<tester::PortWrite>& native,
                            const std::vector<tester::PortWrite>& dos) {
  if (native == dos) return "";
  const size_t i = size_t(
      std::mismatch(native.begin(), native.end(), dos.begin(), dos.end()).first - native.begin());
  return "trace line " + std::to_string(i + 1) + ": native " + TraceLine(native, i) +
         ", INTRO.COM " + TraceLine(dos, i) + " (" + std::to_string(native.size()) + " and " +
         std::to_string(dos.size()) + " lines)";
}

std::string BytesDifference(const std::string& what, const std::vector<uint8_t>& native,
                            const std::vector<uint8_t>& dos) {
  if (native == dos) return "";
  const size_t i = size_t(
      std::mismatch(native.begin(), native.end(), dos.begin(), dos.end()).first - native.begin());
  return what + " at byte " + std::to_string(i) + ": native " +
         (i < native.size() ? std::to_string(native[i]) : "(none)") + ", INTRO.COM " +
         (i < dos.size() ? std::to_string(dos[i]) : "(none)");
}

// Control characters as C escapes, for a message of one line.
std::string Visible(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\r' ? "\\r" : c == '\n' ? "\\n" : std::string(1, c);
  return out;
}

std::string BuildsDifference(const BuildRun& native, const BuildRun& dos) {
  if (!native.fault.empty() || !dos.fault.empty()) {
    if (native.fault == dos.fault) return "both builds fault: " + native.fault;
    return "fault: native \"" + native.fault + "\", INTRO.COM \"" + dos.fault + "\"";
  }
  const std::string native_summary = tester::SummaryJson(native.result);
  const std::string dos_summary = tester::SummaryJson(dos.result);
  if (native_summary != dos_summary)
    return "summary: native " + native_summary + ", INTRO.COM " + dos_summary;
  for (const std::string& difference :
       {TraceDifference(native.result.trace, dos.result.trace),
        BytesDifference("frame memory at the end", native.end.frame_memory, dos.end.frame_memory),
        BytesDifference("DAC at the end", native.end.dac, dos.end.dac)})
    if (!difference.empty()) return difference;
  return "";
}

}  // namespace

std::string BrokenInvariant(const tester::Scenario& scenario,
                            const tester::ScenarioResult& result) {
  if (result.exit_code == 0 && (result.video_mode != 3 || !result.teletype.empty()))
    return "exit code 0 left mode " + std::to_string(result.video_mode) + " and teletype \"" +
           Visible(result.teletype) + "\"";
  if (result.exit_code == 255 && (result.teletype != "^C\r\n" || !result.keys_left.empty()))
    return "exit code 255 left teletype \"" + Visible(result.teletype) + "\" and " +
           std::to_string(result.keys_left.size()) + " keys in the buffer";
  const bool typed_ahead =
      std::any_of(scenario.keys.begin(), scenario.keys.end(),
                  [](const tester::ScheduledKey& key) { return key.pass == 0; });
  // The poll of pass 1 sees the key, unless the run is stopped right there.
  if (typed_ahead && (result.passes != 1 || (scenario.last_pass > 1 && result.ended == "frames")))
    return "a key typed ahead, and the intro ended by " + result.ended + " in pass " +
           std::to_string(result.passes);
  return "";
}

std::string CheckScenario(const tester::Scenario& scenario) {
  const BuildRun native = RunOn(Build::kNative, scenario);
  const BuildRun dos = RunOn(Build::kDosProgram, scenario);
  if (std::string difference = BuildsDifference(native, dos); !difference.empty())
    return "the builds differ: " + difference;
  if (std::string broken = BrokenInvariant(scenario, native.result); !broken.empty())
    return "both builds break an invariant: " + broken;
  return "";
}

}  // namespace testing_support
