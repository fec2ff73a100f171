// name_page: a page's head named for a board, as the maker names the pages it makes, for the
// web build's pages (pack_page.mjs runs it under node). The named page goes to standard output.
//   node name_page.js PAGE BOARD_NAME
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "maker/intro_page.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: node name_page.js PAGE BOARD_NAME\n";
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  std::ostringstream page;
  page << file.rdbuf();
  if (!file) {
    std::cerr << "name_page: cannot read " << argv[1] << "\n";
    return 1;
  }
  const auto named = maker::NamedPage(page.str(), argv[2]);
  if (!named) {
    std::cerr << "name_page: " << argv[1] << " has no single place for the board's name\n";
    return 1;
  }
  return std::fwrite(named->data(), 1, named->size(), stdout) == named->size() &&
                 std::fflush(stdout) == 0
             ? 0
             : 1;
}
