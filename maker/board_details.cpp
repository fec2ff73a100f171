/*
 * Holds the table of a board's details and drives their checks and FILE_ID.DIZ lines from it. A
 * value passes the general rules of a line first and then the form its field asks for, if it has
 * one; the helpers find the wording and the form by the field's name. Nodes and since are checked
 * apart but share one line, which the scroller text uses too.
 */
#include "maker/board_details.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "message/message_rules.h"
#include "util/json_string.h"

namespace maker {

namespace {

// The order here is the order of the checks and of the lines. The lengths leave room for the
// labels in 45 characters: "Telnet: " takes 8 and its value 37, "Networks: " 10 and 35. A new row
// needs its own branch in WhatOf and LineOf, whose last case is networks, and its own piece in
// ComposedMessage.
constexpr DetailField kFields[] = {
    {"telnet", "HOST:PORT", "Telnet address, HOST or HOST:PORT", 37, &BoardDetails::telnet},
    {"ssh", "HOST:PORT", "SSH address, HOST or HOST:PORT", 37, &BoardDetails::ssh},
    {"web", "ADDRESS", "Web address, such as rustymodem.net or https://rustymodem.net/bbs", 40,
     &BoardDetails::web},
    {"phone", "NUMBER", "Phone number, for flavour if you like", 20, &BoardDetails::phone},
    {"sysop", "NAME", "Sysop", 30, &BoardDetails::sysop},
    {"software", "NAME", "Software, such as Mystic BBS", 30, &BoardDetails::software},
    {"nodes", "N", "Nodes, 1 to 999", 3, &BoardDetails::nodes},
    {"since", "YEAR", "Online since, a year from 1978", 4, &BoardDetails::since},
    {"hours", "HOURS", "Hours, such as 24/7", 30, &BoardDetails::hours},
    {"networks", "NAMES", "Networks, such as FidoNet, fsxNet", 35, &BoardDetails::networks},
};

// What a message calls each detail.
std::string_view WhatOf(const DetailField& field) {
  const std::string_view name = field.name;
  return name == "telnet"     ? "the telnet address"
         : name == "ssh"      ? "the SSH address"
         : name == "web"      ? "the web address"
         : name == "phone"    ? "the phone number"
         : name == "sysop"    ? "the sysop's name"
         : name == "software" ? "the software"
         : name == "nodes"    ? "the number of nodes"
         : name == "since"    ? "the year since"
         : name == "hours"    ? "the hours"
                              : "the networks";
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsLetterOrDigit(char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool AllDigits(std::string_view text) {
  // all_of is true of an empty text, hence the test before it.
  return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}
// A whole number of digits alone, `lowest` to `highest`, with no leading zero.
bool NumberIn(std::string_view text, int lowest, int highest) {
  // Five digits at most keep the sum below within an int, and are enough for the highest port,
  // 65535.
  if (!AllDigits(text) || text.size() > 5 || (text.size() > 1 && text[0] == '0')) return false;
  int number = 0;
  for (const char c : text) number = number * 10 + (c - '0');
  return number >= lowest && number <= highest;
}

// A host name or an IPv4 address: labels of letters, digits and hyphens, none starting or
// ending with a hyphen, between dots.
bool IsHost(std::string_view host) {
  if (host.empty()) return false;
  // The bound is <= so that a dot at the end is followed by one more, empty label: "a.b." comes
  // round with start at 4, its size, and is refused. For "a.b" start becomes 4, past its size of
  // 3, and the loop ends.
  for (std::size_t start = 0; start <= host.size();) {
    const std::size_t end = std::min(host.find('.', start), host.size());
    const std::string_view label = host.substr(start, end - start);
    if (label.empty() || label.front() == '-' || label.back() == '-') return false;
    for (const char c : label)
      if (!IsLetterOrDigit(c) && c != '-') return false;
    start = end + 1;
  }
  return true;
}

bool IsHostAndPort(std::string_view address) {
  // Splits at the first colon; a second one lands in the port and fails as a non-digit, so an IPv6
  // address is refused. A colon with nothing after it is refused too.
  const std::size_t colon = address.find(':');
  if (colon == address.npos) return IsHost(address);
  return IsHost(address.substr(0, colon)) && NumberIn(address.substr(colon + 1), 1, 65535);
}

// http:// or https:// (either optional), a host and an optional port, then a path of the
// characters an address may hold outside quotes: none that could end an attribute or a link.
bool IsWebAddress(std::string_view address) {
  for (const std::string_view scheme : {"http://", "https://"})
    if (address.starts_with(scheme)) address.remove_prefix(scheme.size());
  // Without a slash the whole text is host and port, and the path is empty, which passes. A query
  // needs a slash before it: in "host?x" the sign counts as part of the host.
  const std::size_t path = std::min(address.find('/'), address.size());
  if (!IsHostAndPort(address.substr(0, path))) return false;
  constexpr std::string_view kPathSigns = "-._~/?#[]@!$&()*+,;=%:";
  return std::all_of(address.begin() + path, address.end(), [&](char c) {
    return IsLetterOrDigit(c) || kPathSigns.find(c) != kPathSigns.npos;
  });
}

bool IsPhoneNumber(std::string_view number) {
  constexpr std::string_view kSigns = "0123456789 +-()./";
  // At least one digit is needed, or signs and spaces alone would pass as a number.
  return std::any_of(number.begin(), number.end(), IsDigit) &&
         std::all_of(number.begin(), number.end(),
                     [&](char c) { return kSigns.find(c) != kSigns.npos; });
}

// The form a detail's value must have beyond a line's rules, and what the message says of it.
struct Form {
  // A plain function pointer, so the lambdas in FormOf must capture nothing.
  bool (*fits)(std::string_view value);
  const char* wanted;
};

std::optional<Form> FormOf(const DetailField& field) {
  const std::string_view name = field.name;
  if (name == "telnet" || name == "ssh")
    return Form{IsHostAndPort,
                "is not HOST or HOST:PORT: a host of letters, digits, dots and hyphens and a "
                "port from 1 to 65535, such as bbs.rustymodem.net:2323"};
  if (name == "web")
    return Form{IsWebAddress,
                "is not a web address: an optional http:// or https://, a host, then a path "
                "without spaces or quotes, such as rustymodem.net/bbs"};
  if (name == "phone")
    return Form{IsPhoneNumber, "is not a phone number: digits, spaces and + - ( ) . /"};
  if (name == "nodes")
    return Form{[](std::string_view value) { return NumberIn(value, 1, 999); },
                "is not a whole number from 1 to 999"};
  if (name == "since")
    return Form{[](std::string_view value) { return NumberIn(value, 1978, 2099); },
                "is not a year from 1978 to 2099"};
  // Sysop, software, hours and networks have no form of their own: the rules of a line are enough
  // for them.
  return std::nullopt;
}

// The line a detail makes on its own; nodes and since share one (NodesLine).
std::string LineOf(const DetailField& field, std::string_view value) {
  const std::string_view name = field.name;
  const std::string_view label = name == "telnet"     ? "Telnet"
                                 : name == "ssh"      ? "SSH"
                                 : name == "web"      ? "Web"
                                 : name == "phone"    ? "Phone"
                                 : name == "sysop"    ? "Sysop"
                                 : name == "software" ? "Software"
                                 : name == "hours"    ? "Hours"
                                                      : "Networks";
  return std::string(label) + ": " + std::string(value);
}

// Either part may be missing: "1 node", "Online since 1994" or "2 nodes, online since 1994". Empty
// when neither is given, which callers test before using it.
std::string NodesLine(const BoardDetails& details) {
  std::string line;
  if (!details.nodes.empty()) line = details.nodes + (details.nodes == "1" ? " node" : " nodes");
  if (!details.since.empty())
    line += (line.empty() ? "Online since " : ", online since ") + details.since;
  return line;
}

}  // namespace

std::span<const DetailField> DetailFields() {
  return kFields;
}

std::string DetailError(const DetailField& field, std::string_view value) {
  if (value.empty()) return "";
  // The general rules come first, so the form is tried only on a value whose length and characters
  // a line can take.
  if (std::string error = message::LineError(WhatOf(field), value, field.max_length);
      !error.empty())
    return error;
  const std::optional<Form> form = FormOf(field);
  if (!form || form->fits(value)) return "";
  return std::string(WhatOf(field)) + ", " + util::Quoted(value) + ", " + form->wanted;
}

std::optional<DetailProblem> FirstDetailError(const BoardDetails& details) {
  for (const DetailField& field : kFields)
    if (std::string error = DetailError(field, details.*field.value); !error.empty())
      return DetailProblem{&field, std::move(error)};
  return std::nullopt;
}

std::vector<std::string> DetailLines(const BoardDetails& details) {
  std::vector<std::string> lines;
  for (const DetailField& field : kFields) {
    const std::string_view name = field.name;
    // The nodes row makes the line for both values, even when only since is given; the since row
    // is then passed over, or the year would appear twice.
    if (name == "nodes") {
      if (std::string line = NodesLine(details); !line.empty()) lines.push_back(std::move(line));
    } else if (name != "since" && !(details.*field.value).empty()) {
      lines.push_back(LineOf(field, details.*field.value));
    }
  }
  return lines;
}

std::string ComposedMessage(std::string_view board_name, const BoardDetails& details) {
  std::vector<std::string> pieces = {std::string(board_name)};
  const auto add = [&](std::string_view before, const std::string& value) {
    if (!value.empty()) pieces.push_back(std::string(before) + value);
  };
  add("telnet ", details.telnet);
  add("ssh ", details.ssh);
  add("", details.web);
  add("call ", details.phone);
  add("your sysop ", details.sysop);
  add("running ", details.software);
  std::string nodes = NodesLine(details);
  // Lowers the "O" of "Online since" in mid-text; a line that starts with the number of nodes is
  // unchanged. The cast is needed because tolower is undefined for a negative char.
  if (!nodes.empty()) nodes[0] = char(std::tolower(static_cast<unsigned char>(nodes[0])));
  add("", nodes);
  add("open ", details.hours);
  add("on ", details.networks);
  // Each piece ends in a gap, the last too: the text starts again after it.
  constexpr std::string_view kGap = " ... ";
  std::string text;
  // A piece that doesn't fit is skipped whole and later, shorter ones are still tried. At 240
  // characters of 255, a piece of 12 with its gap of 5 would make 257 and is left out, while one
  // of 8 makes 253 and goes in.
  for (const std::string& piece : pieces)
    if (text.size() + piece.size() + kGap.size() <= message::MaxMessageLength)
      text += piece + std::string(kGap);
  return text;
}

}  // namespace maker
