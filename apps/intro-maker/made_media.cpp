#include "apps/intro-maker/made_media.h"

#include <filesystem>

#include "capture/gif_capture.h"
#include "capture/looping_passes.h"
#include "capture/video_capture.h"
#include "capture/video_module.h"
#include "intro/intro.h"
#include "intro/native_message.h"
#include "message/message_rules.h"
#include "pc/fault.h"
#include "pc/native_runner.h"

namespace intro_maker {

namespace {

// The GIF at 4:3 in VGA's 640 × 480: each 5 × 5 pixels of 320 × 200 become 10 × 12, so each
// pixel is 2 wide and 2 or 3 high, and the letters stand 19 or 20 pixels high. The GIF of the
// intro's own text (588 pictures) takes 1.8 MB; at 800 × 600 it took 2.4 MB, and at the
// 1600 × 1200 of intro-run --aspect 4:3 5.7 MB.
constexpr capture::PixelSize kGifPixel{10, 12, 5};

// Runs the native intro for `passes` with `capture` attached, and finishes the capture.
template <class Capture>
std::string RunInto(Capture& capture, int passes) {
  tester::Scenario scenario;
  scenario.last_pass = passes;
  capture.AttachTo(scenario);
  pc::Machine machine;
  try {
    tester::RunScenario(scenario, machine,
                        [&] { pc::NativeRunner(machine).Run([] { StartIntro(); }); });
  } catch (const pc::RunFault& fault) {
    capture.Finish();  // leaves no temporary file
    return "the run failed: " + std::string(fault.what());
  }
  return capture.Finish();
}

}  // namespace

std::string PadToLoop(std::string& text) {
  std::string padded = capture::PaddedToLoop(text);
  if (padded.size() > message::MaxMessageLength)
    return "--pad-to-loop: " + std::to_string(text.size()) + " characters would become " +
           std::to_string(padded.size()) + ", more than the " +
           std::to_string(message::MaxMessageLength) + " the intro holds";
  text = std::move(padded);
  return "";
}

std::variant<Outputs, std::string> CaptureMedia(const std::string& folder,
                                                std::string_view message) {
  // FFmpeg's libraries come in the video module, found beside intro-run's; it is loaded
  // before either run, so that a missing one fails at once.
  auto loaded = capture::LoadVideoModule();
  if (const auto* error = std::get_if<std::string>(&loaded)) return *error;
  capture::OpenVideoEncoder* const video_encoder = std::get<capture::OpenVideoEncoder*>(loaded);
  native_intro::UseMessageInNativeIntro(message);
  const capture::PassRange passes = capture::LoopingPasses(message);
  const auto path = [&](const char* name) {
    return (std::filesystem::path(folder) / name).string();
  };
  Outputs outputs;
  // An output that cannot be opened fails before its run.
  const auto open = [&](const char* name) {
    outputs.push_back(std::make_unique<util::OutputFile>(path(name), util::Links::kWithinFolder));
    return outputs.back()->error();
  };
  if (std::string error = open(kMediaNames[0]); !error.empty()) return error;
  capture::GifCapture gif(*outputs.back(), passes.from, passes.to, kGifPixel);
  if (std::string error = RunInto(gif, passes.to); !error.empty()) return error;
  if (std::string error = open(kMediaNames[1]); !error.empty()) return error;
  capture::VideoCapture video(*outputs.back(), video_encoder, capture::VideoFormat::kMp4,
                              passes.from, passes.to, std::nullopt);
  if (std::string error = RunInto(video, passes.to); !error.empty()) return error;
  return outputs;
}

}  // namespace intro_maker
