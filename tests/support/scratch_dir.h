// A fixture with an empty folder of its own for each test, removed afterwards, and reading a
// file whole: for tests of tools that write files.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "util/read_file.h"

namespace testing_support {

class ScratchDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("intro-test-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string In(const std::string& name) const { return (dir_ / name).string(); }
  // The file `name` in the folder, of `lines`, each ended by a newline (a script's, say).
  void WriteLines(const std::string& name, std::span<const char* const> lines) const {
    std::ofstream file(In(name));
    for (const char* line : lines) file << line << "\n";
  }
  std::filesystem::path dir_;
};

// The file's bytes, or none when it cannot be read (at most 1 GiB: no test writes more). A
// FIFO is waited on as long as the tool that writes into it may take between two writes.
inline std::vector<uint8_t> ReadAll(const std::filesystem::path& path) {
  using namespace std::chrono_literals;
  return util::ReadFileWhole(path.string(), size_t(1) << 30, false, 60s).bytes;
}

}  // namespace testing_support
