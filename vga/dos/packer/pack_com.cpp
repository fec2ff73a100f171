// pack_com: makes INTRO.COM from the unpacker and the program image.
//
//   pack_com UNPACKER IMAGE ORIGIN OUTPUT
//
// UNPACKER is the flat unpacker code (vga/dos/unpack.S, linked at 0100h), IMAGE the flat
// program image linked at ORIGIN (a number, 0x... for hex). OUTPUT gets the unpacker, the
// image's end address (16 bits, little-endian) and the packed stream. The stream is unpacked
// here before anything is written, and OUTPUT is written whole or not at all.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "util/output_file.h"
#include "vga/dos/packer/com_file.h"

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
  if (argc != 5) return Fail("usage: pack_com UNPACKER IMAGE ORIGIN OUTPUT");
  const auto unpacker = ReadFile(argv[1]);
  if (!unpacker) return Fail(std::string("cannot read ") + argv[1]);
  const auto image = ReadFile(argv[2]);
  if (!image) return Fail(std::string("cannot read ") + argv[2]);
  char* end = nullptr;
  const unsigned long origin = std::strtoul(argv[3], &end, 0);
  if (end == argv[3] || *end != '\0') return Fail(std::string("bad origin ") + argv[3]);

  const auto com = packer::ComFile(*unpacker, *image, origin);
  if (const auto* error = std::get_if<std::string>(&com)) return Fail(*error);
  const auto& bytes = std::get<std::vector<uint8_t>>(com);
  if (const std::string error = util::WriteFileWhole(argv[4], bytes); !error.empty())
    return Fail(error);
  std::cout << "pack_com: " << image->size() << " bytes of image packed into "
            << bytes.size() - unpacker->size() - 2 << ", " << bytes.size()
            << " bytes with the unpacker\n";
  return 0;
}
