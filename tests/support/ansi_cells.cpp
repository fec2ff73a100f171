// ansi_cells FILE: the screen a display file leaves, as the project's own terminal plays it, for
// the tests that hold it against another terminal's: JSON with the warnings and the 25 rows of
// 80 cells, each [CP437 code, foreground, background] in VGA's colour numbers.
#include <iostream>
#include <string>

#include "ansi_screens/terminal_picture.h"
#include "util/json_string.h"
#include "util/read_file.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: ansi_cells FILE\n";
    return 2;
  }
  const util::FileRead file = util::ReadFileWhole(argv[1], 1 << 20);
  if (!file) {
    std::cerr << "ansi_cells: " << argv[1] << ": " << file.Message() << "\n";
    return 1;
  }
  const ansi_screens::PlayedFile played =
      ansi_screens::PlayFile(std::string(file.bytes.begin(), file.bytes.end()));
  std::cout << "{\"warnings\": [";
  for (std::size_t i = 0; i < played.warnings.size(); ++i)
    std::cout << (i ? ", " : "") << util::Quoted(played.warnings[i]);
  std::cout << "], \"rows\": [";
  for (int row = 0; row < ansi_screens::kRows; ++row) {
    std::cout << (row ? ",\n" : "\n") << "[";
    for (int column = 0; column < ansi_screens::kColumns; ++column) {
      const ansi_screens::Cell& cell = played.screen.at(row, column);
      std::cout << (column ? "," : "") << "[" << int(cell.character) << "," << int(cell.foreground)
                << "," << int(cell.background) << "]";
    }
    std::cout << "]";
  }
  std::cout << "]}\n";
}
