// The intro on a web page: the page (page/page.js) starts this with the address's ?frames,
// ?key and ?break as intro-run options, and it runs the intro again each time the user asks.
#include <emscripten/emscripten.h>

#include <optional>
#include <string>
#include <vector>

#include "apps/intro-run/options.h"
#include "apps/web/page_bridge.h"
#include "apps/web/page_run.h"
#include "maker/message_rules.h"
#include "maker/native_message.h"

namespace {

// The page writes a key's `code` and `key`, each ended by a zero byte, here.
char key_text[64];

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

}  // extern "C"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  // The message of a page that the maker made comes first.
  if (arguments.size() >= 2 && arguments[0] == "--message") {
    if (const std::string error = maker::MessageError(arguments[1]); !error.empty()) {
      web::ReportError(("The page's message cannot be shown: " + error + ".").c_str(), false);
      return 0;
    }
    maker::UseMessageInNativeIntro(arguments[1]);
    arguments.erase(arguments.begin(), arguments.begin() + 2);
  }
  std::optional<tester::Scenario> script;
  if (!arguments.empty()) {
    const auto parsed = intro_run::ParseOptions(arguments);
    if (const auto* message = std::get_if<std::string>(&parsed)) {
      web::ReportError(("The address asks for a run the page cannot make: " + *message +
                        ". It takes ?frames=N, ?key=F:KEY and ?break=F, as intro-run's options.")
                           .c_str(),
                       false);
      return 0;
    }
    script = intro_run::ScriptOf(std::get<intro_run::Options>(parsed));
  }
  for (;;) {
    web::PageRun(script).Run();
    web::AwaitRestart();
  }
}
