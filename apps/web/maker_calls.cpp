// The maker page's module of its own (page/maker.js), beside the intro's: its fields (their
// labels, limits and kinds), what the rules say of their values, the text composed of the
// board's details, and the ZIP, the logon screen and the web page made by the maker's own C++,
// as intro-maker makes them. The fields' values come in as one buffer: for each field, in the
// order of web_fields, its length in bytes (32 bits, little-endian), then its UTF-8, whole: a
// zero byte in a field is a character the rules refuse, not its end. Text goes out as a C string,
// bytes through one buffer; each is valid until the next call, and web_result_size tells the
// bytes'.
#include <emscripten/emscripten.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ansi_screens/terminal_picture.h"
#include "maker/ad_fields.h"
#include "maker/board_screens.h"
#include "maker/intro_page.h"
#include "maker/release_files.h"

namespace {

std::string answer;
std::vector<uint8_t> result;

const char* Answer(std::string text) {
  answer = std::move(text);
  return answer.c_str();
}

const uint8_t* Give(std::vector<uint8_t> bytes) {
  result = std::move(bytes);
  return result.data();
}

// The values in `buffer`, as the page packs them.
std::vector<std::string_view> ValuesOf(const uint8_t* buffer, int size) {
  std::vector<std::string_view> values;
  for (std::size_t at = 0; at + 4 <= std::size_t(size);) {
    const std::size_t length = std::size_t(buffer[at]) | std::size_t(buffer[at + 1]) << 8 |
                               std::size_t(buffer[at + 2]) << 16 |
                               std::size_t(buffer[at + 3]) << 24;
    at += 4;
    if (length > std::size_t(size) - at) break;
    values.emplace_back(reinterpret_cast<const char*>(buffer + at), length);
    at += length;
  }
  return values;
}

maker::FieldValues Read(const uint8_t* buffer, int size) {
  return maker::ReadFieldValues(ValuesOf(buffer, size));
}

}  // namespace

extern "C" {

// The fields, as JSON (maker::AdFieldsJson).
EMSCRIPTEN_KEEPALIVE const char* web_fields() {
  return Answer(maker::AdFieldsJson());
}

// What the page shows for the fields, as JSON (maker::FieldStateJson).
EMSCRIPTEN_KEEPALIVE const char* web_field_state(const uint8_t* values, int size) {
  return Answer(maker::FieldStateJson(ValuesOf(values, size)));
}

// The scroller's text made of the board's name and details.
EMSCRIPTEN_KEEPALIVE const char* web_compose(const uint8_t* values, int size) {
  const maker::FieldValues read = Read(values, size);
  return Answer(maker::ComposedMessage(read.ad.board_name, read.ad.details));
}

// The intro's own message.
EMSCRIPTEN_KEEPALIVE const char* web_own_message() {
  return Answer(com_image::OwnMessage(com_image::BuiltIntroParts()));
}

// The board's name that the intro advertises.
EMSCRIPTEN_KEEPALIVE const char* web_own_board() {
  return message::DefaultBoardName;
}

// The ZIP for the fields, dated `seconds` after 1970; none when the rules refuse them.
EMSCRIPTEN_KEEPALIVE const uint8_t* web_make_zip(const uint8_t* values, int size, double seconds) {
  const maker::FieldValues read = Read(values, size);
  auto made = maker::MakeReleaseFiles(com_image::BuiltIntroParts(), read.message, read.ad,
                                      int64_t(seconds));
  if (auto* files = std::get_if<maker::ReleaseFiles>(&made))
    return Give(std::move(files->intro_zip));
  return Give({});
}

// The board's logon screen for the fields: STEM.ANS as the ZIP holds it (its SAUCE dated
// `seconds` after 1970), or, with `picture`, as a terminal shows it (the screen its bytes
// draw): 640 x 400 pixels, four bytes each (red, green, blue, 255) for a canvas. None when the
// rules refuse the fields.
EMSCRIPTEN_KEEPALIVE const uint8_t* web_make_logon(const uint8_t* values, int size, double seconds,
                                                   int picture) {
  const maker::FieldValues read = Read(values, size);
  if (maker::FirstFieldError(read.message, read.ad)) return Give({});
  const maker::LogonFiles logon = maker::MakeLogonFiles(read.message, read.ad, int64_t(seconds));
  if (!picture) return Give(std::vector<uint8_t>(logon.ans.begin(), logon.ans.end()));
  const pc::Picture shown = ansi_screens::DrawScreen(logon.screen);
  std::vector<uint8_t> pixels(shown.rgb.size() * 4);
  for (std::size_t i = 0; i < shown.rgb.size(); ++i) {
    const uint32_t rgba = pc::kRgbaBytes.FromRgb(shown.rgb[i]);
    for (int byte = 0; byte < 4; ++byte) pixels[4 * i + byte] = uint8_t(rgba >> (8 * byte));
  }
  return Give(std::move(pixels));
}

// `page` (the intro's self-contained page) for the fields; none when the rules refuse them or
// the page has no place for them.
EMSCRIPTEN_KEEPALIVE const uint8_t* web_make_page(const char* page, int page_size,
                                                  const uint8_t* values, int size) {
  const maker::FieldValues read = Read(values, size);
  if (maker::FirstFieldError(read.message, read.ad)) return Give({});
  const std::optional<std::string> made =
      maker::IntroPageFor(std::string_view(page, std::size_t(page_size)),
                          com_image::BuiltIntroParts(), read.message, read.ad);
  if (!made) return Give({});
  return Give(std::vector<uint8_t>(made->begin(), made->end()));
}

EMSCRIPTEN_KEEPALIVE int web_result_size() {
  return int(result.size());
}

}  // extern "C"
