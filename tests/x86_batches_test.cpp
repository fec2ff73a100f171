// The loops the X86 runner serves on the host in batches (port polls, runs of port writes,
// REP OUTSB), each beside its twin: the same loop in a form the runner does not recognise (a
// longer encoding of one instruction, a prefix that changes nothing), which the CPU runs
// instruction by instruction. Both must make the same port accesses at the same machine
// times, and leave the same registers, flags, instruction count, clock and ending.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "pc/fault.h"
#include "pc/x86/x86_runner.h"

namespace {

using Code = std::vector<uint8_t>;

Code Join(std::initializer_list<Code> parts) {
  Code code;
  for (const Code& part : parts) code.insert(code.end(), part.begin(), part.end());
  return code;
}

// ES = A000h, so that the ending can leave the registers in frame memory.
const Code kPrologue = {0xBB, 0x00, 0xA0, 0x8E, 0xC3};  // mov bx, 0A000h; mov es, bx
// Leaves AX, CX, DX, SI and FLAGS at A000h:0000h and ends with exit code 0.
const Code kEpilogue = {
    0x9C,                          // pushf
    0x26, 0xA3, 0x00, 0x00,        // mov es:[0000h], ax
    0x26, 0x89, 0x0E, 0x02, 0x00,  // mov es:[0002h], cx
    0x26, 0x89, 0x16, 0x04, 0x00,  // mov es:[0004h], dx
    0x26, 0x89, 0x36, 0x06, 0x00,  // mov es:[0006h], si
    0x58,                          // pop ax
    0x26, 0xA3, 0x08, 0x00,        // mov es:[0008h], ax   ; FLAGS
    0xB8, 0x00, 0x4C, 0xCD, 0x21,  // mov ax, 4C00h; int 21h
};
constexpr int kRegistersSaved = 10;

struct Access {
  bool write;
  uint16_t port;
  uint8_t value;
  pc::Nanoseconds at;
  bool operator==(const Access&) const = default;
};

class AccessLog : public pc::MachineObserver {
 public:
  explicit AccessLog(pc::Machine& machine) : machine_(machine) {}
  void PortWritten(uint16_t port, uint8_t value) override {
    accesses.push_back({true, port, value, machine_.clock().Now()});
  }
  void PortRead(uint16_t port) override {
    accesses.push_back({false, port, 0, machine_.clock().Now()});
  }
  std::vector<Access> accesses;

 private:
  pc::Machine& machine_;
};

struct Outcome {
  std::vector<Access> accesses;
  pc::Nanoseconds clock;
  std::vector<uint8_t> registers;
  uint64_t instructions;
  std::optional<uint8_t> exit_code;
  std::string fault;
  auto Tie() const { return std::tie(accesses, clock, registers, instructions, exit_code, fault); }
};

Outcome RunGuest(const Code& body, pc::CpuModel cpu = pc::CpuModel::k386) {
  pc::Machine machine;
  AccessLog log(machine);
  machine.SetObserver(&log);
  pc::X86Runner runner(machine, Join({kPrologue, body, kEpilogue}), cpu);
  runner.CountInstructions(true);
  Outcome outcome;
  try {
    runner.Run();
  } catch (const pc::RunFault& fault) {
    outcome.fault = fault.what();
  }
  outcome.accesses = std::move(log.accesses);
  outcome.clock = machine.clock().Now();
  const uint8_t* frame = machine.memory().frame();
  outcome.registers.assign(frame, frame + kRegistersSaved);
  outcome.instructions = runner.instructions_executed();
  outcome.exit_code = machine.exit_code();
  return outcome;
}

// A fault's message without the address it ends with (" at 1000h:011Ah").
std::string WithoutAddress(const std::string& fault) {
  return fault.substr(0, fault.rfind(" at "));
}

void ExpectTwins(const Outcome& served, const Outcome& twin, bool same_fault_address) {
  EXPECT_EQ(served.accesses.size(), twin.accesses.size());
  EXPECT_TRUE(served.accesses == twin.accesses) << "the port accesses differ";
  EXPECT_EQ(served.clock, twin.clock);
  EXPECT_EQ(served.registers, twin.registers);
  EXPECT_EQ(served.instructions, twin.instructions);
  EXPECT_EQ(served.exit_code, twin.exit_code);
  if (same_fault_address)
    EXPECT_EQ(served.fault, twin.fault);
  else
    EXPECT_EQ(WithoutAddress(served.fault), WithoutAddress(twin.fault));
}

struct TwinCase {
  const char* name;
  Code setup;
  Code served, twin;  // the loop, and the same loop in a form the runner does not recognise
  Code after;         // between the loop and the ending
  // The run faults after an instruction that the twin's encoding has made longer.
  bool twin_faults_further_on = false;
};

void PrintTo(const TwinCase& c, std::ostream* out) {
  *out << c.name;
}

class TwinTest : public ::testing::TestWithParam<TwinCase> {
 protected:
  void ExpectTwinsOn(std::initializer_list<pc::CpuModel> cpus) {
    const TwinCase& c = GetParam();
    for (pc::CpuModel cpu : cpus) {
      const Outcome served = RunGuest(Join({c.setup, c.served, c.after}), cpu);
      const Outcome twin = RunGuest(Join({c.setup, c.twin, c.after}), cpu);
      ExpectTwins(served, twin, !c.twin_faults_further_on);
    }
  }
};

std::string NameOfCase(const ::testing::TestParamInfo<TwinCase>& info) {
  return info.param.name;
}

// Polls: `test al, imm8` as A8 ib, and in the twin as F6 C0 ib; the jump back is one byte
// longer there.
const Code kWaitRetraceStart = {0xBA, 0xDA, 0x03, 0xEC, 0xA8, 0x08, 0x74, 0xF8};
const Code kWaitRetraceStartTwin = {0xBA, 0xDA, 0x03, 0xEC, 0xF6, 0xC0, 0x08, 0x74, 0xF7};
const Code kWaitRetraceEnd = {0xBA, 0xDA, 0x03, 0xEC, 0xA8, 0x08, 0x75, 0xF8};
const Code kWaitRetraceEndTwin = {0xBA, 0xDA, 0x03, 0xEC, 0xF6, 0xC0, 0x08, 0x75, 0xF7};
const Code kThreeFrames = {0xBD, 0x03, 0x00};  // mov bp, 3
const Code kNextFrame = {0x4D, 0x75};          // dec bp; jnz <the first wait>: offset added

Code Frames(const Code& start, const Code& end) {
  Code code = Join({start, end, kNextFrame});
  code.push_back(uint8_t(-int(code.size() + 1)));
  return code;
}

const TwinCase kPollCases[] = {
    {"RetraceWaitsOverThreeFrames",
     kThreeFrames,
     Frames(kWaitRetraceStart, kWaitRetraceEnd),
     Frames(kWaitRetraceStartTwin, kWaitRetraceEndTwin),
     {}},
    // DX set once before the loop, which then starts at its `in`.
    {"PollsWithoutLoadingDx",
     {0xBA, 0xDA, 0x03},
     {0xEC, 0xA8, 0x08, 0x74, 0xFB},
     {0xEC, 0xF6, 0xC0, 0x08, 0x74, 0xFA},
     {}},
    // A port whose reads change what it holds: the DAC's data, read from entry 0 on, until the
    // red of entry 5 (3Fh, set first) shows bit 5. Every read must reach the DAC, in order.
    {"PollsAPortWithState",
     {0xBA, 0xC8, 0x03, 0xB0, 0x05, 0xEE, 0x42, 0xB0, 0x3F, 0xEE,  // entry 5: red 3Fh
      0xBA, 0xC7, 0x03, 0x30, 0xC0, 0xEE, 0x42, 0x42},             // read from entry 0
     {0xEC, 0xA8, 0x20, 0x74, 0xFB},
     {0xEC, 0xF6, 0xC0, 0x20, 0x74, 0xFA},
     {0xEC, 0xEC}},  // green and blue: the read index went on from where the loop left it
    // The first read already ends the loop.
    {"EndsAtOnce",
     {},
     {0xBA, 0xDA, 0x03, 0xEC, 0xA8, 0x00, 0x75, 0xF8},
     {0xBA, 0xDA, 0x03, 0xEC, 0xF6, 0xC0, 0x00, 0x75, 0xF7},
     {}},
    // A loop that never ends: the same one fault for both, at the same machine time.
    {"NeverEnds",
     {},
     {0xBA, 0xDA, 0x03, 0xEC, 0xA8, 0x00, 0x74, 0xF8},
     {0xBA, 0xDA, 0x03, 0xEC, 0xF6, 0xC0, 0x00, 0x74, 0xF7},
     {}},
    // A port this PC does not have: the same fault, after the same accesses.
    {"PollsAPortThatIsNotThere",
     {},
     {0xBA, 0x00, 0x03, 0xEC, 0xA8, 0x01, 0x74, 0xF8},
     {0xBA, 0x00, 0x03, 0xEC, 0xF6, 0xC0, 0x01, 0x74, 0xF7},
     {}},
};

class PortPollTest : public TwinTest {};
TEST_P(PortPollTest, MatchesItsTwin) {
  ExpectTwinsOn({pc::CpuModel::k386, pc::CpuModel::k8086});
}
INSTANTIATE_TEST_SUITE_P(Cases, PortPollTest, ::testing::ValuesIn(kPollCases), NameOfCase);

TEST(PortPollTest, NeverEndingPollIsOneFaultNamingTheKeyboard) {
  const Outcome served = RunGuest(kPollCases[4].served);
  EXPECT_NE(served.fault.find("without polling the keyboard"), std::string::npos) << served.fault;
  EXPECT_FALSE(served.exit_code);
}

// Runs of writes to the DAC (index 20h, one data byte of 2Ah written first, then CX more):
// `out dx, al; loop` and, in the twin, `out dx, al` with a DS prefix, which changes nothing.
// (The runner serves a batch on a port that the program has reached once.)
Code DacWrites(uint16_t count) {
  // clang-format off
  return {0xBA, 0xC8, 0x03, 0xB0, 0x20, 0xEE,                // index 20h
          0x42, 0xB0, 0x2A, 0xEE,                            // 3C9h <- 2Ah
          0xB9, uint8_t(count), uint8_t(count >> 8)};        // mov cx, count
  // clang-format on
}
const Code kWrites = {0xEE, 0xE2, 0xFD};
const Code kWritesTwin = {0x3E, 0xEE, 0xE2, 0xFC};

const TwinCase kWriteCases[] = {
    {"OneWrite", DacWrites(1), kWrites, kWritesTwin, {}},
    {"TwoWrites", DacWrites(2), kWrites, kWritesTwin, {}},
    {"ABarsWorth", DacWrites(45), kWrites, kWritesTwin, {}},
    // CX 0: `loop` goes round 65,536 times.
    {"CountZero", DacWrites(0), kWrites, kWritesTwin, {}},
    // Round a port this PC does not have: one fault, after the same accesses.
    {"ToAPortThatIsNotThere", {0xBA, 0x00, 0x03, 0xB9, 0x10, 0x00}, kWrites, kWritesTwin, {}},
    // Single-stepping (TF set by popf): the debug exception comes after the first write.
    {"UnderTheTrapFlag",
     Join({DacWrites(45), {0x9C, 0x58, 0x0D, 0x00, 0x01, 0x50, 0x9D}}),  // TF on
     kWrites,
     kWritesTwin,
     {},
     true},
};

class PortWritesTest : public TwinTest {};
TEST_P(PortWritesTest, MatchesItsTwin) {
  ExpectTwinsOn({pc::CpuModel::k386, pc::CpuModel::k8086});
}
INSTANTIATE_TEST_SUITE_P(Cases, PortWritesTest, ::testing::ValuesIn(kWriteCases), NameOfCase);

// REP OUTSB to the DAC's data port from the program's segment, where a ramp 0, 1, 2, ... is
// stored first at 0F00h (DS) or, for SI near the segment's end, at FFE0h. The twin repeats its
// segment override, which changes nothing.
Code Outputs(uint16_t ramp_at, uint16_t si, uint16_t count, bool down) {
  // clang-format off
  Code code = {0xBF, uint8_t(ramp_at), uint8_t(ramp_at >> 8),  // mov di, ramp_at
               0x1E, 0x07,                                     // push ds; pop es
               0xB9, 0x20, 0x00,                               // mov cx, 20h
               0x30, 0xC0,                                     // xor al, al
               0xAA, 0xFE, 0xC0, 0xE2, 0xFB,                   // stosb; inc al; loop
               0xBB, 0x00, 0xA0, 0x8E, 0xC3,                   // mov bx, 0A000h; mov es, bx
               0xBA, 0xC8, 0x03, 0xB0, 0x00, 0xEE,             // DAC index 0
               0x42, 0xEE,                                     // 3C9h <- 0
               0xBE, uint8_t(si), uint8_t(si >> 8),            // mov si, si
               0xB9, uint8_t(count), uint8_t(count >> 8)};     // mov cx, count
  // clang-format on
  if (down) code.push_back(0xFD);  // std
  return code;
}
const Code kOutput = {0xF3, 0x3E, 0x6E};
const Code kOutputTwin = {0xF3, 0x3E, 0x3E, 0x6E};
const Code kOutputFromCs = {0xF3, 0x2E, 0x6E};
const Code kOutputFromCsTwin = {0xF3, 0x2E, 0x2E, 0x6E};
const Code kClearDirection = {0xFC};

const TwinCase kOutputCases[] = {
    {"Up", Outputs(0x0F00, 0x0F00, 30, false), kOutput, kOutputTwin, {}},
    {"Down", Outputs(0x0F00, 0x0F1F, 30, true), kOutput, kOutputTwin, kClearDirection},
    {"WrapsAroundTheSegment", Outputs(0xFFE0, 0xFFF8, 24, false), kOutput, kOutputTwin, {}},
    {"FromCs", Outputs(0x0F00, 0x0F00, 3, false), kOutputFromCs, kOutputFromCsTwin, {}},
    {"Once", Outputs(0x0F00, 0x0F00, 1, false), kOutput, kOutputTwin, {}},
    {"Never", Outputs(0x0F00, 0x0F00, 0, false), kOutput, kOutputTwin, {}},
    // From DS FFFFh: the ninth byte would be beyond the 1 MiB, where the CPU faults.
    {"BeyondTheMegabyte",
     Join({Outputs(0x0F00, 0x0008, 16, false), {0xB8, 0xFF, 0xFF, 0x8E, 0xD8}}),  // ds = FFFFh
     kOutput,
     kOutputTwin,
     {}},
};

class ByteOutputTest : public TwinTest {};
TEST_P(ByteOutputTest, MatchesItsTwin) {
  ExpectTwinsOn({pc::CpuModel::k386, pc::CpuModel::k286});
}
INSTANTIATE_TEST_SUITE_P(Cases, ByteOutputTest, ::testing::ValuesIn(kOutputCases), NameOfCase);

// The 8086 has no OUTSB: the run ends at its first iteration, before its first write (the
// one write to 3C9h is the set-up's).
TEST(ByteOutputTest, An8086FaultsBeforeTheFirstWrite) {
  const Outcome outcome = RunGuest(Join({kOutputCases[0].setup, kOutput}), pc::CpuModel::k8086);
  EXPECT_NE(outcome.fault.find("which this PC's 8086 does not have"), std::string::npos)
      << outcome.fault;
  EXPECT_EQ(std::count_if(outcome.accesses.begin(), outcome.accesses.end(),
                          [](const Access& access) { return access.port == 0x3C9; }),
            1);
}

}  // namespace
