// The intro's key read, observed directly on the emulated PC: what it gives for each kind of
// entry the BIOS buffer can hold.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "intro/intro.h"
#include "pc/machine.h"
#include "pc/native_runner.h"
#include "vga/vga.h"

namespace {

struct ReadCase {
  const char* name;
  std::vector<pc::KeyEntry> entries;
  std::vector<int> characters;  // what successive key reads give
};
void PrintTo(const ReadCase& c, std::ostream* out) {
  *out << c.name;
}

const ReadCase kReadCases[] = {
    {"PrintableKeyGivesItsCharacter", {{'a', 0x1E}}, {'a'}},
    {"ExtendedKeyGivesZeroThenItsScanCode", {{0, 0x3B}}, {0, 0x3B}},
    {"PendingScanCodeComesBeforeTheNextEntry", {{0, 0x48}, {'x', 0x2D}}, {0, 0x48, 'x'}},
    // The entry the BIOS queues after Ctrl-Break, read when the break check has nothing to do.
    {"ZeroEntryGivesThree", {{0, 0}}, {3}},
};

class IntroKeyReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IntroKeyReadTest, GivesEachCodeOnceAndConsumesOneEntryAKey) {
  const ReadCase& c = GetParam();
  pc::Machine machine;
  for (const pc::KeyEntry& entry : c.entries) machine.keyboard().Push(entry);
  std::vector<int> read;
  std::vector<bool> waiting;
  pc::NativeRunner(machine).Run([&] {
    BreakFlag = 0;
    ClearPendingKey();
    for (size_t i = 0; i < c.characters.size(); ++i) {
      read.push_back(ReadKey());
      waiting.push_back(KeyWaiting());
    }
    vga::DosExit(0);
  });
  EXPECT_EQ(read, c.characters);
  for (size_t i = 0; i + 1 < waiting.size(); ++i)
    EXPECT_TRUE(waiting[i]) << "after read " << i + 1 << " a code is still to come";
  EXPECT_FALSE(waiting.back()) << "nothing is left after the last code";
  EXPECT_TRUE(machine.keyboard().empty());
  EXPECT_EQ(machine.bios().teletype(), "") << "no break check fired";
}

INSTANTIATE_TEST_SUITE_P(Cases, IntroKeyReadTest, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
