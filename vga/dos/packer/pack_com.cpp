// pack_com: makes INTRO.COM from the unpacker and the program, with the maker's own function.
//
//   pack_com UNPACKER PROGRAM TEXT_ROOM ORIGIN OUTPUT
//
// UNPACKER is the flat unpacker code (vga/dos/unpack.S, linked at 0100h), PROGRAM the flat
// program image linked at ORIGIN (a number, 0x... for hex) up to the scroller's text, and
// TEXT_ROOM the text's room as linked (its length byte, the text, the unused rest). OUTPUT gets
// the unpacker, the image's end address (16 bits, little-endian) and the packed stream of the
// program with the text after it. The stream is unpacked here before anything is written, and
// OUTPUT is written whole or not at all.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "maker/intro_com.h"
#include "util/output_file.h"

namespace {

std::optional<std::vector<uint8_t>> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

int Fail(const std::string& message) {
  std::cerr << "pack_com: " << message << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) return Fail("usage: pack_com UNPACKER PROGRAM TEXT_ROOM ORIGIN OUTPUT");
  std::vector<uint8_t> files[3];
  for (int i = 0; i < 3; ++i) {
    auto bytes = ReadFile(argv[1 + i]);
    if (!bytes) return Fail(std::string("cannot read ") + argv[1 + i]);
    files[i] = std::move(*bytes);
  }
  char* end = nullptr;
  const unsigned long origin = std::strtoul(argv[4], &end, 0);
  if (end == argv[4] || *end != '\0') return Fail(std::string("bad origin ") + argv[4]);

  const maker::IntroParts parts{files[0], files[1], files[2], origin};
  const std::string message = maker::OwnMessage(parts);
  if (message.empty()) return Fail(std::string(argv[3]) + " holds no message");
  const auto com = maker::IntroCom(parts, message);
  if (const auto* error = std::get_if<std::string>(&com)) return Fail(*error);
  const auto& bytes = std::get<std::vector<uint8_t>>(com);
  if (const std::string error = util::WriteFileWhole(argv[5], bytes); !error.empty())
    return Fail(error);
  std::cout << "pack_com: " << parts.program.size() << " bytes of program and " << message.size()
            << " characters of text packed into " << bytes.size() << " bytes with the unpacker\n";
  return 0;
}
