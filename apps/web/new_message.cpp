#include "apps/web/new_message.h"

#include <emscripten/emscripten.h>

#include <optional>
#include <string>

#include "apps/web/page_run.h"
#include "intro/native_message.h"

namespace {

std::optional<std::string> new_message;

}  // namespace

namespace web {

bool TakeNewMessage() {
  if (!new_message) return false;
  native_intro::UseMessageInNativeIntro(*new_message);
  new_message.reset();
  return true;
}

}  // namespace web

extern "C" {

// Runs the intro again with `message` (UTF-8, `message_size` bytes, whole), which the rules
// take: a live run stops at its next animation frame and runs again with it.
EMSCRIPTEN_KEEPALIVE void web_use_message(const char* message, int message_size) {
  new_message = std::string(message, size_t(message_size));
  web::PageRun::StopLiveRun();
}

}  // extern "C"
