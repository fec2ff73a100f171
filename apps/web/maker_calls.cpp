// The maker page's module of its own (page/maker.js), beside the intro's: the rules of the
// fields (the message, the board's name, the ad's version, the lines about the board, the ZIP's
// name), and the ZIP, the logon screen and intro.html made by the maker's own C++, as
// intro-maker makes them. Each text comes in as UTF-8 and its length in bytes, whole: a zero
// byte in a field is a character the rules refuse, not its end. Bytes go out through one buffer,
// valid until the next call, whose size web_result_size tells.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ansi_screens/terminal_picture.h"
#include "maker/board_ad.h"
#include "maker/board_screens.h"
#include "maker/intro_page.h"
#include "maker/release_files.h"

namespace {

std::string answer;
std::vector<uint8_t> result;

std::string_view Text(const char* bytes, int size) {
  return {bytes, size_t(size)};
}

const uint8_t* Give(std::vector<uint8_t> bytes) {
  result = std::move(bytes);
  return result.data();
}

// The ad as the page's fields give it. The lines about the board are those of one text, as
// intro-maker's --about options: a line end after the last ends it, and an empty text has none.
maker::BoardAd AdOf(std::string_view board, std::string_view version, std::string_view about,
                    std::string_view zip_name) {
  maker::BoardAd ad;
  ad.board_name = board;
  ad.version = version;
  ad.zip_name = zip_name;
  for (std::size_t start = 0; start < about.size();) {
    const std::size_t end = std::min(about.find('\n', start), about.size());
    ad.about.emplace_back(about.substr(start, end - start));
    start = end + 1;
  }
  return ad;
}

}  // namespace

extern "C" {

// The first thing wrong with the fields, as intro-maker says it after its option's name; empty
// when all are fine.
EMSCRIPTEN_KEEPALIVE const char* web_maker_error(const char* message, int message_size,
                                                 const char* board, int board_size,
                                                 const char* version, int version_size,
                                                 const char* about, int about_size, const char* zip,
                                                 int zip_size) {
  const auto error = maker::FirstFieldError(
      Text(message, message_size), AdOf(Text(board, board_size), Text(version, version_size),
                                        Text(about, about_size), Text(zip, zip_size)));
  answer = error ? error->message : "";
  return answer.c_str();
}

// The intro's own message.
EMSCRIPTEN_KEEPALIVE const char* web_own_message() {
  answer = com_image::OwnMessage(com_image::BuiltIntroParts());
  return answer.c_str();
}

// The board's name that the intro advertises.
EMSCRIPTEN_KEEPALIVE const char* web_own_board() {
  return message::DefaultBoardName;
}

// The ZIP for the fields, dated `seconds` after 1970; none when they are not as the rules take
// them.
EMSCRIPTEN_KEEPALIVE const uint8_t* web_make_zip(const char* message, int message_size,
                                                 const char* board, int board_size,
                                                 const char* version, int version_size,
                                                 const char* about, int about_size, const char* zip,
                                                 int zip_size, double seconds) {
  auto made = maker::MakeReleaseFiles(com_image::BuiltIntroParts(), Text(message, message_size),
                                      AdOf(Text(board, board_size), Text(version, version_size),
                                           Text(about, about_size), Text(zip, zip_size)),
                                      int64_t(seconds));
  if (auto* files = std::get_if<maker::ReleaseFiles>(&made))
    return Give(std::move(files->intro_zip));
  return Give({});
}

// The board's logon screen for the fields: STEM.ANS as the ZIP holds it (SAUCE dated `seconds`
// after 1970), or, with `picture`, as a terminal shows it: 640 x 400 pixels, four bytes each
// (red, green, blue, 255) for a canvas. None when the fields are not as the rules take them.
EMSCRIPTEN_KEEPALIVE const uint8_t* web_make_logon(const char* message, int message_size,
                                                   const char* board, int board_size,
                                                   const char* version, int version_size,
                                                   const char* about, int about_size,
                                                   const char* zip, int zip_size, double seconds,
                                                   int picture) {
  const std::string_view text = Text(message, message_size);
  const maker::BoardAd ad = AdOf(Text(board, board_size), Text(version, version_size),
                                 Text(about, about_size), Text(zip, zip_size));
  if (maker::FirstFieldError(text, ad)) return Give({});
  const std::string ans = maker::MakeLogonFiles(text, ad, int64_t(seconds)).ans;
  if (!picture) return Give(std::vector<uint8_t>(ans.begin(), ans.end()));
  const pc::Picture shown = ansi_screens::DrawScreen(ansi_screens::PlayFile(ans).screen);
  std::vector<uint8_t> pixels(shown.rgb.size() * 4);
  for (std::size_t i = 0; i < shown.rgb.size(); ++i) {
    const uint32_t rgba = pc::kRgbaBytes.FromRgb(shown.rgb[i]);
    for (int byte = 0; byte < 4; ++byte) pixels[4 * i + byte] = uint8_t(rgba >> (8 * byte));
  }
  return Give(std::move(pixels));
}

// `page` (the intro's self-contained page) with the message and the board; none when the page
// has no place for them.
EMSCRIPTEN_KEEPALIVE const uint8_t* web_make_page(const char* page, int page_size,
                                                  const char* message, int message_size,
                                                  const char* board, int board_size) {
  const std::optional<std::string> made =
      maker::IntroPageFor(Text(page, page_size), com_image::BuiltIntroParts(),
                          Text(message, message_size), Text(board, board_size));
  if (!made) return Give({});
  return Give(std::vector<uint8_t>(made->begin(), made->end()));
}

EMSCRIPTEN_KEEPALIVE int web_result_size() {
  return int(result.size());
}

}  // extern "C"
