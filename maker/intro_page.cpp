#include "maker/intro_page.h"

#include "util/json_string.h"

namespace maker {

namespace {

// Text for HTML: no character of it can start or end markup.
std::string HtmlText(std::string_view text) {
  std::string html;
  for (const char c : text) {
    switch (c) {
      case '&':
        html += "&amp;";
        break;
      case '<':
        html += "&lt;";
        break;
      case '>':
        html += "&gt;";
        break;
      case '"':
        html += "&quot;";
        break;
      case '\'':
        html += "&#39;";
        break;
      default:
        html += c;
    }
  }
  return html;
}

// Puts `content` between the one `start` in `page` and the `end` after it.
std::optional<std::string> Replace(std::string page, std::string_view start, std::string_view end,
                                   std::string_view content) {
  const std::size_t at = page.find(start);
  if (at == page.npos || page.find(start, at + 1) != page.npos) return std::nullopt;
  const std::size_t from = at + start.size();
  const std::size_t to = page.find(end, from);
  if (to == page.npos) return std::nullopt;
  return page.replace(from, to - from, content);
}

// Where the page's head names the board, for link previews too: each place as its start and
// the end after it. A description names the board before its dash, which no name written as
// HTML text can hold (its every & starts an entity of its own).
struct NamePlace {
  std::string_view start;
  std::string_view end;
};
constexpr NamePlace kNamePlaces[] = {
    {"<title>", "</title>"},
    {"<meta property=\"og:title\" content=\"", "\">"},
    {"<meta name=\"description\" content=\"", " &#8212; "},
    {"<meta property=\"og:description\" content=\"", " &#8212; "},
};

}  // namespace

std::optional<std::string> NamedPage(std::string page, std::string_view board_name) {
  std::optional<std::string> made = std::move(page);
  for (const NamePlace& place : kNamePlaces)
    if (made) made = Replace(std::move(*made), place.start, place.end, HtmlText(board_name));
  return made;
}

std::string WebLinkOf(std::string_view address) {
  if (address.starts_with("http://") || address.starts_with("https://"))
    return std::string(address);
  return "https://" + std::string(address);
}

std::string BoardJson(const BoardAd& ad) {
  const com_image::IntroColors colors = ColorsOf(ad);
  const BoardDetails& details = ad.details;
  if (colors == com_image::IntroColors{} && details.telnet.empty() && details.web.empty())
    return "null";
  const auto rgb = [](com_image::Rgb color) { return "[" + RgbText(color) + "]"; };
  const auto text = [](std::string_view value) {
    return util::JsonString(value, {.above_ascii = false, .markup = true});
  };
  std::string json = "{\"barColor\":" + rgb(colors.bar_end) + ",\"textColor\":" + rgb(colors.text);
  if (!details.telnet.empty())
    json += ",\"telnet\":" + text(details.telnet) +
            ",\"telnetLink\":" + text("telnet://" + details.telnet);
  if (!details.web.empty())
    json += ",\"web\":" + text(details.web) + ",\"webLink\":" + text(WebLinkOf(details.web));
  return json + "}";
}

std::optional<std::string> IntroPageFor(std::string_view page, const com_image::IntroParts& parts,
                                        std::string_view message, const BoardAd& ad) {
  const std::string_view board_name = ad.board_name;
  // In the page's own element, where no HTML parser may end it early.
  const std::string json = message == com_image::OwnMessage(parts)
                               ? "null"
                               : util::JsonString(message, {.above_ascii = false, .markup = true});
  auto made = Replace(std::string(page), MessageElementStart, "</script>", json);
  if (made) made = Replace(std::move(*made), BoardElementStart, "</script>", BoardJson(ad));
  return made ? NamedPage(std::move(*made), board_name) : std::nullopt;
}

}  // namespace maker
