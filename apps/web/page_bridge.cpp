#include "apps/web/page_bridge.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

// The page's functions are on the Module object (page/page.js).
EM_JS(void, JsShowPicture, (const void* rgba, int width, int height, int top, int rows), {
  Module.showPicture(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height, top, rows);
});
EM_JS(void, JsReportRunStarted, (), { Module.runStarted(); });
EM_JS(void, JsReportState, (int passes, int video_mode, int exit_code, const char* ended), {
  Module.reportState(passes, video_mode, exit_code < 0 ? null : exit_code,
                     ended ? UTF8ToString(ended) : null);
});
EM_JS(void, JsReportEnd, (int exit_code, const char* teletype),
      { Module.reportEnd(exit_code, UTF8ToString(teletype)); });
EM_JS(void, JsReportError, (const char* message, bool can_run_again),
      { Module.reportError(UTF8ToString(message), can_run_again); });
EM_JS(bool, JsHasPageMessage, (), { return typeof Module.pageMessage == 'string'; });
EM_JS(int, JsParameterCount, (), { return Module.parameters.length; });
// Writes part `part` (0 the name, 1 the value) of parameter `index`, or the page's message
// for index -1, into `buffer`, as UTF-8, as far as `size` allows, and gives its length: not
// through a C string, which would end at a zero byte.
EM_JS(int, JsTextBytes, (int index, int part, char* buffer, int size), {
  const text = index < 0 ? Module.pageMessage : Module.parameters[index][part];
  const bytes = new TextEncoder().encode(text);
  HEAPU8.set(bytes.subarray(0, size), buffer);
  return bytes.length;
});

namespace web {

void ShowPicture(const uint32_t* rgba, int width, int height, int top, int rows) {
  JsShowPicture(rgba, width, height, top, rows);
}
void ReportRunStarted() {
  JsReportRunStarted();
}
void ReportState(int passes, int video_mode, int exit_code, const char* ended) {
  JsReportState(passes, video_mode, exit_code, ended);
}
void ReportEnd(int exit_code, const char* teletype) {
  JsReportEnd(exit_code, teletype);
}
void ReportError(const char* message, bool can_run_again) {
  JsReportError(message, can_run_again);
}
namespace {
std::string Text(int index, int part) {
  std::string text(size_t(JsTextBytes(index, part, nullptr, 0)), '\0');
  JsTextBytes(index, part, text.data(), int(text.size()));
  return text;
}
}  // namespace
std::optional<std::string> PageMessage() {
  if (!JsHasPageMessage()) return std::nullopt;
  return Text(-1, 0);
}
std::vector<std::pair<std::string, std::string>> AddressParameters() {
  std::vector<std::pair<std::string, std::string>> parameters;
  for (int i = 0; i < JsParameterCount(); ++i) parameters.emplace_back(Text(i, 0), Text(i, 1));
  return parameters;
}
double WallMilliseconds() {
  return emscripten_get_now();
}

}  // namespace web
