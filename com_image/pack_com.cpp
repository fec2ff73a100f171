// pack_com: makes INTRO.COM from the unpacker and the program, with the code the maker uses too.
//
//   pack_com UNPACKER PROGRAM TEXT_ROOM ORIGIN OUTPUT
//
// UNPACKER is the flat unpacker code (com_image/unpack.S, linked at 0100h), PROGRAM the flat
// program image linked at ORIGIN (a number, 0x... for hex) up to the scroller's text, and
// TEXT_ROOM the text's room as linked (its length byte, the text, the unused rest). OUTPUT gets
// the unpacker, the image's end address (16 bits, little-endian) and the packed stream of the
// program with the text after it. The stream is unpacked here before anything is written, and
// OUTPUT is written whole or not at all.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "com_image/intro_com.h"
#include "util/output_file.h"
#include "util/read_file.h"
#include "util/signal_cleanup.h"

namespace {

// None of the parts can be larger than the segment they are loaded into.
constexpr size_t kSegmentSize = 0x10000;

int Fail(const std::string& message) {
  std::cerr << "pack_com: " << message << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) return Fail("usage: pack_com UNPACKER PROGRAM TEXT_ROOM ORIGIN OUTPUT");
  util::CleanUpOnSignals();
  std::vector<uint8_t> files[3];
  for (int i = 0; i < 3; ++i) {
    util::FileRead read = util::ReadFileWhole(argv[1 + i], kSegmentSize);
    if (!read) return Fail(std::string(argv[1 + i]) + ": " + read.Message());
    files[i] = std::move(read.bytes);
  }
  char* end = nullptr;
  const unsigned long origin = std::strtoul(argv[4], &end, 0);
  if (end == argv[4] || *end != '\0') return Fail(std::string("bad origin ") + argv[4]);

  const com_image::IntroParts parts{files[0], files[1], files[2], origin};
  const std::string message = com_image::OwnMessage(parts);
  if (message.empty()) return Fail(std::string(argv[3]) + " holds no message");
  const auto com = com_image::IntroCom(parts, message);
  if (const auto* error = std::get_if<std::string>(&com)) return Fail(*error);
  const auto& bytes = std::get<std::vector<uint8_t>>(com);
  if (const std::string error = util::WriteFileWhole(argv[5], bytes); !error.empty())
    return Fail(error);
  std::cout << "pack_com: " << parts.program.size() << " bytes of program and " << message.size()
            << " characters of text packed into " << bytes.size() << " bytes with the unpacker\n";
  return 0;
}
