// The CRT timing behind Input Status 1 and the scan-out, and a front end attached to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "pc/fault.h"
#include "pc/host_attachment.h"
#include "pc/machine.h"

namespace {

TEST(CrtTest, RetraceBitIsSetForLines412And413OfEach449) {
  using pc::kLineTime;
  EXPECT_EQ(pc::VgaCard::InputStatus(411 * kLineTime) & 8, 0);
  EXPECT_EQ(pc::VgaCard::InputStatus(412 * kLineTime) & 8, 8);
  EXPECT_EQ(pc::VgaCard::InputStatus(414 * kLineTime - 1) & 8, 8);
  EXPECT_EQ(pc::VgaCard::InputStatus(414 * kLineTime) & 8, 0);
  EXPECT_EQ(pc::VgaCard::InputStatus(pc::kFrameTime + 412 * kLineTime) & 8, 8);
  EXPECT_EQ(pc::VgaCard::InputStatus(100 * kLineTime) & 1, 0) << "shown";
  EXPECT_EQ(pc::VgaCard::InputStatus(420 * kLineTime) & 1, 1) << "vertical blank";
  // About 70.09 frames a second at about 31.47 kHz.
  EXPECT_NEAR(1e9 / double(pc::kFrameTime), 70.086, 0.01);
  EXPECT_NEAR(1e9 / double(kLineTime), 31469, 5);
}

TEST(CrtTest, APollingLoopSeesOneRetraceStartPerFrame) {
  pc::Machine machine;
  int starts = 0;
  bool before = false;
  while (machine.clock().Now() < 10 * pc::kFrameTime) {
    const bool retrace = machine.ReadPort(0x3DA) & 8;
    starts += retrace && !before;
    before = retrace;
  }
  EXPECT_EQ(starts, 10);
}

// A host that keeps every frame, as 0xRRGGBB, and the rows said to have changed in it.
class Recorder : public pc::Host {
 public:
  uint32_t* ScreenBuffer(int width, int height) override {
    buffer.resize(size_t(width) * size_t(height));
    return buffer.data();
  }
  void FrameScanned(const pc::ScannedFrame& scanned) override {
    pc::Picture frame;
    frame.width = scanned.width;
    frame.height = scanned.height;
    frame.rgb.assign(scanned.pixels, scanned.pixels + buffer.size());
    frames.push_back(frame);
    changed_rows.push_back(*scanned.changed_rows);
  }
  std::vector<uint32_t> buffer;
  std::vector<pc::Picture> frames;
  std::vector<std::vector<int>> changed_rows;
};

TEST(CrtTest, EachRowIsScannedWithTheDacAsItStandsWhenTheBeamReachesIt) {
  pc::Machine machine;
  machine.vga().SetMode(0x13, 0);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) machine.memory().frame()[y * 320 + x] = 7;
  Recorder recorder;
  machine.AttachHost(&recorder);
  // Change entry 7 while the beam is at row 100 of frame 1.
  machine.Spend(pc::kFrameTime + 2 * 100 * pc::kLineTime + 1 - machine.clock().Now());
  machine.WritePort(0x3C8, 7);
  for (int i = 0; i < 3; ++i) machine.WritePort(0x3C9, 63);
  machine.Spend(2 * pc::kFrameTime);
  ASSERT_GE(recorder.frames.size(), 2u);
  const pc::Picture& torn = recorder.frames[0];
  EXPECT_NE(torn.at(0, 100), 0xFFFFFFu) << "row 100 was scanned before the write";
  EXPECT_EQ(torn.at(0, 101), 0xFFFFFFu);
  EXPECT_EQ(recorder.frames[1].at(0, 0), 0xFFFFFFu);
  EXPECT_EQ(recorder.changed_rows[0].size(), 200u) << "the first frame in a new buffer";
  std::vector<int> top_rows(101);
  for (int y = 0; y <= 100; ++y) top_rows[size_t(y)] = y;
  EXPECT_EQ(recorder.changed_rows[1], top_rows) << "the rows scanned before the write";
  if (recorder.frames.size() > 2) {
    EXPECT_TRUE(recorder.changed_rows[2].empty());
  }
}

// A row's changes from frame to frame, each made between two frames: the buffer must hold
// the picture as it stands, and only the rows that differ are said to have changed.
TEST(CrtTest, ARowIsDrawnAgainWhenWhatItShowsDiffersFromTheFrameBefore) {
  pc::Machine machine;
  machine.vga().SetMode(0x13, 0);
  uint8_t* row = machine.memory().frame() + 5 * 320;
  auto set_entry = [&machine](uint8_t index, uint8_t level) {
    machine.WritePort(0x3C8, index);
    for (int i = 0; i < 3; ++i) machine.WritePort(0x3C9, level);
  };
  struct Step {
    const char* change;
    std::function<void()> make;
    bool row_changed;
  };
  const Step steps[] = {
      {"row of entry 7", [&] { std::fill_n(row, 320, 7); }, true},
      {"nothing", [] {}, false},
      {"entry 7's colour", [&] { set_entry(7, 63); }, true},
      {"entry 7 set to the colour it has", [&] { set_entry(7, 63); }, false},
      {"half the row entry 8", [&] { std::fill_n(row, 160, 8); }, true},
      {"all of it entry 7 again", [&] { std::fill_n(row, 160, 7); }, true},
      {"entry 8 as entry 7, the row of entry 8",
       [&] {
         set_entry(8, 63);
         std::fill_n(row, 320, 8);
       },
       false},
      {"entry 8's colour", [&] { set_entry(8, 10); }, true},
      {"text mode and back",
       [&] {
         machine.vga().SetMode(0x03, machine.clock().Now());
         machine.Spend(2 * pc::kFrameTime);
         machine.vga().SetMode(0x13, machine.clock().Now());
         std::fill_n(row, 320, 8);
         set_entry(8, 10);
       },
       true},
  };
  Recorder recorder;
  machine.AttachHost(&recorder);
  // Between frames: past the last shown line of the frame just scanned, before the next.
  const auto between_frames = [&machine] {
    const pc::Nanoseconds frame_start = machine.clock().Now() / pc::kFrameTime * pc::kFrameTime;
    machine.Spend(frame_start + pc::kFrameTime + 420 * pc::kLineTime - machine.clock().Now());
  };
  between_frames();
  for (const Step& step : steps) {
    SCOPED_TRACE(step.change);
    step.make();
    const pc::Picture expected = machine.Picture();
    recorder.changed_rows.clear();
    between_frames();
    ASSERT_FALSE(recorder.changed_rows.empty());
    EXPECT_EQ(recorder.frames.back(), expected);
    const std::vector<int>& changed = recorder.changed_rows.back();
    EXPECT_EQ(std::count(changed.begin(), changed.end(), 5), step.row_changed ? 1 : 0);
  }
}

// A host may hand a buffer of its own each frame (two, in turn): each gets the whole picture.
TEST(CrtTest, ANewBufferGetsTheWholePicture) {
  class TwoBuffers : public Recorder {
    uint32_t* ScreenBuffer(int width, int height) override {
      std::vector<uint32_t>& next = buffers[frames.size() % 2];
      next.assign(size_t(width) * size_t(height), 0);
      buffer = next;  // what the recorder keeps is the size
      return next.data();
    }
    std::vector<uint32_t> buffers[2];
  } recorder;
  pc::Machine machine;
  machine.vga().SetMode(0x13, 0);
  std::fill_n(machine.memory().frame(), 320 * 200, 7);
  const pc::Picture expected = machine.Picture();
  machine.AttachHost(&recorder);
  machine.Spend(4 * pc::kFrameTime);
  ASSERT_GE(recorder.frames.size(), 3u);
  for (size_t i = 0; i < recorder.frames.size(); ++i) {
    EXPECT_EQ(recorder.frames[i], expected) << "frame " << i;
    EXPECT_EQ(recorder.changed_rows[i].size(), 200u) << "frame " << i;
  }
}

// Each front end takes pixels as it stores them: the scan-out packs the components where
// the host says.
TEST(CrtTest, FramesComeInTheHostsPixelFormat) {
  class RgbaRecorder : public Recorder {
    pc::PixelFormat pixel_format() const override { return pc::kRgbaBytes; }
  } recorder;
  pc::Machine machine;
  machine.vga().SetMode(0x13, 0);
  machine.memory().frame()[0] = 1;  // the default palette's entry 1: dark blue
  machine.AttachHost(&recorder);
  machine.Spend(2 * pc::kFrameTime);
  ASSERT_FALSE(recorder.frames.empty());
  EXPECT_EQ(recorder.frames[0].at(0, 0), 0xFFAA0000u) << "red, green, blue, 255 in memory";
  EXPECT_EQ(recorder.frames[0].at(1, 0), 0xFF000000u);
}

// The picture loses its sync while the card is reprogrammed: the frame being scanned is
// dropped, and the next one comes whole, in the new mode.
TEST(CrtTest, AModeSetDropsTheFrameBeingScanned) {
  pc::Machine machine;  // in mode 03h, 640 dots a row
  Recorder recorder;
  machine.AttachHost(&recorder);
  machine.Spend(pc::kFrameTime + 2 * 100 * pc::kLineTime - machine.clock().Now());
  machine.vga().SetMode(0x13, machine.clock().Now());
  machine.Spend(2 * pc::kFrameTime);
  ASSERT_EQ(recorder.frames.size(), 1u) << "frame 1 dropped, frame 2 whole, frame 3 begun";
  EXPECT_EQ(recorder.frames[0].width, 320);
  EXPECT_EQ(recorder.frames[0].at(0, 0), 0u) << "mode 13h's cleared memory";
}

// A front end is attached for a run and detached however the run ends: a machine that goes on
// after a fault calls neither its host nor its observer.
TEST(HostAttachmentTest, DetachesTheFrontEndWhenTheRunFaults) {
  struct WriteCounter : pc::MachineObserver {
    void PortWritten(uint16_t, uint8_t) override { ++writes; }
    int writes = 0;
  } observer;
  Recorder recorder;
  pc::Machine machine;
  auto run = [&] {
    machine.WritePort(0x3C8, 0);
    machine.Spend(2 * pc::kFrameTime);
  };
  try {
    const pc::HostAttachment attachment(machine, &recorder, &observer);
    run();
    throw pc::RunFault("the program faulted");
  } catch (const pc::RunFault&) {
  }
  ASSERT_EQ(observer.writes, 1);
  const size_t frames = recorder.frames.size();
  ASSERT_GT(frames, 0u);
  run();
  EXPECT_EQ(observer.writes, 1);
  EXPECT_EQ(recorder.frames.size(), frames);
}

}  // namespace
