#include "maker/ad_fields.h"

#include <algorithm>

#include "maker/file_id_diz.h"
#include "maker/intro_page.h"
#include "message/ascii_forms.h"
#include "util/json_string.h"

namespace maker {

namespace {

// The fields after the details.
constexpr std::size_t kColorLength = 8;  // 63,63,63
constexpr std::size_t kFileNameLength = 12;

std::string Json(std::string_view text) {
  return util::JsonString(text, {.above_ascii = false, .markup = true});
}

const char* KindName(FieldKind kind) {
  switch (kind) {
    case FieldKind::kLines:
      return "lines";
    case FieldKind::kColor:
      return "color";
    case FieldKind::kLine:
      break;
  }
  return "line";
}

}  // namespace

std::vector<AdField> AdFields() {
  std::vector<AdField> fields = {
      {"message", "The scroller's text, printable ASCII (space to ~)", message::MaxMessageLength,
       FieldKind::kLine, ""},
      {"board", "The board's name, for FILE_ID.DIZ, the page's title and the files' names",
       message::MaxBoardNameLength, FieldKind::kLine, ""},
  };
  for (const DetailField& field : DetailFields())
    fields.push_back({field.name, field.label, field.max_length, FieldKind::kLine, ""});
  fields.push_back({"about", "More lines about the board for FILE_ID.DIZ, one a line",
                    MaxAboutLines * (message::MaxAboutLineLength + 1) - 1, FieldKind::kLines, ""});
  fields.push_back({"bar-color", "The bars' colour, white in their middle", kColorLength,
                    FieldKind::kColor, DefaultBarColor});
  fields.push_back(
      {"text-color", "The text's colour", kColorLength, FieldKind::kColor, DefaultTextColor});
  fields.push_back({"ad-version", "The ad's version, X.Y", MaxAdVersionLength, FieldKind::kLine,
                    DefaultAdVersion});
  fields.push_back({"zip", "The ZIP's name, 8.3 and .ZIP", kFileNameLength, FieldKind::kLine, ""});
  fields.push_back(
      {"com", "The program's name, 8.3 and .COM", kFileNameLength, FieldKind::kLine, ""});
  return fields;
}

FieldValues ReadFieldValues(std::span<const std::string_view> values) {
  FieldValues read;
  const std::vector<AdField> fields = AdFields();
  for (std::size_t i = 0; i < fields.size() && i < values.size(); ++i) {
    const std::string& name = fields[i].name;
    const std::string_view value = values[i];
    BoardAd& ad = read.ad;
    if (name == "message") {
      read.message = value;
    } else if (name == "board") {
      ad.board_name = value;
    } else if (name == "about") {
      for (std::size_t start = 0; start < value.size();) {
        const std::size_t end = std::min(value.find('\n', start), value.size());
        ad.about.emplace_back(value.substr(start, end - start));
        start = end + 1;
      }
    } else if (name == "bar-color" || name == "text-color" || name == "ad-version") {
      if (!value.empty())
        (name == "bar-color"    ? ad.bar_color
         : name == "text-color" ? ad.text_color
                                : ad.version) = value;
    } else if (name == "zip" || name == "com") {
      (name == "zip" ? ad.zip_name : ad.com_name) = value;
    } else {
      for (const DetailField& field : DetailFields())
        if (name == field.name) ad.details.*field.value = value;
    }
  }
  return read;
}

std::string FieldStateJson(std::span<const std::string_view> values) {
  const FieldValues read = ReadFieldValues(values);
  const auto error = FirstFieldError(read.message, read.ad);
  const std::size_t lines = DetailLines(read.ad.details).size() + read.ad.about.size();
  std::string json =
      "{\"error\":" + Json(error ? error->message : "") +
      ",\"field\":" + Json(error ? error->option.substr(2) : "") +
      ",\"aboutLeft\":" + std::to_string(MaxAboutLines - std::min(lines, MaxAboutLines)) +
      ",\"zip\":" + Json(ZipNameOf(read.ad)) + ",\"com\":" + Json(ComNameOf(read.ad)) +
      ",\"page\":" + Json(PageNameOf(read.ad)) + ",\"ascii\":{";
  const std::vector<AdField> fields = AdFields();
  bool first = true;
  for (std::size_t i = 0; i < fields.size() && i < values.size(); ++i)
    if (const auto ascii = message::AsciiForm(values[i])) {
      json += (first ? "" : ",") + Json(fields[i].name) + ":" + Json(*ascii);
      first = false;
    }
  const com_image::IntroColors colors = ColorsOf(read.ad);
  std::string ramp;
  for (const uint8_t byte : com_image::RampTowardsWhite(colors.bar_end))
    ramp += (ramp.empty() ? "" : ",") + std::to_string(byte);
  // The end screen links only to addresses the rules take.
  BoardAd linked = read.ad;
  for (const DetailField& field : DetailFields())
    if (!DetailError(field, linked.details.*field.value).empty())
      (linked.details.*field.value).clear();
  return json + "},\"bar\":[" + RgbText(colors.bar_end) + "],\"ramp\":[" + ramp + "],\"text\":[" +
         RgbText(colors.text) + "],\"board\":" + BoardJson(linked) + "}";
}

std::string AdFieldsJson() {
  std::string json = "{\"fields\":[";
  for (const AdField& field : AdFields())
    json += std::string(json.back() == '[' ? "" : ",") + "{\"name\":" + Json(field.name) +
            ",\"label\":" + Json(field.label) + ",\"max\":" + std::to_string(field.max_length) +
            ",\"kind\":\"" + KindName(field.kind) +
            "\",\"placeholder\":" + Json(field.placeholder) + "}";
  json += "],\"colors\":[";
  for (const ColorChoice& choice : ColorChoices())
    json += std::string(json.back() == '[' ? "" : ",") + "{\"name\":" + Json(choice.name) +
            ",\"rgb\":[" + RgbText(choice.rgb) + "]}";
  return json + "]}";
}

}  // namespace maker
