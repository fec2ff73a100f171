#include "apps/web/new_message.h"

#include <emscripten/emscripten.h>

#include <optional>
#include <string>

#include "apps/web/page_run.h"
#include "intro/native_message.h"

namespace {

std::optional<std::string> new_message;
std::optional<com_image::IntroColors> new_colors;

// The page's own colours (Module.pageColors: bars' end, then text, R, G, B each), when it has
// them.
EM_JS(int, JsPageColor, (int index), {
  const colors = Module.pageColors;
  return Array.isArray(colors) && colors.length == 6 ? colors[index] : -1;
});

}  // namespace

namespace web {

bool TakeNewMessage() {
  const bool changed = new_message || new_colors;
  if (new_message) native_intro::UseMessageInNativeIntro(*new_message);
  if (new_colors) native_intro::UseColorsInNativeIntro(*new_colors);
  new_message.reset();
  new_colors.reset();
  return changed;
}

void UsePageColors() {
  int channels[6];
  for (int i = 0; i < 6; ++i) {
    channels[i] = JsPageColor(i);
    if (channels[i] < 0 || channels[i] > 63) return;
  }
  const auto rgb = [&](int at) {
    return com_image::Rgb{uint8_t(channels[at]), uint8_t(channels[at + 1]),
                          uint8_t(channels[at + 2])};
  };
  native_intro::UseColorsInNativeIntro({rgb(0), rgb(3)});
}

}  // namespace web

extern "C" {

// Runs the intro again with `message` (UTF-8, `message_size` bytes, whole), which the rules
// take: a live run stops at its next animation frame and runs again with it.
EMSCRIPTEN_KEEPALIVE void web_use_message(const char* message, int message_size) {
  new_message = std::string(message, size_t(message_size));
  web::PageRun::StopLiveRun();
}

// Runs the intro again in these colours (0..63 each), which the rules take.
EMSCRIPTEN_KEEPALIVE void web_use_colors(int bar_red, int bar_green, int bar_blue, int text_red,
                                         int text_green, int text_blue) {
  new_colors = com_image::IntroColors{{uint8_t(bar_red), uint8_t(bar_green), uint8_t(bar_blue)},
                                      {uint8_t(text_red), uint8_t(text_green), uint8_t(text_blue)}};
  web::PageRun::StopLiveRun();
}

}  // extern "C"
