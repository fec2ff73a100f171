// The maker page's calls (page/maker.js): the rules of a message and a board's name, the intro
// restarted with a new message, and INTRO.ZIP and intro.html made by the maker's own C++, as
// intro-maker makes them. Text comes in as UTF-8 ended by a zero byte; bytes go out through
// one buffer, valid until the next call, whose size web_result_size tells.
#include "apps/web/maker_calls.h"

#include <emscripten/emscripten.h>

#include <optional>
#include <string>
#include <vector>

#include "apps/web/page_run.h"
#include "maker/intro_page.h"
#include "maker/message_rules.h"
#include "maker/native_message.h"
#include "maker/release_files.h"

namespace {

std::string answer;
std::vector<uint8_t> result;
std::optional<std::string> new_message;

const uint8_t* Give(std::vector<uint8_t> bytes) {
  result = std::move(bytes);
  return result.data();
}

}  // namespace

namespace web {

bool TakeNewMessage() {
  if (!new_message) return false;
  maker::UseMessageInNativeIntro(*new_message);
  new_message.reset();
  return true;
}

}  // namespace web

extern "C" {

// The first thing wrong with the message or the board's name, as intro-maker says it; empty
// when both are fine.
EMSCRIPTEN_KEEPALIVE const char* web_maker_error(const char* message, const char* board) {
  answer = maker::MessageError(message);
  if (answer.empty()) answer = maker::BoardNameError(board);
  return answer.c_str();
}

// The intro's own message.
EMSCRIPTEN_KEEPALIVE const char* web_own_message() {
  answer = maker::OwnMessage(maker::BuiltIntroParts());
  return answer.c_str();
}

// The board's name that the intro advertises.
EMSCRIPTEN_KEEPALIVE const char* web_own_board() {
  return maker::DefaultBoardName;
}

// Runs the intro again with `message`, which the rules take: a live run stops at once.
EMSCRIPTEN_KEEPALIVE void web_use_message(const char* message) {
  new_message = message;
  web::PageRun::StopLiveRun();
}

// INTRO.ZIP for the message and the board, dated `seconds` after 1970; none when they are
// not as the rules take them.
EMSCRIPTEN_KEEPALIVE const uint8_t* web_make_zip(const char* message, const char* board,
                                                 double seconds) {
  auto made = maker::MakeReleaseFiles(maker::BuiltIntroParts(), message, board, int64_t(seconds));
  if (auto* files = std::get_if<maker::ReleaseFiles>(&made))
    return Give(std::move(files->intro_zip));
  return Give({});
}

// `page` (the intro's self-contained page) with the message and the board; none when the page
// has no place for them.
EMSCRIPTEN_KEEPALIVE const uint8_t* web_make_page(const char* page, const char* message,
                                                  const char* board) {
  const std::optional<std::string> made = maker::IntroPageFor(page, message, board);
  if (!made) return Give({});
  return Give(std::vector<uint8_t>(made->begin(), made->end()));
}

EMSCRIPTEN_KEEPALIVE int web_result_size() {
  return int(result.size());
}

}  // extern "C"
