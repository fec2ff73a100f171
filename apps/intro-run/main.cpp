// intro-run: the intro headless on the emulated PC, on virtual time.
#include <cstdio>
#include <iostream>
#include <map>
#include <optional>

#include "apps/capture/enlarged_picture.h"
#include "apps/capture/pass_capture.h"
#include "apps/capture/video_capture.h"
#include "apps/intro-run/guarded_run.h"
#include "intro/intro.h"
#include "maker/native_message.h"
#include "pc/fault.h"
#include "pc/native_runner.h"
#include "pc/x86/x86_runner.h"
#include "tester/png_file.h"
#include "tester/report.h"
#include "tester/run_options.h"
#include "util/output_file.h"
#include "util/tool_answers.h"

namespace {

int Fail(const std::string& message) {
  std::cerr << "intro-run: " << message << "\n";
  return 1;
}

tester::Scenario ScenarioOf(const tester::Options& options, std::map<int, pc::Frame>& pictures) {
  tester::Scenario scenario = tester::ScriptOf(options);
  for (const auto& dump : options.dumps) scenario.dump_passes.push_back(dump.pass);
  scenario.trace = options.trace.has_value();
  if (!options.pngs.empty()) {
    scenario.wants_picture = [&options](int pass) {
      for (const auto& png : options.pngs)
        if (png.pass == pass) return true;
      return false;
    };
    scenario.picture_taken = [&pictures](int pass, const pc::Frame& frame) {
      pictures[pass] = frame;
    };
  }
  return scenario;
}

// The run and its outputs; `com_image`: the DOS program to run instead of the native build.
int Run(const tester::Options& options, const std::optional<std::vector<uint8_t>>& com_image) {
  std::map<int, pc::Frame> pictures;
  tester::Scenario scenario = ScenarioOf(options, pictures);
  const capture::PixelSize pixel = options.four_by_three
                                       ? capture::kFourByThree
                                       : capture::PixelSize{options.gif_scale, options.gif_scale};
  std::optional<capture::PassCapture> gif;
  if (options.gif) {
    gif.emplace(*options.gif, options.capture_from, options.capture_to, pixel);
    if (!gif->error().empty()) return Fail(gif->error());
    gif->AttachTo(scenario);
  }
  std::optional<capture::VideoCapture> video;
  if (options.video) {
    video.emplace(*options.video, *capture::VideoFormatOf(*options.video), options.capture_from,
                  options.capture_to, options.video_fps);
    if (!video->error().empty()) return Fail(video->error());
    video->AttachTo(scenario);
  }
  pc::Machine machine;
  tester::ScenarioResult result;
  try {
    result = tester::RunScenario(scenario, machine, [&] {
      if (com_image)
        pc::X86Runner(machine, *com_image).Run();
      else
        pc::NativeRunner(machine).Run([] { StartIntro(); });
    });
  } catch (const pc::RunFault& fault) {
    return Fail("the run failed: " + std::string(fault.what()));
  }

  for (const auto& dump : options.dumps) {
    const auto found = result.dumps.find(dump.pass);
    if (found == result.dumps.end())
      return Fail(dump.path + ": the run ended before pass " + std::to_string(dump.pass));
    if (auto error = util::WriteFileWhole(dump.path, found->second.bytes()); !error.empty())
      return Fail(error);
  }
  for (const auto& png : options.pngs) {
    const auto found = pictures.find(png.pass);
    if (found == pictures.end())
      return Fail(png.path + ": the run ended before pass " + std::to_string(png.pass));
    const pc::Frame& picture = found->second;
    const auto bytes = tester::EncodePng(
        options.four_by_three ? capture::Enlarged(picture, capture::kFourByThree) : picture);
    if (auto error = util::WriteFileWhole(png.path, bytes); !error.empty()) return Fail(error);
  }
  if (options.trace)
    if (auto error = util::WriteFileWhole(*options.trace, tester::TraceText(result.trace));
        !error.empty())
      return Fail(error);
  if (gif)
    if (auto error = gif->Finish(); !error.empty()) return Fail(error);
  if (video)
    if (auto error = video->Finish(); !error.empty()) return Fail(error);

  std::cout << tester::SummaryJson(result) << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string usage = tester::Usage();
  const util::ToolAnswers answers("intro-run", usage);
  const auto parsed = tester::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (const auto* message = std::get_if<std::string>(&parsed)) return answers.UsageError(*message);
  const auto& options = std::get<tester::Options>(parsed);
  if (options.help) return answers.Answer(util::kHelpAsked);
  if (options.version) return answers.Answer(util::kVersionAsked);
  if (options.video && !capture::VideoFormatOf(*options.video))
    return answers.UsageError("--video: " + *options.video +
                              " does not end in .mp4, .webm or .mkv");
  // The DOS program runs instead of the native build; its file is read before anything runs.
  std::optional<std::vector<uint8_t>> com_image;
  if (options.com) {
    try {
      com_image = pc::ReadProgramFile(*options.com);
    } catch (const pc::RunFault& fault) {
      return Fail(fault.what());
    }
  }

  if (!com_image) {
    if (options.message) maker::UseMessageInNativeIntro(*options.message);
    return Run(options, std::nullopt);
  }
  return intro_run::RunGuarded(
      [&] { return Run(options, com_image); },
      [&](int pid) {
        for (const auto& capture : {options.gif, options.video})
          if (capture) std::remove(util::OutputFile::TemporaryPath(*capture, pid).c_str());
      });
}
