#include "tester/report.h"

#include <cstdio>

#include "util/json_string.h"

namespace tester {

std::string SummaryJson(const ScenarioResult& result) {
  std::string json = "{\"exit_code\": ";
  json += result.exit_code ? std::to_string(*result.exit_code) : "null";
  json += ", \"ended\": " + util::JsonString(result.ended);
  json += ", \"passes\": " + std::to_string(result.passes);
  json += ", \"video_mode\": " + std::to_string(result.video_mode);
  json += ", \"keys_left\": [";
  for (size_t i = 0; i < result.keys_left.size(); ++i) {
    if (i) json += ", ";
    json += "[" + std::to_string(result.keys_left[i].character) + ", " +
            std::to_string(result.keys_left[i].scan_code) + "]";
  }
  json += "], \"teletype\": " + util::JsonString(result.teletype);
  if (result.teletype_left_out)
    json += ", \"teletype_left_out\": " + std::to_string(result.teletype_left_out);
  json += "}";
  return json;
}

void AppendTraceLine(std::string& text, const PortWrite& write) {
  char line[32];
  const int size =
      std::snprintf(line, sizeof line, "%d %x %x\n", write.pass, write.port, write.value);
  text.append(line, size_t(size));
}

std::string TraceText(const std::vector<PortWrite>& trace) {
  std::string text;
  text.reserve(trace.size() * 12);
  for (const PortWrite& write : trace) AppendTraceLine(text, write);
  return text;
}

}  // namespace tester
