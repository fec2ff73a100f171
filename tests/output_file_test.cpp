// Outputs of every kind a user may name: a plain file is replaced whole (through a link, the
// file the link leads to), a device, a FIFO or `-` is written straight through and stays what
// it was, and nothing already at the temporary file's name is ever written through. Outputs
// committed together land all or none, and a signal leaves none of their temporary files.
#include "util/output_file.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "tests/support/scratch_dir.h"
#include "util/signal_cleanup.h"

namespace {

namespace fs = std::filesystem;

const std::string kContent = "the new content\n";

std::string Text(const fs::path& path) {
  const auto bytes = testing_support::ReadAll(path);
  return std::string(bytes.begin(), bytes.end());
}

void Write(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::set<std::string> NamesIn(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir))
    names.insert(entry.path().filename().string());
  return names;
}

class OutputFileTest : public testing_support::ScratchDirTest {};

struct Case {
  const char* name;
  // Prepares the folder and gives the path to write to.
  std::function<std::string(const fs::path& dir)> prepare;
  // Looks at the folder afterwards.
  std::function<void(const fs::path& dir)> check;
};

const Case kCases[] = {
    {"a missing file is created", [](const fs::path& dir) { return (dir / "out").string(); },
     [](const fs::path& dir) {
       EXPECT_EQ(Text(dir / "out"), kContent);
       EXPECT_EQ(NamesIn(dir), std::set<std::string>{"out"});
     }},
    {"a plain file is replaced and keeps its permissions",
     [](const fs::path& dir) {
       Write(dir / "out", "old content, longer than the new one\n");
       fs::permissions(dir / "out", fs::perms::owner_read | fs::perms::owner_write);
       return (dir / "out").string();
     },
     [](const fs::path& dir) {
       EXPECT_EQ(Text(dir / "out"), kContent);
       EXPECT_EQ(fs::status(dir / "out").permissions(),
                 fs::perms::owner_read | fs::perms::owner_write);
       EXPECT_EQ(NamesIn(dir), std::set<std::string>{"out"});
     }},
    {"a link stays a link, and the file it leads to (through a second link) gets the content",
     [](const fs::path& dir) {
       fs::create_directory(dir / "elsewhere");
       Write(dir / "elsewhere" / "target", "old");
       fs::create_symlink("elsewhere/target", dir / "middle");
       fs::create_symlink(dir / "middle", dir / "out");
       return (dir / "out").string();
     },
     [](const fs::path& dir) {
       EXPECT_TRUE(fs::is_symlink(dir / "out"));
       EXPECT_TRUE(fs::is_symlink(dir / "middle"));
       EXPECT_EQ(Text(dir / "elsewhere" / "target"), kContent);
       EXPECT_EQ(NamesIn(dir / "elsewhere"), std::set<std::string>{"target"});
     }},
    {"a link to a file not yet there makes that file",
     [](const fs::path& dir) {
       fs::create_symlink("target", dir / "out");
       return (dir / "out").string();
     },
     [](const fs::path& dir) {
       EXPECT_TRUE(fs::is_symlink(dir / "out"));
       EXPECT_EQ(Text(dir / "target"), kContent);
     }},
    // A twin of /dev/null where this may make one (as root), else /dev/null itself.
    {"a character device is written and stays a device",
     [](const fs::path& dir) {
       const fs::path null = dir / "null";
       return mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0 ? null.string()
                                                                      : std::string("/dev/null");
     },
     [](const fs::path& dir) {
       const fs::path null = fs::exists(dir / "null") ? dir / "null" : fs::path("/dev/null");
       EXPECT_TRUE(fs::is_character_file(null));
       EXPECT_EQ(NamesIn(dir), fs::exists(dir / "null") ? std::set<std::string>{"null"}
                                                        : std::set<std::string>{});
     }},
    {"a file already at the temporary file's name is left alone",
     [](const fs::path& dir) {
       Write(util::OutputFile::TemporaryPath((dir / "out").string(), getpid()), "stale");
       return (dir / "out").string();
     },
     [](const fs::path& dir) {
       EXPECT_EQ(Text(dir / "out"), kContent);
       EXPECT_EQ(Text(util::OutputFile::TemporaryPath((dir / "out").string(), getpid())), "stale");
     }},
    {"a link planted at the temporary file's name is not followed",
     [](const fs::path& dir) {
       Write(dir / "victim", "keep me");
       fs::create_symlink(dir / "victim",
                          util::OutputFile::TemporaryPath((dir / "out").string(), getpid()));
       return (dir / "out").string();
     },
     [](const fs::path& dir) {
       EXPECT_EQ(Text(dir / "out"), kContent);
       EXPECT_EQ(Text(dir / "victim"), "keep me");
       EXPECT_TRUE(
           fs::is_symlink(util::OutputFile::TemporaryPath((dir / "out").string(), getpid())));
     }},
};

TEST_F(OutputFileTest, EachKindOfOutputGetsTheContentAndStaysWhatItWas) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = dir_ / std::to_string(&c - kCases);
    fs::create_directory(dir);
    const std::string path = c.prepare(dir);
    EXPECT_EQ(util::WriteFileWhole(path, kContent), "");
    c.check(dir);
  }
}

// The reader is there first (without waiting for a writer), and the content fits the pipe.
TEST_F(OutputFileTest, AFifoIsWrittenStraightThroughToItsReader) {
  const std::string fifo = In("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(util::WriteFileWhole(fifo, kContent), "");
  char buffer[256];
  const ssize_t size = read(reader, buffer, sizeof buffer);
  close(reader);
  EXPECT_EQ(std::string(buffer, size_t(std::max<ssize_t>(size, 0))), kContent);
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(NamesIn(dir_), std::set<std::string>{"fifo"});
}

TEST_F(OutputFileTest, DashIsStandardOutputInOrder) {
  std::fflush(stdout);
  const int saved = dup(STDOUT_FILENO);
  const int capture = open(In("stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(capture, 0);
  dup2(capture, STDOUT_FILENO);
  close(capture);
  std::printf("printed first, ");
  const std::string first = util::WriteFileWhole("-", "then one output, ");
  const std::string second = util::WriteFileWhole("-", kContent);
  std::fflush(stdout);
  dup2(saved, STDOUT_FILENO);
  close(saved);
  EXPECT_EQ(first, "");
  EXPECT_EQ(second, "");
  EXPECT_EQ(Text(In("stdout")), "printed first, then one output, " + kContent);
  EXPECT_EQ(NamesIn(dir_), std::set<std::string>{"stdout"});
}

TEST_F(OutputFileTest, AFolderAMissingFolderOrALoopIsAnErrorNamingThePath) {
  const std::pair<std::string, const char*> cases[] = {
      {dir_.string(), ": cannot write: Is a directory"},
      {In("no/such/out"), ": cannot write: No such file or directory"},
      {In("loop"), ": cannot write: Too many levels of symbolic links"},
  };
  fs::create_symlink("loop", In("loop"));
  for (const auto& [path, message] : cases)
    EXPECT_EQ(util::WriteFileWhole(path, kContent), path + message);
  EXPECT_EQ(NamesIn(dir_), std::set<std::string>{"loop"});
}

// Within its folder (as intro-maker writes its fixed names, perhaps into a shared folder): a link
// is followed to a file of the same folder, however it spells it, and one that leads out of the
// folder is refused with nothing written; and what someone else puts in the way after the
// output was opened, a link at its name or another folder at the folder's path, is replaced
// or passed by, never written through.
TEST_F(OutputFileTest, WithinItsFolderNoLinkLeadsOut) {
  const fs::path folder = dir_ / "folder";
  struct Case {
    std::string link;  // what folder/out leads to
    bool stays;        // true: folder/real gets the content; false: refused
  };
  const Case cases[] = {
      {"real", true},           {"./real", true},
      {"../folder/real", true}, {(folder / "real").string(), true},
      {"../outside", false},    {(dir_ / "outside").string(), false},
      {"sub/real", false},      {"/", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    fs::remove_all(folder);
    fs::create_directories(folder / "sub");
    Write(folder / "real", "old\n");
    Write(folder / "sub/real", "old\n");
    Write(dir_ / "outside", "old\n");
    fs::create_symlink(c.link, folder / "out");
    util::OutputFile file((folder / "out").string(), util::Links::kWithinFolder);
    if (file.WriteAndClose({kContent.begin(), kContent.end()})) file.Commit();
    EXPECT_EQ(file.error(), c.stays ? "" : util::LinkOutOfFolder((folder / "out").string()));
    EXPECT_EQ(Text(folder / "real"), c.stays ? kContent : "old\n");
    EXPECT_EQ(Text(folder / "sub/real"), "old\n");
    EXPECT_EQ(Text(dir_ / "outside"), "old\n");
    EXPECT_TRUE(fs::is_symlink(folder / "out"));
    EXPECT_EQ(NamesIn(folder), (std::set<std::string>{"out", "real", "sub"}));
  }

  // Swapped in after the output was opened.
  fs::remove_all(folder);
  fs::create_directories(dir_ / "elsewhere");
  const std::function<void()> swaps[] = {
      [&] { fs::create_symlink(dir_ / "outside", folder / "out"); },
      [&] {
        fs::rename(folder, dir_ / "moved");
        fs::create_directory_symlink(dir_ / "elsewhere", folder);
      },
  };
  for (const auto& swap : swaps) {
    fs::remove_all(folder);
    fs::remove_all(dir_ / "moved");
    fs::create_directory(folder);
    Write(dir_ / "outside", "old\n");
    util::OutputFile file((folder / "out").string(), util::Links::kWithinFolder);
    ASSERT_TRUE(file.WriteAndClose({kContent.begin(), kContent.end()}));
    swap();
    EXPECT_TRUE(file.Commit()) << file.error();
    EXPECT_EQ(Text(dir_ / "outside"), "old\n");
    EXPECT_TRUE(fs::is_empty(dir_ / "elsewhere"));
    const fs::path landed = fs::exists(dir_ / "moved") ? dir_ / "moved/out" : folder / "out";
    EXPECT_FALSE(fs::is_symlink(landed));
    EXPECT_EQ(Text(landed), kContent);
  }
}

// Three outputs written, then one target turned into a folder (as a bind mount or an immutable
// file would refuse it): whichever it is, the commit fails naming it, and every target holds
// what it held before, the one that was new gone again, with nothing left beside them.
TEST_F(OutputFileTest, OutputsCommittedTogetherLandAllOrNoneAndPutBackWhatTheyReplaced) {
  const char* const names[] = {"a", "new", "c"};
  for (int failing = -1; failing < 3; ++failing) {
    SCOPED_TRACE(failing < 0 ? std::string("none fails") : std::string(names[failing]) + " fails");
    const fs::path dir = dir_ / std::to_string(failing + 1);
    fs::create_directory(dir);
    Write(dir / "a", "old a");
    Write(dir / "c", "old c");
    fs::create_symlink("c", dir / "link-to-c");  // the link's file is the one replaced
    const std::string paths[] = {(dir / "a").string(), (dir / "new").string(),
                                 (dir / "link-to-c").string()};
    std::vector<std::unique_ptr<util::OutputFile>> files;
    std::vector<util::OutputFile*> all;
    for (const std::string& path : paths) {
      files.push_back(std::make_unique<util::OutputFile>(path));
      ASSERT_TRUE(files.back()->WriteAndClose({'n', 'e', 'w'})) << files.back()->error();
      all.push_back(files.back().get());
    }
    if (failing >= 0) {
      fs::remove(dir / names[failing]);
      fs::create_directories(dir / names[failing] / "inside");
    }
    const std::string error = util::CommitTogether(all);
    files.clear();
    if (failing < 0) {
      EXPECT_EQ(error, "");
      for (const char* name : names) EXPECT_EQ(Text(dir / name), "new") << name;
      EXPECT_EQ(NamesIn(dir), (std::set<std::string>{"a", "new", "c", "link-to-c"}));
      continue;
    }
    EXPECT_EQ(error, paths[failing] + ": cannot write: Is a directory");
    std::set<std::string> before = {"a", "c", "link-to-c"};
    if (failing == 1) before.insert("new");
    EXPECT_EQ(NamesIn(dir), before);
    if (failing != 0) {
      EXPECT_EQ(Text(dir / "a"), "old a");
    }
    if (failing != 2) {
      EXPECT_EQ(Text(dir / "c"), "old c");
    }
    EXPECT_TRUE(fs::is_directory(dir / names[failing] / "inside"));
  }
}

// As root, a file of another owner stays theirs, with its group and permissions; a process
// that may not give a file away keeps what it may (here, nothing to test).
TEST_F(OutputFileTest, AReplacedFileKeepsItsOwnerAndGroup) {
  const passwd* nobody = getpwnam("nobody");
  if (geteuid() != 0 || !nobody) GTEST_SKIP() << "needs root and a user nobody";
  const gid_t group = getgrnam("nogroup") ? getgrnam("nogroup")->gr_gid : nobody->pw_gid;
  Write(In("out"), "old");
  ASSERT_EQ(chown(In("out").c_str(), nobody->pw_uid, group), 0);
  ASSERT_EQ(chmod(In("out").c_str(), 0640), 0);
  EXPECT_EQ(util::WriteFileWhole(In("out"), kContent), "");
  struct stat status;
  ASSERT_EQ(stat(In("out").c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, nobody->pw_uid);
  EXPECT_EQ(status.st_gid, group);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  EXPECT_EQ(Text(In("out")), kContent);
}

// More temporary files than any fixed table would hold, and more outputs than the files the
// process may have open: each is written, and a signal then leaves none of them.
TEST_F(OutputFileTest, ASignalLeavesNoneOfAThousandTemporaryFiles) {
  const auto write_and_end = [this] {
    util::CleanUpOnSignals();
    const rlimit few{64, 64};
    setrlimit(RLIMIT_NOFILE, &few);
    std::vector<std::unique_ptr<util::OutputFile>> files;
    for (int i = 0; i < 1000; ++i) {
      files.push_back(std::make_unique<util::OutputFile>(In("out" + std::to_string(i))));
      if (!files.back()->WriteAndClose({'x'})) {
        std::fprintf(stderr, "%s\n", files.back()->error().c_str());
        std::exit(1);
      }
    }
    raise(SIGTERM);
  };
  EXPECT_EXIT(write_and_end(), testing::KilledBySignal(SIGTERM), "");
  EXPECT_EQ(NamesIn(dir_), std::set<std::string>{});
}

}  // namespace
