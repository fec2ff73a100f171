// The BIOS keyboard service and the PC keyboard's entries.
#include <gtest/gtest.h>

#include "pc/keys.h"
#include "pc/machine.h"

namespace {

TEST(KeysTest, NamesGiveTheEntriesAPcKeyboardGives) {
  struct Case {
    const char* name;
    uint8_t character, scan_code;
  };
  const Case cases[] = {
      {"a", 'a', 0x1E},    {"A", 'A', 0x1E},       {"5", '5', 0x06},    {"?", '?', 0x35},
      {":", ':', 0x27},    {"Enter", 13, 0x1C},    {"Esc", 27, 0x01},   {"Space", ' ', 0x39},
      {"Tab", 9, 0x0F},    {"Backspace", 8, 0x0E}, {"Up", 0, 0x48},     {"PgDn", 0, 0x51},
      {"Del", 0, 0x53},    {"F1", 0, 0x3B},        {"F10", 0, 0x44},    {"F12", 0, 0x86},
      {"Ctrl-A", 1, 0x1E}, {"Ctrl-C", 3, 0x2E},    {"Ctrl-Z", 26, 0x2C}};
  for (const Case& c : cases)
    EXPECT_EQ(pc::KeyByName(c.name), (pc::KeyEntry{c.character, c.scan_code})) << c.name;
  for (const char* bad : {"", "Ctrl-1", "F13", "ab", "enter", "\x01"})
    EXPECT_FALSE(pc::KeyByName(bad)) << bad;
}

TEST(BiosKeyboardTest, PollPeeksReadTakesAndAFullBufferDropsKeys) {
  pc::Machine machine;
  for (int i = 0; i < 16; ++i) machine.keyboard().Push({uint8_t('a' + i), 0x1E});
  EXPECT_EQ(machine.keyboard().entries().size(), 15u);
  pc::Registers regs;
  regs.ax = 0x0100;
  machine.bios().ServeKeyboard(regs);
  EXPECT_FALSE(regs.zero_flag);
  EXPECT_EQ(regs.ax, 0x1E61);
  regs.ax = 0x0000;
  machine.bios().ServeKeyboard(regs);
  EXPECT_EQ(regs.ax, 0x1E61);
  EXPECT_EQ(machine.keyboard().entries().size(), 14u);
  machine.keyboard().Clear();
  regs.ax = 0x0100;
  machine.bios().ServeKeyboard(regs);
  EXPECT_TRUE(regs.zero_flag);
  regs.ax = 0x0000;
  EXPECT_THROW(machine.bios().ServeKeyboard(regs), std::runtime_error)
      << "a wait that can never end is a fault";
}

TEST(BiosKeyboardTest, CtrlBreakEmptiesTheBufferThenQueuesAZeroEntryBeforeTheCall) {
  pc::Machine machine;
  machine.keyboard().Push({'a', 0x1E});
  machine.PressCtrlBreak();
  pc::Registers regs;
  regs.ax = 0x0100;
  ASSERT_EQ(machine.Call(0x16, regs), pc::CallOutcome::kEnterCtrlBreak);
  EXPECT_TRUE(machine.keyboard().empty()) << "emptied before the int 1Bh vector runs";
  ASSERT_EQ(machine.ResumeAfterCtrlBreak(0x16, regs), pc::CallOutcome::kServed);
  EXPECT_FALSE(regs.zero_flag) << "the poll sees the zero entry";
  EXPECT_EQ(regs.ax, 0x0000);
  EXPECT_EQ(machine.keyboard().entries().front(), (pc::KeyEntry{0, 0}));
}

}  // namespace
