// The DAC's rules, through its ports, as a program sees them.
#include <gtest/gtest.h>

#include "pc/machine.h"

namespace {

TEST(DacTest, ThreeValuesAnEntryThenTheIndexMovesOn) {
  pc::Machine machine;
  machine.WritePort(0x3C8, 254);
  for (uint8_t value : {1, 2, 3, 4, 5, 6, 7, 8, 9}) machine.WritePort(0x3C9, value);
  const pc::Dac& dac = machine.vga().dac();
  EXPECT_EQ(dac.entry(254), (pc::DacColor{1, 2, 3}));
  EXPECT_EQ(dac.entry(255), (pc::DacColor{4, 5, 6}));
  EXPECT_EQ(dac.entry(0), (pc::DacColor{7, 8, 9})) << "the index wraps from 255 to 0";
  EXPECT_EQ(machine.ReadPort(0x3C8), 1);
}

TEST(DacTest, AnIndexWriteRestartsAtRedAndOnlySixBitsAreKept) {
  pc::Machine machine;
  machine.WritePort(0x3C8, 10);
  machine.WritePort(0x3C9, 11);  // red of entry 10, then a new index
  machine.WritePort(0x3C8, 20);
  for (uint8_t value : {0xFF, 0x40, 0x3F}) machine.WritePort(0x3C9, value);
  EXPECT_EQ(machine.vga().dac().entry(10).red, 11);
  EXPECT_EQ(machine.vga().dac().entry(20), (pc::DacColor{63, 0, 63}));
  machine.WritePort(0x3C7, 20);
  EXPECT_EQ(machine.ReadPort(0x3C9), 63);
  EXPECT_EQ(machine.ReadPort(0x3C9), 0);
  EXPECT_EQ(machine.ReadPort(0x3C9), 63);
}

TEST(DacTest, AModeSetLoadsAPaletteWhoseEntriesAfterZeroAreNotBlack) {
  pc::Machine machine;
  machine.WritePort(0x3C8, 0);
  for (int i = 0; i < 3; ++i) machine.WritePort(0x3C9, 33);
  machine.vga().SetMode(0x13, 0);
  EXPECT_EQ(machine.vga().dac().entry(0), pc::DacColor{});
  for (int i = 1; i < 256; ++i)
    EXPECT_NE(machine.vga().dac().entry(i), pc::DacColor{}) << "entry " << i;
}

TEST(DacTest, PortsThePcDoesNotHaveAreFaults) {
  pc::Machine machine;
  EXPECT_THROW(machine.WritePort(0x3D4, 1), std::runtime_error);
  EXPECT_THROW(machine.ReadPort(0x60), std::runtime_error);
}

}  // namespace
