// A board's details as the ad generators of the 1990s asked for them: how to reach it, who runs
// it on what, since when and in which networks. Each is optional (empty: not given). One table
// of them serves intro-maker's options, the maker page's fields and their rules; they make lines
// of FILE_ID.DIZ and, on request, a scroller text of their own.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace maker {

struct BoardDetails {
  std::string telnet;    // HOST or HOST:PORT: bbs.rustymodem.net:2323
  std::string ssh;       // HOST or HOST:PORT
  std::string web;       // an http(s) address, its scheme optional: rustymodem.net/bbs
  std::string phone;     // +1 555 0100: many ads keep one for flavour
  std::string sysop;     // the sysop's name or handle
  std::string software;  // Mystic BBS
  std::string nodes;     // a whole number, 1 to 999
  std::string since;     // a year, 1978 to 2099
  std::string hours;     // 24/7, 22:00-06:00
  std::string networks;  // FidoNet, fsxNet
};

// One detail: its name, which is the option (--NAME) and the page's field, the form of its
// value in --help, its label on the page, its longest value in characters, and its value in
// BoardDetails.
struct DetailField {
  const char* name;  // "telnet"
  const char* form;  // "HOST:PORT"
  const char* label;
  std::size_t max_length;
  std::string BoardDetails::*value;
};

// The details in the order of FILE_ID.DIZ's lines, the page's fields and intro-maker's --help.
std::span<const DetailField> DetailFields();

// An empty string when `value` is a fine value of `field` (an empty one is: not given); else the
// rule's one sentence.
std::string DetailError(const DetailField& field, std::string_view value);

// The first detail of `details` that the rules refuse, as its field and its sentence.
struct DetailProblem {
  const DetailField* field;
  std::string message;
};
std::optional<DetailProblem> FirstDetailError(const BoardDetails& details);

// The lines of FILE_ID.DIZ that the details given make, each at most 45 characters (as the
// rules take them): "Telnet: bbs.rustymodem.net:2323", ..., "2 nodes, online since 1994".
std::vector<std::string> DetailLines(const BoardDetails& details);

// A scroller text made of the board's name and its details, which the sysop may edit: the
// name, then each detail given, as many as 255 characters hold.
std::string ComposedMessage(std::string_view board_name, const BoardDetails& details);

}  // namespace maker
