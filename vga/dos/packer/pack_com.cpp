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
#include <iostream>
#include <string>
#include <vector>

#include "util/output_file.h"
#include "util/read_file.h"
#include "util/signal_cleanup.h"
#include "vga/dos/packer/packed_format.h"

namespace {

constexpr std::size_t ComLoadAddress = 0x100;
constexpr std::size_t SegmentSize = 0x10000;

int Fail(const std::string& message) {
  std::cerr << "pack_com: " << message << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return Fail("usage: pack_com UNPACKER IMAGE ORIGIN OUTPUT");
  util::CleanUpOnSignals();
  // Neither can be larger than the segment they are loaded into.
  const util::FileRead unpacker = util::ReadFileWhole(argv[1], SegmentSize);
  if (!unpacker) return Fail(std::string(argv[1]) + ": " + unpacker.Message());
  const util::FileRead image = util::ReadFileWhole(argv[2], SegmentSize);
  if (!image) return Fail(std::string(argv[2]) + ": " + image.Message());
  if (image.bytes.empty()) return Fail("the program image is empty");
  char* end = nullptr;
  const unsigned long origin = std::strtoul(argv[3], &end, 0);
  if (end == argv[3] || *end != '\0') return Fail(std::string("bad origin ") + argv[3]);

  const std::size_t image_end = origin + image.bytes.size();
  if (image_end >= SegmentSize) return Fail("the program image does not fit in its segment");

  const std::vector<uint8_t> stream = packer::Pack(image.bytes);
  const auto unpacked = packer::Unpack(stream, image.bytes.size());
  if (!unpacked || *unpacked != image.bytes) return Fail("the packed stream does not unpack again");

  std::vector<uint8_t> com = unpacker.bytes;
  com.push_back(uint8_t(image_end & 0xFF));
  com.push_back(uint8_t(image_end >> 8));
  com.insert(com.end(), stream.begin(), stream.end());
  // The unpacker writes from ORIGIN up while it reads the packed bytes below it.
  if (ComLoadAddress + com.size() > origin)
    return Fail("the packed program reaches past " + std::string(argv[3]) +
                ", where it is unpacked; link the image higher");

  if (const std::string error = util::WriteFileWhole(argv[4], com); !error.empty())
    return Fail(error);
  std::cout << "pack_com: " << image.bytes.size() << " bytes of image packed into " << stream.size()
            << ", " << com.size() << " bytes with the unpacker\n";
  return 0;
}
