/*
 * Runs the native intro on a machine of its own and hands each picture to an AnsimationMaker that
 * already has the logon screen and the SAUCE record. Message and colours go in before the run,
 * since StartIntro takes no arguments.
 */
#include "apps/intro-maker/made_ansimation.h"

#include "ansi_screens/ansimation.h"
#include "intro/intro.h"
#include "intro/native_message.h"
#include "maker/board_screens.h"
#include "pc/fault.h"
#include "pc/native_runner.h"
#include "pc/timing.h"
#include "tester/scenario.h"

namespace intro_maker {

std::variant<Ansimation, std::string> MakeAnsimation(std::string_view message,
                                                     const maker::BoardAd& ad, int64_t seconds) {
  ansi_screens::AnsimationMaker maker(
      ansi_screens::LayOutLogonScreen(maker::CardOf(message, ad)).screen,
      maker::LogonSauce(ad, seconds));
  native_intro::UseMessageInNativeIntro(message);
  native_intro::UseColorsInNativeIntro(maker::ColorsOf(ad));
  constexpr double kFrameSeconds = double(pc::kFrameTime) / 1e9;
  tester::Scenario scenario;
  // The cast drops a part of a frame: about 70 frames a second for 8 seconds give some 560 passes.
  scenario.last_pass = int(kAnsimationSeconds / kFrameSeconds);
  scenario.wants_picture = [](int) { return true; };
  scenario.picture_taken = [&](int pass, const pc::Picture& picture) {
    // Passes count from 1, so the first picture stands at 0 seconds.
    maker.Add(picture, (pass - 1) * kFrameSeconds);
  };
  pc::Machine machine;
  try {
    tester::RunScenario(scenario, machine,
                        [&] { pc::NativeRunner(machine).Run([] { StartIntro(); }); });
  } catch (const pc::RunFault& fault) {
    return "the run for the ANSImation failed: " + std::string(fault.what());
  }
  return Ansimation{maker::ScreenStem(ad).substr(0, 7) + "A.ANS", maker.Finish()};
}

}  // namespace intro_maker
