// A PNG file read back as a picture, for the tests of the tools that write them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "pc/picture.h"
#include "tester/png_file.h"
#include "tests/support/scratch_dir.h"

namespace testing_support {

// The picture, and a failed expectation where the file is no eight-bit RGB PNG.
inline pc::Picture ReadPng(const std::filesystem::path& path) {
  pc::Picture frame;
  EXPECT_TRUE(tester::DecodePng(ReadAll(path), frame)) << path;
  return frame;
}

}  // namespace testing_support
