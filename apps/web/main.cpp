// The intro on a web page: it takes the page's own message, when the page has one, and of its
// address's parameters (page/page.js) those of a scripted run (address_script.h), and nothing
// else. page.js calls web_frame at each animation frame while a run goes on, and
// web_run_again when the user asks for the intro again.
#include <emscripten/emscripten.h>

#include <optional>
#include <string>

#include "apps/web/address_script.h"
#include "apps/web/new_message.h"
#include "apps/web/page_bridge.h"
#include "apps/web/page_run.h"
#include "intro/intro.h"
#include "intro/native_message.h"
#include "message/message_rules.h"
#include "util/json_string.h"

namespace {

// The page writes a key's `code` and `key`, each ended by a zero byte, here.
char key_text[64];

// The intro in its pieces: the start-up and the preparation, its passes, its end.
constexpr pc::SteppedProgram kIntro = {
    .start =
        [] {
          StartUp();
          PrepareIntro();
        },
    .pass = RunPass,
    .end = EndIntro,
};

// With none of the address's scripted options the run is live.
std::optional<tester::Scenario> script;
std::optional<web::PageRun> run;

void StartRun() {
  web::TakeNewMessage();
  run.reset();
  run.emplace(script, kIntro);
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE char* web_key_text() {
  return key_text;
}

// A key going down on the page: 0 nothing, 1 a key or Ctrl-Break for the intro, 2 the
// full-screen switch.
EMSCRIPTEN_KEEPALIVE int web_key_down(int ctrl, int alt) {
  key_text[sizeof key_text - 1] = '\0';
  const std::string code = key_text;
  const std::string key = key_text + std::min(code.size() + 1, sizeof key_text - 1);
  using Kind = keyboard::KeyAction::Kind;
  switch (web::PageRun::KeyDown(code, key, {.ctrl = bool(ctrl), .alt = bool(alt)})) {
    case Kind::kBiosKey:
    case Kind::kCtrlBreak:
      return 1;
    case Kind::kToggleFullScreen:
      return 2;
    case Kind::kNothing:
      break;
  }
  return 0;
}

// One animation frame of the run: 1 while it goes on, 0 once it has ended.
EMSCRIPTEN_KEEPALIVE int web_frame() {
  if (!run) return 0;
  if (run->Frame()) return 1;
  // A new message from the maker page runs the intro again at once.
  if (!web::TakeNewMessage()) return 0;
  StartRun();
  return 1;
}

// The user asks for the intro again, once it has ended: 1 when it runs again, 0 when the
// page cannot run it (its message or its address is wrong).
EMSCRIPTEN_KEEPALIVE int web_run_again() {
  if (!run) return 0;
  StartRun();
  return 1;
}

}  // extern "C"

int main() {
  // The page's own message, when it has one, then its address's parameters.
  if (const auto message = web::PageMessage()) {
    if (const std::string error = message::MessageError(*message); !error.empty()) {
      web::ReportError(("The page's message cannot be shown: " + error + ".").c_str(), false);
      return 0;
    }
    native_intro::UseMessageInNativeIntro(*message);
  }
  web::UsePageColors();
  auto parsed = web::AddressScript(web::AddressParameters());
  if (const auto* message = std::get_if<std::string>(&parsed)) {
    // The characters that would not show as themselves (a zero byte, a line feed, U+202E...) as
    // \u0000, \u000a, \u202e..., so that the message shows the value as the address gave it.
    const std::string visible = util::Escaped(*message, util::kShownEscapes);
    web::ReportError(("The address asks for a run the page cannot make: " + visible +
                      ". It takes " + web::kAddressScriptForms + ", as intro-run's options.")
                         .c_str(),
                     false);
    return 0;
  }
  script = std::move(std::get<std::optional<tester::Scenario>>(parsed));
  StartRun();
  return 0;
}
