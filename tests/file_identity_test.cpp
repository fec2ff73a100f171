// Which file a path names: links followed as far as the kernel follows them, and no further;
// two spellings of one file, existing or not yet, the same file.
#include "util/file_identity.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

class FileIdentityTest : public testing_support::ScratchDirTest {
 protected:
  // link0 -> link1 -> ... -> link`count` -> target: `count` + 1 links from link0.
  void Chain(int count) {
    for (int i = 0; i < count; ++i)
      fs::create_symlink("link" + std::to_string(i + 1), In("link" + std::to_string(i)));
    fs::create_symlink("target", In("link" + std::to_string(count)));
  }
};

TEST_F(FileIdentityTest, FollowsAsManyLinksAsTheKernelAndRefusesMoreWithEloop) {
  Chain(util::kMaxLinks - 1);
  EXPECT_EQ(util::FollowLinks(In("link0")), In("target"));
  EXPECT_EQ(util::FollowLinks(In("link1")), In("target"));
  fs::create_symlink("link0", In("one-more"));
  errno = 0;
  EXPECT_EQ(util::FollowLinks(In("one-more")), "");
  EXPECT_EQ(errno, ELOOP);
  // The kernel agrees on both.
  std::ofstream(In("target")) << "x";
  EXPECT_TRUE(std::ifstream(In("link0")).good());
  EXPECT_FALSE(std::ifstream(In("one-more")).good());

  fs::create_symlink("loop", In("loop"));
  errno = 0;
  EXPECT_EQ(util::FollowLinks(In("loop")), "");
  EXPECT_EQ(errno, ELOOP);
}

TEST_F(FileIdentityTest, TwoSpellingsOfOneFileAreOneFileWhetherItExistsOrNot) {
  fs::create_directory(In("sub"));
  fs::create_symlink("sub/new", In("to-new"));
  const auto new_file = util::IdentityOf(In("sub/new"));
  EXPECT_EQ(util::IdentityOf(In("to-new")).key, new_file.key);
  EXPECT_EQ(util::IdentityOf(In("sub/../sub/new")).key, new_file.key);
  EXPECT_NE(util::IdentityOf(In("sub/other")).key, new_file.key);

  std::ofstream(In("sub/new")) << "x";
  const auto made = util::IdentityOf(In("sub/new"));
  EXPECT_EQ(util::IdentityOf(In("to-new")).key, made.key);
  EXPECT_FALSE(made.character_device);
  EXPECT_TRUE(util::IdentityOf("/dev/null").character_device);
}

}  // namespace
