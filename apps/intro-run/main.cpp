// intro-run: the intro headless on the emulated PC, on virtual time.
#include <iostream>
#include <optional>

#include "apps/intro-run/guarded_run.h"
#include "apps/intro-run/output_paths.h"
#include "apps/intro-run/run_outputs.h"
#include "apps/intro-run/trace_stream.h"
#include "capture/enlarged_picture.h"
#include "capture/gif_capture.h"
#include "capture/video_capture.h"
#include "capture/video_module.h"
#include "intro/intro.h"
#include "intro/native_message.h"
#include "pc/fault.h"
#include "pc/native_runner.h"
#include "pc/x86/x86_runner.h"
#include "terminal/terminal_capture.h"
#include "tester/png_file.h"
#include "tester/report.h"
#include "tester/run_options.h"
#include "util/signal_cleanup.h"
#include "util/tool_answers.h"

namespace {

int Fail(const std::string& message) {
  std::cerr << "intro-run: " << message << "\n";
  return 1;
}

tester::Scenario ScenarioOf(const tester::Options& options) {
  tester::Scenario scenario = tester::ScriptOf(options);
  for (const auto& dump : options.dumps) scenario.dump_passes.push_back(dump.pass);
  if (!options.pngs.empty())
    scenario.wants_picture = [&options](int pass) {
      for (const auto& png : options.pngs)
        if (png.pass == pass) return true;
      return false;
    };
  return scenario;
}

terminal::StreamStyle TerminalStyleOf(const tester::Options& options) {
  const terminal::Tier tier = options.terminal_colors == "256"  ? terminal::Tier::kCells256
                              : options.terminal_colors == "16" ? terminal::Tier::kCells16
                                                                : terminal::Tier::kPalette;
  return {tier, options.terminal_utf8 ? terminal::Charset::kUtf8 : terminal::Charset::kCp437,
          options.terminal_repeat};
}

// Each --png as its picture is taken, written at once: a run of a thousand pictures holds none
// of them, and no file open.
class PngWriter {
 public:
  PngWriter(const tester::Options& options, intro_run::RunOutputs& outputs)
      : options_(options), outputs_(outputs), written_(options.pngs.size()) {}

  void Take(int pass, const pc::Picture& picture) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < options_.pngs.size(); ++i) {
      if (options_.pngs[i].pass != pass || written_[i]) continue;
      if (bytes.empty())
        bytes = tester::EncodePng(
            options_.four_by_three ? capture::Enlarged(picture, capture::kFourByThree) : picture);
      written_[i] = true;
      if (!outputs_.png(i).WriteAndClose(bytes) && error_.empty()) error_ = outputs_.png(i).error();
    }
  }
  // After the run: an empty string, or what went wrong first.
  std::string Finish() const {
    if (!error_.empty()) return error_;
    for (size_t i = 0; i < options_.pngs.size(); ++i)
      if (!written_[i])
        return options_.pngs[i].path + ": the run ended before pass " +
               std::to_string(options_.pngs[i].pass);
    return {};
  }

 private:
  const tester::Options& options_;
  intro_run::RunOutputs& outputs_;
  std::vector<bool> written_;
  std::string error_;
};

// The run, its outputs written into `outputs` but not committed; `com_image`: the DOS program
// to run instead of the native build; `video_encoder`: the video module's, for --video.
// Status 0 with the summary in `summary`, or a failure.
int Run(const tester::Options& options, const std::optional<std::vector<uint8_t>>& com_image,
        capture::OpenVideoEncoder* video_encoder, intro_run::RunOutputs& outputs,
        std::string& summary) {
  tester::Scenario scenario = ScenarioOf(options);
  PngWriter pngs(options, outputs);
  scenario.picture_taken = [&pngs](int pass, const pc::Picture& picture) {
    pngs.Take(pass, picture);
  };
  std::optional<intro_run::TraceStream> trace;
  if (outputs.trace()) {
    trace.emplace(*outputs.trace());
    scenario.port_written = [&trace](const tester::PortWrite& write) { trace->Add(write); };
  }
  const capture::PixelSize pixel = options.four_by_three
                                       ? capture::kFourByThree
                                       : capture::PixelSize{options.gif_scale, options.gif_scale};
  std::optional<capture::GifCapture> gif;
  if (outputs.gif()) {
    gif.emplace(*outputs.gif(), options.capture_from, tester::CaptureLastPass(options), pixel);
    gif->AttachTo(scenario);
  }
  std::optional<capture::VideoCapture> video;
  if (outputs.video()) {
    video.emplace(*outputs.video(), video_encoder, *capture::VideoFormatOf(*options.video),
                  options.capture_from, tester::CaptureLastPass(options), options.video_fps);
    video->AttachTo(scenario);
  }
  std::optional<terminal::TerminalCapture> terminal;
  if (outputs.terminal()) {
    terminal.emplace(*outputs.terminal(), TerminalStyleOf(options));
    terminal->AttachTo(scenario);
  }
  pc::Machine machine;
  tester::ScenarioResult result;
  try {
    result = tester::RunScenario(scenario, machine, [&] {
      if (com_image)
        pc::X86Runner(machine, *com_image, options.cpu).Run();
      else
        pc::NativeRunner(machine).Run([] { StartIntro(); });
    });
  } catch (const pc::RunFault& fault) {
    return Fail("the run failed: " + std::string(fault.what()));
  }

  for (size_t i = 0; i < options.dumps.size(); ++i) {
    const auto& dump = options.dumps[i];
    const auto found = result.dumps.find(dump.pass);
    if (found == result.dumps.end())
      return Fail(dump.path + ": the run ended before pass " + std::to_string(dump.pass));
    if (!outputs.dump(i).WriteAndClose(found->second.bytes())) return Fail(outputs.dump(i).error());
  }
  if (auto error = pngs.Finish(); !error.empty()) return Fail(error);
  if (trace)
    if (auto error = trace->Finish(); !error.empty()) return Fail(error);
  if (gif)
    if (auto error = gif->Finish(); !error.empty()) return Fail(error);
  if (video)
    if (auto error = video->Finish(); !error.empty()) return Fail(error);
  if (terminal)
    if (auto error = terminal->Finish(); !error.empty()) return Fail(error);
  summary = tester::SummaryJson(result) + "\n";
  return 0;
}

// The summary first, then the run's outputs, all together: a summary that cannot be written
// (to a full disk, say) is a failed run for the script that reads it, and leaves no output.
int ReportAndCommit(intro_run::RunOutputs& outputs, const std::string& summary) {
  if (const std::string error = util::WriteToStandardOutput(summary); !error.empty())
    return Fail("cannot write the summary: " + error);
  if (const std::string error = outputs.CommitAll(); !error.empty()) return Fail(error);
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
  if (const std::string clash = intro_run::OutputClash(options); !clash.empty())
    return answers.UsageError(clash);
  // FFmpeg's libraries are loaded for a video alone, and before anything runs.
  capture::OpenVideoEncoder* video_encoder = nullptr;
  if (options.video) {
    auto loaded = capture::LoadVideoModule();
    if (const auto* error = std::get_if<std::string>(&loaded)) return Fail(*error);
    video_encoder = std::get<capture::OpenVideoEncoder*>(loaded);
  }
  // Ctrl-C or a kill leaves no temporary file, and no child running on.
  util::CleanUpOnSignals();
  // The DOS program runs instead of the native build; its file is read before anything runs.
  std::optional<std::vector<uint8_t>> com_image;
  if (options.com) {
    try {
      com_image = pc::ReadProgramFile(*options.com);
    } catch (const pc::RunFault& fault) {
      return Fail(fault.what());
    }
  }
  intro_run::RunOutputs outputs(options);
  if (!outputs.error().empty()) return Fail(outputs.error());

  if (!com_image) {
    if (options.message) native_intro::UseMessageInNativeIntro(*options.message);
    std::string summary;
    const int status = Run(options, std::nullopt, video_encoder, outputs, summary);
    return status == 0 ? ReportAndCommit(outputs, summary) : status;
  }
  // The child writes into the outputs opened here; they are committed here, once it has
  // succeeded, and removed here on any failure or signal.
  const intro_run::GuardedEnd end = intro_run::RunGuarded([&] {
    std::string summary;
    const int status = Run(options, com_image, video_encoder, outputs, summary);
    std::cout << summary;
    return status;
  });
  return end.status == 0 ? ReportAndCommit(outputs, end.out) : end.status;
}
