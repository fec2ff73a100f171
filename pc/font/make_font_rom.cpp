// Build step: turns the font's text form into the C++ source of the ROM's font bytes.
// Usage: make_font_rom FONT_TEXT OUTPUT_CPP
#include <cstdio>
#include <iostream>
#include <sstream>

#include "pc/font/font_text.h"
#include "util/output_file.h"
#include "util/read_file.h"
#include "util/signal_cleanup.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_font_rom FONT_TEXT OUTPUT_CPP\n";
    return 2;
  }
  util::CleanUpOnSignals();
  // The text of 128 glyphs is some 10 KB; a megabyte is no font.
  const util::FileRead text = util::ReadFileWhole(argv[1], 1 << 20);
  if (!text) {
    std::cerr << argv[1] << ": " << text.Message() << "\n";
    return 1;
  }
  const auto parsed = pc::font::ParseFontText(std::string(text.bytes.begin(), text.bytes.end()));
  if (const auto* message = std::get_if<std::string>(&parsed)) {
    std::cerr << argv[1] << ": " << *message << "\n";
    return 1;
  }
  const auto& glyphs = std::get<pc::font::Glyphs>(parsed);
  std::ostringstream out;
  out << "// Generated from " << argv[1] << " by make_font_rom; edit the text, not this file.\n"
      << "#include \"pc/font_rom.h\"\n\nnamespace pc {\nconst std::array<uint8_t, 1024> kFontRom = "
         "{\n";
  for (size_t i = 0; i < glyphs.size(); ++i)
    out << (i % 8 == 0 ? "    " : "") << int(glyphs[i]) << (i % 8 == 7 ? ",\n" : ", ");
  out << "};\n}  // namespace pc\n";
  if (const std::string error = util::WriteFileWhole(argv[2], out.str()); !error.empty()) {
    std::cerr << error << "\n";
    return 1;
  }
  return 0;
}
