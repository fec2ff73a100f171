// The fields of a board's ad as the maker page shows them, each named as intro-maker's option
// (without its "--"): its label, its longest value and its kind, and their values read into
// the ad. The page takes all of it from here, and the one message of the rules too.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "maker/board_ad.h"

namespace maker {

enum class FieldKind {
  kLine,   // one line of text
  kLines,  // lines, one a line about the board
  kColor,  // a colour's name or R,G,B (board_colors.h)
};

struct AdField {
  std::string name;  // "message", "telnet", "bar-color"
  std::string label;
  std::size_t max_length;  // in characters (for kLines, in all its lines)
  FieldKind kind;
  std::string placeholder;  // shown in an empty field: its default
};

// The fields in the page's order: the message, the board's name, its details, the lines about
// it, its colours, the ad's version and the names of its files.
std::vector<AdField> AdFields();

// The message and the ad that `values` give, one a field in AdFields' order; lines about the
// board are the lines of theirs, as intro-maker's --about options: a line end after the last
// ends it, and an empty text has none. An empty colour or version is the default.
struct FieldValues {
  std::string message;
  BoardAd ad;
};
FieldValues ReadFieldValues(std::span<const std::string_view> values);

// What the page shows for `values`: as JSON, {"error": the first message of the rules, or "",
// "field": the field it is about, "aboutLeft": the lines FILE_ID.DIZ has left, "zip", "com",
// "page": the files' names, "ascii": {field: its value in ASCII} for each field whose
// typographic characters have ASCII forms, "bar": the bars' [R, G, B] at their ends, "ramp":
// their 45 bytes, "text": the text's [R, G, B], "board": the made page's BoardJson, of the
// addresses the rules take}.
std::string FieldStateJson(std::span<const std::string_view> values);
// AdFields as JSON, with the named colours: {"fields": [{"name", "label", "max", "kind",
// "placeholder"}...], "colors": [{"name", "rgb": [R, G, B]}...]}.
std::string AdFieldsJson();

}  // namespace maker
