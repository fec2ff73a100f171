// The X86 runner with small hand-assembled guests: ports, shared memory, the program's end,
// Ctrl-Break through a handler of the program's own, and the faults that end a run; then
// INTRO.COM under it against the native build.
#include "pc/x86/x86_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

#include "pc/fault.h"
#include "pc/x86/poll_watch.h"
#include "tests/support/run.h"

namespace {

namespace fs = std::filesystem;

// Writes DAC entry 7 (one word OUT for the index and red, then green and blue), reads red
// back through the read index, stores it in frame memory and ends with it as the exit code.
const std::vector<uint8_t> kPortsAndExit = {
    0xBA, 0xC8, 0x03,        // 0100  mov dx, 03C8h
    0xB8, 0x07, 0x2A,        // 0103  mov ax, 2A07h
    0xEF,                    // 0106  out dx, ax        ; 3C8h <- 07h, 3C9h <- 2Ah
    0x42,                    // 0107  inc dx            ; 3C9h
    0xB0, 0x15,              // 0108  mov al, 15h
    0xEE,                    // 010A  out dx, al        ; green
    0xEE,                    // 010B  out dx, al        ; blue
    0x4A,                    // 010C  dec dx
    0x4A,                    // 010D  dec dx            ; 3C7h
    0xB0, 0x07,              // 010E  mov al, 07h
    0xEE,                    // 0110  out dx, al        ; read index 7
    0x42,                    // 0111  inc dx
    0x42,                    // 0112  inc dx            ; 3C9h
    0xEC,                    // 0113  in al, dx         ; red: 2Ah
    0xBB, 0x00, 0xA0,        // 0114  mov bx, 0A000h
    0x8E, 0xC3,              // 0117  mov es, bx
    0x26, 0xA2, 0x05, 0x00,  // 0119  mov es:[0005h], al
    0xB4, 0x4C,              // 011D  mov ah, 4Ch
    0xCD, 0x21,              // 011F  int 21h           ; exit code 2Ah
};
constexpr int kPortsAndExitInstructions = 19;

struct PortLog : pc::MachineObserver {
  void PortWritten(uint16_t port, uint8_t value) override { writes.push_back({port, value}); }
  void PortRead(uint16_t port) override { reads.push_back(port); }
  std::vector<std::pair<uint16_t, uint8_t>> writes;
  std::vector<uint16_t> reads;
};

TEST(X86RunnerTest, PortsReachTheMachineMemoryIsSharedAndDosEndsTheRun) {
  pc::Machine machine;
  PortLog log;
  machine.SetObserver(&log);
  pc::X86Runner runner(machine, kPortsAndExit);
  runner.CountInstructions(true);
  runner.Run();
  EXPECT_EQ(log.writes,
            (std::vector<std::pair<uint16_t, uint8_t>>{
                {0x3C8, 0x07}, {0x3C9, 0x2A}, {0x3C9, 0x15}, {0x3C9, 0x15}, {0x3C7, 0x07}}));
  EXPECT_EQ(log.reads, std::vector<uint16_t>{0x3C9});
  EXPECT_EQ(machine.vga().dac().entry(7), (pc::DacColor{0x2A, 0x15, 0x15}));
  EXPECT_EQ(machine.memory().frame()[5], 0x2A);
  EXPECT_EQ(machine.dos().exit_code(), 0x2A);
  EXPECT_EQ(runner.instructions_executed(), uint64_t(kPortsAndExitInstructions));
}

// Installs its own int 1Bh handler, polls int 16h function 01h until a key waits, takes it
// and ends with (character | scan code | the handler's mark) as the exit code.
constexpr uint16_t kMarkOffset = 0x0123;
std::vector<uint8_t> PollingGuest(bool installs_handler) {
  std::vector<uint8_t> code = {
      0xB8, 0x1B, 0x25,                    // 0100  mov ax, 251Bh
      0xBA, 0x1C, 0x01,                    // 0103  mov dx, 011Ch     ; the handler below
      0xCD, 0x21,                          // 0106  int 21h           ; set vector 1Bh
      0xB4, 0x01,                          // 0108  poll: mov ah, 01h
      0xCD, 0x16,                          // 010A  int 16h
      0x74, 0xFA,                          // 010C  jz poll
      0xB4, 0x00,                          // 010E  mov ah, 00h
      0xCD, 0x16,                          // 0110  int 16h           ; AX = the entry
      0x08, 0xE0,                          // 0112  or al, ah
      0x0A, 0x06, 0x23, 0x01,              // 0114  or al, [0123h]
      0xB4, 0x4C,                          // 0118  mov ah, 4Ch
      0xCD, 0x21,                          // 011A  int 21h
      0x2E, 0xC6, 0x06, 0x23, 0x01, 0x80,  // 011C  mov byte cs:[0123h], 80h
      0xCF,                                // 0122  iret
      0x00,                                // 0123  the mark
  };
  if (!installs_handler) code[6] = code[7] = 0x90;  // nop, nop
  return code;
}

// Asks for Ctrl-Break at one keyboard poll, or a stop, and looks at the mark when the BIOS
// queues the Ctrl-Break entry.
class PollDriver : public pc::MachineObserver {
 public:
  PollDriver(pc::Machine& machine, int break_poll, int stop_poll)
      : machine_(machine), break_poll_(break_poll), stop_poll_(stop_poll) {}
  void ServiceCalled(uint8_t number, const pc::Registers& regs) override {
    if (number == 0x16 && regs.ah() == 0xFF) ++bios_own_calls_seen;
    if (number != 0x16 || regs.ah() != 0x01) return;
    ++polls;
    if (polls == break_poll_) machine_.PressCtrlBreak();
    if (polls == stop_poll_) machine_.RequestStop();
  }
  void CtrlBreakFinished() override {
    mark_at_finish = machine_.memory().at(pc::Linear(pc::Memory::kProgramSegment, kMarkOffset));
  }
  int polls = 0;
  int bios_own_calls_seen = 0;
  std::optional<uint8_t> mark_at_finish;

 private:
  pc::Machine& machine_;
  int break_poll_, stop_poll_;
};

struct BreakCase {
  const char* name;
  bool installs_handler;
  uint8_t exit_code;
  uint8_t mark_at_finish;
};
void PrintTo(const BreakCase& c, std::ostream* out) {
  *out << c.name;
}

class CtrlBreakTest : public ::testing::TestWithParam<BreakCase> {};

TEST_P(CtrlBreakTest, TheInt1BhVectorRunsThenThePollSeesTheZeroEntry) {
  const BreakCase& c = GetParam();
  pc::Machine machine;
  PollDriver driver(machine, 3, 0);
  machine.SetObserver(&driver);
  pc::X86Runner(machine, PollingGuest(c.installs_handler)).Run();
  EXPECT_EQ(machine.dos().exit_code(), c.exit_code);
  EXPECT_EQ(driver.mark_at_finish, c.mark_at_finish) << "the handler runs before the entry";
  EXPECT_EQ(driver.polls, 3) << "the interrupted poll runs again without being noted twice";
  EXPECT_EQ(driver.bios_own_calls_seen, 0);
  EXPECT_TRUE(machine.keyboard().empty()) << "one entry, taken by the program";
  const uint32_t handler = uint32_t{pc::Memory::kProgramSegment} << 16 | 0x011C;
  EXPECT_EQ(machine.vectors().Get(0x1B),
            c.installs_handler ? handler : pc::InterruptVectors::BiosEntry(0x1B));
}

INSTANTIATE_TEST_SUITE_P(Cases, CtrlBreakTest,
                         ::testing::Values(BreakCase{"OwnHandler", true, 0x80, 0x80},
                                           BreakCase{"BiosHandler", false, 0x00, 0x00}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(X86RunnerTest, AStopRequestedAtACallEndsTheRunWithoutAnExitCode) {
  pc::Machine machine;
  PollDriver driver(machine, 0, 5);
  machine.SetObserver(&driver);
  pc::X86Runner(machine, PollingGuest(true)).Run();
  EXPECT_EQ(driver.polls, 5);
  EXPECT_FALSE(machine.dos().exit_code());
}

struct FaultCase {
  const char* name;
  std::vector<uint8_t> code;
  std::vector<const char*> message_parts;
};
void PrintTo(const FaultCase& c, std::ostream* out) {
  *out << c.name;
}

const FaultCase kFaultCases[] = {
    {"WriteOutsideItsMemory",
     {0x31, 0xC0, 0x8E, 0xD8, 0xA2, 0x00, 0x04},  // xor ax, ax; mov ds, ax; mov [0400h], al
     {"wrote to 00400h", "outside its segment"}},
    {"UnservedPort", {0xBA, 0x60, 0x00, 0xEC}, {"port 0060h"}},  // mov dx, 60h; in al, dx
    {"UnservedInterrupt", {0x90, 0xCD, 0x13}, {"interrupt 13h", "at 1000h:0101h"}},
    {"UnservedFunction",
     {0xB4, 0x3D, 0xCD, 0x21},  // mov ah, 3Dh; int 21h
     {"interrupt 21h function 3Dh", "at 1000h:0102h"}},
    {"StringWithoutItsEnd",
     {0xB4, 0x09, 0x31, 0xD2, 0xCD, 0x21},  // mov ah, 09h; xor dx, dx; int 21h: no '$' anywhere
     {"a string through DOS (function 09h) with no '$' in its segment", "at 1000h:0104h"}},
    {"InvalidInstruction", {0x90, 0xFF, 0xFF}, {"invalid instruction at 1000h:0101h"}},
    {"X87Instruction",
     {0xD9, 0xE8, 0xB8, 0x00, 0x4C, 0xCD, 0x21},  // fld1; mov ax, 4C00h; int 21h
     {"the program ran an x87 instruction at 1000h:0100h, and this PC has no maths coprocessor"}},
    {"DivideError",
     {0x31, 0xC0, 0xF6, 0xF0},  // xor ax, ax; div al
     {"divide error at 1000h:0102h"}},
    {"Halt", {0x90, 0xF4}, {"stopped at 1000h:0102h without ending through DOS"}},
    {"InstructionAcrossTheSegmentsEnd",
     {0xC6, 0x06, 0xFF, 0xFF, 0xB8,  // mov byte [0FFFFh], 0B8h   ; mov ax, imm16
      0xE9, 0xF7, 0xFE},             // jmp 0FFFFh
     {"the program ran an instruction across the end of its segment at 1000h:FFFFh"}},
    {"SetsADebugRegister",
     {0x66, 0xB8, 0x03, 0x00, 0x00, 0x00,  // mov eax, 3     ; breakpoints 0 on
      0x0F, 0x23, 0xF8},                   // mov dr7, eax
     {"the program set a debug register at 1000h:0106h (bytes 0Fh 23h), which the X86 runner "
      "does not support"}},
    {"CodeInFrameMemory",
     {0xEA, 0x00, 0x00, 0x00, 0xA0},  // jmp far A000h:0000h
     {"ran code at A0000h"}},
    // A repeated store that runs off the end of frame memory: the first 8 bytes land.
    {"StringStorePastFrameMemory",
     {0xB8, 0x00, 0xA8, 0x8E, 0xC0,  // mov ax, 0A800h; mov es, ax
      0xBF, 0xF8, 0x7F,              // mov di, 7FF8h   ; AFFF8h
      0xB9, 0x10, 0x00,              // mov cx, 10h
      0xF3, 0xAA},                   // rep stosb
     {"wrote to B0000h", "outside its segment"}},
};

class X86FaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(X86FaultTest, EndsTheRunWithAMessageSayingWhatAndWhere) {
  pc::Machine machine;
  pc::X86Runner runner(machine, GetParam().code);
  try {
    runner.Run();
    FAIL() << "no fault";
  } catch (const pc::RunFault& fault) {
    for (const char* part : GetParam().message_parts)
      EXPECT_NE(std::string(fault.what()).find(part), std::string::npos) << fault.what();
  }
  EXPECT_FALSE(machine.dos().exit_code());
}

INSTANTIATE_TEST_SUITE_P(Cases, X86FaultTest, ::testing::ValuesIn(kFaultCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The older CPUs. POPF writes IOPL 3 and NT (AH = 72h); then PUSHF, and the entry into the
// program's own int 60h handler, push FLAGS as each CPU has them. The guest keeps their high
// bytes at 0130h and 0131h.
const std::vector<uint8_t> kFlagsBits12To15 = {
    0xB8, 0x00, 0x72,        // 0100  mov ax, 7200h
    0x50,                    // 0103  push ax
    0x9D,                    // 0104  popf
    0x9C,                    // 0105  pushf
    0x58,                    // 0106  pop ax
    0x88, 0x26, 0x30, 0x01,  // 0107  mov [0130h], ah
    0xB8, 0x60, 0x25,        // 010B  mov ax, 2560h
    0xBA, 0x1A, 0x01,        // 010E  mov dx, 011Ah     ; the handler below
    0xCD, 0x21,              // 0111  int 21h           ; set vector 60h
    0xCD, 0x60,              // 0113  int 60h
    0xB8, 0x00, 0x4C,        // 0115  mov ax, 4C00h
    0xCD, 0x21,              // 0118  int 21h
    0x89, 0xE5,              // 011A  mov bp, sp
    0x8A, 0x46, 0x05,        // 011C  mov al, [bp+5]    ; FLAGS' high byte, above CS and IP
    0xA2, 0x31, 0x01,        // 011F  mov [0131h], al
    0xCF,                    // 0122  iret
};

TEST(X86RunnerCpuTest, FlagsBits12To15AreAsEachCpuPushesThem) {
  const std::pair<pc::CpuModel, uint8_t> cases[] = {
      {pc::CpuModel::k8086, 0xF2}, {pc::CpuModel::k286, 0x02}, {pc::CpuModel::k386, 0x72}};
  for (const auto& [cpu, high_byte] : cases) {
    SCOPED_TRACE(std::string(pc::NameOf(cpu)));
    pc::Machine machine;
    pc::X86Runner(machine, kFlagsBits12To15, cpu).Run();
    const auto kept = [&](uint16_t offset) {
      return machine.memory().at(pc::Linear(pc::Memory::kProgramSegment, offset));
    };
    EXPECT_EQ(kept(0x0130), high_byte) << "PUSHF";
    EXPECT_EQ(kept(0x0131), high_byte) << "entering the interrupt";
    EXPECT_EQ(machine.dos().exit_code(), 0);
  }
}

// What every CPU has runs on each as it does on the 386.
TEST(X86RunnerCpuTest, EachCpuRunsThe8086sInstructions) {
  for (pc::CpuModel cpu : {pc::CpuModel::k8086, pc::CpuModel::k286}) {
    pc::Machine machine;
    pc::X86Runner runner(machine, kPortsAndExit, cpu);
    runner.CountInstructions(true);
    runner.Run();
    EXPECT_EQ(machine.dos().exit_code(), 0x2A);
    EXPECT_EQ(runner.instructions_executed(), uint64_t(kPortsAndExitInstructions));
  }
}

struct MissingCase {
  const char* name;
  pc::CpuModel cpu;
  std::vector<uint8_t> code;
  const char* message;  // empty: the CPU has the instruction, and the program ends with 0
};
void PrintTo(const MissingCase& c, std::ostream* out) {
  *out << c.name;
}

constexpr uint8_t kExit[] = {0xB8, 0x00, 0x4C, 0xCD, 0x21};  // mov ax, 4C00h; int 21h

const MissingCase kMissingCases[] = {
    {"OperandSizePrefixOn286",
     pc::CpuModel::k286,
     {0x90, 0x66, 0x40},  // nop; inc eax
     "the program ran a 386 instruction at 1000h:0101h (the operand-size prefix 66h), which this "
     "PC's 286 does not have"},
    {"AddressSizePrefixOn8086",
     pc::CpuModel::k8086,
     {0x67, 0x8A, 0x00},  // mov al, [eax]
     "the program ran a 386 instruction at 1000h:0100h (the address-size prefix 67h), which this "
     "PC's 8086 does not have"},
    {"FsAfterAPrefixOfThe8086",
     pc::CpuModel::k286,
     {0xF3, 0x64, 0xA4},  // rep movsb fs:[si], es:[di]
     "the program ran a 386 instruction at 1000h:0100h (the FS segment prefix 64h)"},
    {"TwoByteOpcodeOfThe386",
     pc::CpuModel::k286,
     {0x0F, 0xB6, 0xC0},  // movzx ax, al
     "the program ran a 386 instruction at 1000h:0100h (bytes 0Fh B6h), which this PC's 286 "
     "does not have"},
    {"NearJumpWithAWordOffset",
     pc::CpuModel::k286,
     {0x0F, 0x83, 0x00, 0x00},  // jae $+4
     "the program ran a 386 instruction at 1000h:0100h (bytes 0Fh 83h)"},
    {"OpcodeOfThe186On8086",
     pc::CpuModel::k8086,
     {0xC1, 0xE0, 0x03},  // shl ax, 3
     "the program ran a 186 instruction at 1000h:0100h (byte C1h), which this PC's 8086 does not "
     "have"},
    {"MoveFromFsOn8086",
     pc::CpuModel::k8086,
     {0x8C, 0xE0},  // mov ax, fs
     "the program ran a 386 instruction at 1000h:0100h (bytes 8Ch E0h), which this PC's 8086 "
     "does not have"},
    {"MoveToGsOn8086", pc::CpuModel::k8086, {0x8E, 0xE8}, "a 386 instruction at 1000h:0100h"},
    {"MoveFromGsOn286", pc::CpuModel::k286, {0x8C, 0xE8}, "a 386 instruction at 1000h:0100h"},
    {"MoveToFsOn286", pc::CpuModel::k286, {0x8E, 0xE0}, "a 386 instruction at 1000h:0100h"},
    // The 286 names what is newer than the 386 by the CPU that brought it.
    {"ByteSwapOn286",
     pc::CpuModel::k286,
     {0x0F, 0xC8},  // bswap eax
     "the program ran a 486 instruction at 1000h:0100h (bytes 0Fh C8h), which this PC's 286 "
     "does not have"},
    {"TimeStampOn286", pc::CpuModel::k286, {0x0F, 0x31}, "a Pentium instruction at 1000h:0100h"},
    // The 386 has none of a later CPU's.
    {"Cpuid", pc::CpuModel::k386, {0x0F, 0xA2},
     "the program ran a 486 instruction at 1000h:0100h (bytes 0Fh A2h), which this PC's 386 does "
     "not have"},
    {"ByteSwap", pc::CpuModel::k386, {0x0F, 0xC8}, "a 486 instruction at 1000h:0100h"},
    {"ExchangeAndAdd", pc::CpuModel::k386, {0x0F, 0xC1, 0xC0}, "a 486 instruction"},
    {"CompareExchange", pc::CpuModel::k386, {0x0F, 0xB1, 0xC8}, "a 486 instruction"},
    {"InvalidateCache", pc::CpuModel::k386, {0x0F, 0x08}, "a 486 instruction"},
    {"WriteBackCache", pc::CpuModel::k386, {0x0F, 0x09}, "a 486 instruction"},
    {"TimeStamp", pc::CpuModel::k386, {0x0F, 0x31}, "a Pentium instruction"},
    {"ReadMsr", pc::CpuModel::k386, {0x0F, 0x32}, "a Pentium instruction"},
    {"WriteMsr", pc::CpuModel::k386, {0x0F, 0x30}, "a Pentium instruction"},
    {"ReadCr4", pc::CpuModel::k386, {0x0F, 0x20, 0xE0}, "a Pentium instruction"},
    {"WriteCr4", pc::CpuModel::k386, {0x0F, 0x22, 0xE0}, "a Pentium instruction"},
    {"CompareExchange8Bytes", pc::CpuModel::k386, {0x0F, 0xC7, 0x0F}, "a Pentium instruction"},
    {"ConditionalMove", pc::CpuModel::k386, {0x0F, 0x44, 0xC0}, "a Pentium Pro instruction"},
    {"LongNop", pc::CpuModel::k386, {0x0F, 0x1F, 0x00}, "a Pentium Pro instruction"},
    {"LoadFence", pc::CpuModel::k386, {0x0F, 0xAE, 0xE8}, "a Pentium 4 instruction"},
    // Found where it stands in a block, after prefixes, with what ran before it.
    {"ConditionalMoveAfterOthers",
     pc::CpuModel::k386,
     {0x66, 0x31, 0xC0, 0x40, 0x66, 0x2E, 0x0F, 0x44, 0x07},  // xor eax, eax; inc ax; cmovz
     "the program ran a Pentium Pro instruction at 1000h:0104h (bytes 0Fh 44h)"},
    {"UndefinedTwoByteOpcode", pc::CpuModel::k386, {0x90, 0x0F, 0x0B},
     "the program ran an instruction at 1000h:0101h (bytes 0Fh 0Bh), which this PC's 386 does "
     "not have"},
    {"OpcodesOfThe386",
     pc::CpuModel::k386,
     {0x0F, 0xB6, 0xC0,        // movzx ax, al
      0x66, 0x0F, 0xBF, 0xC0,  // movsx eax, ax
      0x0F, 0x20, 0xC0,        // mov eax, cr0
      0x0F, 0x21, 0xF8,        // mov eax, dr7
      0x0F, 0xA3, 0xC0,        // bt ax, ax
      0x0F, 0x94, 0xC0,        // sete al
      0x0F, 0xA4, 0xC0, 0x01,  // shld ax, ax, 1
      0x8C, 0xE0, 0x8E, 0xE8,  // mov ax, fs; mov gs, ax
      0x0F, 0x84, 0x00, 0x00},  // jz $+4
     ""},
    {"X87InstructionOn286",
     pc::CpuModel::k286,
     {0xD9, 0xE8},  // fld1
     "the program ran an x87 instruction at 1000h:0100h, and this PC has no maths coprocessor"},
    {"OpcodesOfThe186And286On286",
     pc::CpuModel::k286,
     {0xC1, 0xE0, 0x03, 0x0F, 0x01, 0xE0, 0x60, 0x61,  // shl ax, 3; smsw ax; pusha; popa
      0x8C, 0xC0, 0x8E, 0xC0},                          // mov ax, es; mov es, ax
     ""},
};

class X86MissingInstructionTest : public ::testing::TestWithParam<MissingCase> {};

TEST_P(X86MissingInstructionTest, EndsTheRunBeforeItRunsNamingItAndWhere) {
  const MissingCase& c = GetParam();
  std::vector<uint8_t> code = c.code;
  code.insert(code.end(), std::begin(kExit), std::end(kExit));
  pc::Machine machine;
  try {
    pc::X86Runner(machine, code, c.cpu).Run();
    EXPECT_STREQ(c.message, "") << "no fault";
    EXPECT_EQ(machine.dos().exit_code(), 0);
  } catch (const pc::RunFault& fault) {
    EXPECT_NE(std::string(c.message), "") << fault.what();
    EXPECT_NE(std::string(fault.what()).find(c.message), std::string::npos) << fault.what();
    EXPECT_FALSE(machine.dos().exit_code());
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, X86MissingInstructionTest, ::testing::ValuesIn(kMissingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The run ends before the instruction does anything, also inside a block the emulator runs at
// once: the store before it lands, its own and the one after it do not.
TEST(X86RunnerCpuTest, AnInstructionTheCpuLacksDoesNotRun) {
  const std::pair<pc::CpuModel, std::vector<uint8_t>> cases[] = {
      // mov dword [0201h], 55443322h
      {pc::CpuModel::k286, {0x66, 0xC7, 0x06, 0x01, 0x02, 0x22, 0x33, 0x44, 0x55}},
      // xadd [0201h], ax
      {pc::CpuModel::k386, {0xB8, 0x11, 0x11, 0x0F, 0xC1, 0x06, 0x01, 0x02}},
  };
  for (const auto& [cpu, lacking] : cases) {
    SCOPED_TRACE(std::string(pc::NameOf(cpu)));
    std::vector<uint8_t> code = {0xC6, 0x06, 0x00, 0x02, 0x11};  // mov byte [0200h], 11h
    code.insert(code.end(), lacking.begin(), lacking.end());
    code.insert(code.end(), {0xC6, 0x06, 0x05, 0x02, 0x66});  // mov byte [0205h], 66h
    pc::Machine machine;
    EXPECT_THROW(pc::X86Runner(machine, code, cpu).Run(), pc::RunFault);
    const uint8_t* stored = &machine.memory().at(pc::Linear(pc::Memory::kProgramSegment, 0x0200));
    EXPECT_EQ(std::vector<uint8_t>(stored, stored + 6),
              (std::vector<uint8_t>{0x11, 0, 0, 0, 0, 0}));
  }
}

// The way a program tells a 386 from a 486 and a Pentium: toggle EFLAGS' AC (bit 18) and ID
// (bit 21) through POPFD, and through IRETD, and see whether they stick. The exit code holds
// the bits that did: on the 386, none.
TEST(X86RunnerCpuTest, The386sEflagsHaveNoAcOrId) {
  const std::vector<uint8_t> code = {
      0x66, 0x9C,                                // 0100  pushfd
      0x66, 0x58,                                // 0102  pop eax
      0x66, 0x89, 0xC1,                          // 0104  mov ecx, eax
      0x66, 0x35, 0x00, 0x00, 0x24, 0x00,        // 0107  xor eax, 240000h
      0x66, 0x50,                                // 010D  push eax
      0x66, 0x9D,                                // 010F  popfd
      0x66, 0x9C,                                // 0111  pushfd
      0x66, 0x5A,                                // 0113  pop edx
      0x66, 0x50,                                // 0115  push eax      ; EFLAGS for IRETD
      0x66, 0x0E,                                // 0117  push cs (a dword)
      0x66, 0x68, 0x23, 0x01, 0x00, 0x00,        // 0119  push dword 0123h
      0x66, 0xCF,                                // 011F  iretd
      0x90, 0x90,                                // 0121
      0x66, 0x9C,                                // 0123  pushfd
      0x66, 0x58,                                // 0125  pop eax
      0x66, 0x09, 0xD0,                          // 0127  or eax, edx
      0x66, 0x31, 0xC8,                          // 012A  xor eax, ecx  ; the bits that stuck
      0x66, 0xC1, 0xE8, 0x12,                    // 012D  shr eax, 18   ; AC in bit 0, ID in 3
      0x24, 0x09,                                // 0131  and al, 09h
      0xB4, 0x4C, 0xCD, 0x21,                    // 0133  mov ah, 4Ch; int 21h
  };
  pc::Machine machine;
  pc::X86Runner(machine, code).Run();
  EXPECT_EQ(machine.dos().exit_code(), 0);
}

// The 8086's 0Fh is POP CS: the program goes on at the next offset in the segment it popped.
TEST(X86RunnerCpuTest, The8086PopsCs) {
  std::vector<uint8_t> code = {
      0xB8, 0x01, 0x10,        // 0100  mov ax, 1001h
      0x50,                    // 0103  push ax
      0x0F,                    // 0104  pop cs       ; on at 1001h:0105h, which is 1000h:0115h
      0xB8, 0x01, 0x4C, 0xCD,  // 0105  mov ax, 4C01h; int 21h
      0x21,
  };
  code.resize(0x15, 0x90);
  code.insert(code.end(), {0xB8, 0x07, 0x4C, 0xCD, 0x21});  // 0115  mov ax, 4C07h; int 21h
  pc::Machine machine;
  pc::X86Runner(machine, code, pc::CpuModel::k8086).Run();
  EXPECT_EQ(machine.dos().exit_code(), 7);
}

// Code that runs off the end of its segment goes on at offset 0, as IP wraps on each CPU:
// there the PSP's `int 20h` ends the program.
TEST(X86RunnerCpuTest, IpWrapsAtTheEndOfItsSegment) {
  const std::vector<uint8_t> code = {
      0xBF, 0xF0, 0xFF,  // mov di, 0FFF0h
      0xB9, 0x10, 0x00,  // mov cx, 16
      0xB0, 0x90,        // mov al, 90h
      0xF3, 0xAA,        // rep stosb      ; NOPs at FFF0h..FFFFh
      0xE9, 0xE3, 0xFE,  // jmp 0FFF0h
  };
  for (pc::CpuModel cpu : {pc::CpuModel::k8086, pc::CpuModel::k286, pc::CpuModel::k386}) {
    SCOPED_TRACE(std::string(pc::NameOf(cpu)));
    pc::Machine machine;
    try {
      pc::X86Runner(machine, code, cpu).Run();
    } catch (const pc::RunFault& fault) {
      ADD_FAILURE() << fault.what();
    }
    EXPECT_EQ(machine.dos().exit_code(), 0);
  }
}

// A program that changes the instruction it runs next, every pass: `l: inc byte [t+1];
// t: mov ax, 0100h; int 16h; jmp l`. Each pass runs what it wrote, also once the x86
// emulator's translations have been flushed, as they are now and then for such code.
TEST(X86RunnerTest, CodeThatModifiesItselfRunsAsWrittenEachPass) {
  const std::vector<uint8_t> code = {
      0xFE, 0x06, 0x05, 0x01,  // 0100  inc byte [0105h]
      0xB8, 0x00, 0x01,        // 0104  mov ax, 0100h
      0xCD, 0x16,              // 0107  int 16h       ; function 01h: a poll
      0xEB, 0xF5,              // 0109  jmp 0100h
  };
  struct PollWatcher : pc::MachineObserver {
    explicit PollWatcher(pc::Machine& machine) : machine(machine) {}
    void ServiceCalled(uint8_t, const pc::Registers& regs) override {
      ++polls;
      if (regs.al() != uint8_t(polls)) ++wrong;
      if (polls == 10'000) machine.RequestStop();
    }
    pc::Machine& machine;
    int polls = 0, wrong = 0;
  };
  pc::Machine machine;
  PollWatcher watcher(machine);
  machine.SetObserver(&watcher);
  pc::X86Runner(machine, code).Run();
  EXPECT_EQ(watcher.polls, 10'000);
  EXPECT_EQ(watcher.wrong, 0);
}

// INTRO.COM on a CPU older than the 386 says so in one line through DOS and ends with code 1,
// having changed nothing: no port, no vector, no video mode.
TEST(IntroComTest, OnAnOlderCpuSaysSoAndEndsTouchingNothing) {
  const std::vector<uint8_t> intro_com = pc::ReadProgramFile(INTRO_COM);
  for (pc::CpuModel cpu : {pc::CpuModel::k8086, pc::CpuModel::k286}) {
    SCOPED_TRACE(std::string(pc::NameOf(cpu)));
    pc::Machine machine;
    PortLog log;
    machine.SetObserver(&log);
    const uint8_t mode = machine.vga().mode().number;
    pc::X86Runner(machine, intro_com, cpu).Run();
    EXPECT_EQ(machine.dos().exit_code(), 1);
    EXPECT_EQ(machine.teletype(), "Needs a 386 or later.\r\n");
    EXPECT_TRUE(log.writes.empty());
    EXPECT_TRUE(log.reads.empty());
    EXPECT_EQ(machine.vga().mode().number, mode);
    for (int number = 0; number < 256; ++number)
      EXPECT_TRUE(machine.vectors().LeadsToBios(uint8_t(number))) << number;
  }
}

// Repeated byte moves and stores in frame memory (the runner does most of them on the host):
// each case sets SI, DI and CX, runs one string instruction, and leaves CX, SI and DI at
// A000h:FFF0h. Frame memory starts as 0, 1, 2, ... so every byte shows where it came from.
struct ByteStringCase {
  const char* name;
  std::vector<uint8_t> setup;  // after ES = A000h and DS = the program's segment
  uint16_t si, di, cx;
  std::vector<uint8_t> instruction;  // with its prefixes
  uint16_t first_written;            // the frame bytes the instruction writes, in order
  std::vector<uint8_t> written;
  uint16_t si_after, di_after;
  int instructions;  // the CPU counts each iteration, and the last look at CX
};

// GoogleTest shows a case by its name, not as bytes of memory that change from run to run.
void PrintTo(const ByteStringCase& c, std::ostream* out) {
  *out << c.name;
}

std::vector<uint8_t> Ramp(uint8_t first, int count, int step = 1) {
  std::vector<uint8_t> bytes;
  for (int i = 0; i < count; ++i) bytes.push_back(uint8_t(first + step * i));
  return bytes;
}

const ByteStringCase kByteStringCases[] = {
    // The scroller's move: each byte one place towards lower offsets.
    {"MovesLeftOverItsOwnBytes",
     {},
     0x0001,
     0x0000,
     319,
     {0xF3, 0x26, 0xA4},
     0x0000,
     Ramp(1, 319),
     0x0140,
     0x013F,
     10 + 319 + 1},
    // Overlapping the other way, byte by byte: the first byte repeats.
    {"MovesRightOverItsOwnBytes",
     {},
     0x0010,
     0x0011,
     8,
     {0xF3, 0x26, 0xA4},
     0x0011,
     std::vector<uint8_t>(8, 0x10),
     0x0018,
     0x0019,
     10 + 8 + 1},
    // From DS, the program's segment: the instruction's own bytes at 010Eh and the next one.
    {"MovesFromTheProgramsSegment",
     {},
     0x010E,
     0x0200,
     3,
     {0xF3, 0xA4},
     0x0200,
     {0xF3, 0xA4, 0x26},
     0x0111,
     0x0203,
     10 + 3 + 1},
    {"Stores",
     {0xB0, 0x5A},
     0x0000,
     0x0300,
     40,
     {0xF3, 0xAA},
     0x0300,
     std::vector<uint8_t>(40, 0x5A),
     0x0000,
     0x0328,
     11 + 40 + 1},
    // With DF set (std) the CPU goes towards lower offsets.
    {"MovesDown",
     {0xFD},
     0x0020,
     0x0030,
     5,
     {0xF3, 0x26, 0xA4},
     0x002C,
     Ramp(0x1C, 5),
     0x001B,
     0x002B,
     11 + 5 + 1},
};

std::vector<uint8_t> ByteStringGuest(const ByteStringCase& c) {
  std::vector<uint8_t> code = {0xB8, 0x00, 0xA0, 0x8E, 0xC0};  // mov ax, 0A000h; mov es, ax
  code.insert(code.end(), c.setup.begin(), c.setup.end());
  for (auto [opcode, value] : {std::pair{0xBE, c.si}, {0xBF, c.di}, {0xB9, c.cx}})
    code.insert(code.end(), {uint8_t(opcode), uint8_t(value), uint8_t(value >> 8)});
  code.insert(code.end(), c.instruction.begin(), c.instruction.end());
  code.insert(code.end(), {
                              0x26, 0x89, 0x0E, 0xF0, 0xFF,  // mov es:[FFF0h], cx
                              0x26, 0x89, 0x36, 0xF2, 0xFF,  // mov es:[FFF2h], si
                              0x26, 0x89, 0x3E, 0xF4, 0xFF,  // mov es:[FFF4h], di
                              0xB8, 0x00, 0x4C, 0xCD, 0x21,  // mov ax, 4C00h; int 21h
                          });
  return code;
}

class ByteStringTest : public ::testing::TestWithParam<ByteStringCase> {};

TEST_P(ByteStringTest, WritesWhatTheCpuWouldAndLeavesItsRegisters) {
  const ByteStringCase& c = GetParam();
  pc::Machine machine;
  uint8_t* frame = machine.memory().frame();
  for (int i = 0; i < 0x10000; ++i) frame[i] = uint8_t(i);
  pc::X86Runner runner(machine, ByteStringGuest(c));
  runner.CountInstructions(true);
  runner.Run();

  std::vector<uint8_t> expected(0x10000);
  for (int i = 0; i < 0x10000; ++i) expected[i] = uint8_t(i);
  std::copy(c.written.begin(), c.written.end(), expected.begin() + c.first_written);
  expected[0xFFF0] = expected[0xFFF1] = 0;
  for (auto [at, value] : {std::pair{0xFFF2, c.si_after}, {0xFFF4, c.di_after}}) {
    expected[at] = uint8_t(value);
    expected[at + 1] = uint8_t(value >> 8);
  }
  const auto difference = std::mismatch(expected.begin(), expected.end(), frame);
  EXPECT_EQ(difference.first, expected.end())
      << "frame byte " << pc::Hex(unsigned(difference.first - expected.begin()), 4) << " is "
      << pc::Hex(*difference.second, 2) << ", not " << pc::Hex(*difference.first, 2);
  EXPECT_EQ(runner.instructions_executed(), uint64_t(c.instructions));
}

INSTANTIATE_TEST_SUITE_P(Cases, ByteStringTest, ::testing::ValuesIn(kByteStringCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadProgramFileTest, NamesTheFileThatCannotBeAProgram) {
  const fs::path dir = fs::temp_directory_path() / ("x86-runner-test-" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "empty.com");
  std::ofstream(dir / "large.com") << std::string(pc::X86Runner::kMaxImageSize + 1, 'x');
  std::ofstream(dir / "fits.com") << std::string(pc::X86Runner::kMaxImageSize, 'x');
  const std::pair<const char*, const char*> cases[] = {{"missing.com", "no such file"},
                                                       {"empty.com", "is empty"},
                                                       {"large.com", "too large"},
                                                       {".", "is a directory"}};
  for (const auto& [name, problem] : cases) {
    const std::string path = (dir / name).string();
    try {
      pc::ReadProgramFile(path);
      ADD_FAILURE() << name << " was read";
    } catch (const pc::RunFault& fault) {
      EXPECT_EQ(std::string(fault.what()).find(path), 0u) << fault.what();
      EXPECT_NE(std::string(fault.what()).find(problem), std::string::npos) << fault.what();
    }
  }
  EXPECT_EQ(pc::ReadProgramFile((dir / "fits.com").string()).size(), pc::X86Runner::kMaxImageSize);
  fs::remove_all(dir);
}

std::string Describe(const tester::PortWrite& write) {
  return "pass " + std::to_string(write.pass) + " port " + pc::Hex(write.port, 4) + " value " +
         pc::Hex(write.value, 2);
}

// Same port writes at the same moments, same frame memory and DAC, same clock.
TEST(IntroComTest, MatchesTheNativeBuildByteForByte) {
  using testing_support::Build;
  tester::Scenario scenario = testing_support::RunFor(1500);
  scenario.dump_passes = {1, 200, 1176, 1500};
  scenario.trace = true;
  pc::Machine native_machine, dos_machine;
  const auto native = RunIntroOn(Build::kNative, native_machine, scenario);
  tester::ScenarioResult dos;
  try {
    dos = RunIntroOn(Build::kDosProgram, dos_machine, scenario);
  } catch (const pc::RunFault& fault) {
    FAIL() << "INTRO.COM faulted: " << fault.what();
  }
  EXPECT_EQ(dos.passes, 1500);
  for (int pass : scenario.dump_passes)
    EXPECT_TRUE(dos.dumps.at(pass).bytes() == native.dumps.at(pass).bytes())
        << "after pass " << pass;
  ASSERT_EQ(dos.trace.size(), native.trace.size());
  const auto difference = std::mismatch(dos.trace.begin(), dos.trace.end(), native.trace.begin());
  if (difference.first != dos.trace.end())
    ADD_FAILURE() << "port write " << difference.first - dos.trace.begin()
                  << " differs: " << Describe(*difference.first) << ", natively "
                  << Describe(*difference.second);
  EXPECT_EQ(dos_machine.clock().Now(), native_machine.clock().Now());
}

// The host's work for a pass (a front end encoding a picture, slow on a busy machine) is not
// the program's time: it stops no program for going without a poll.
TEST(IntroComTest, SlowWorkOfTheHostIsNotTheProgramsTime) {
  tester::Scenario scenario = testing_support::RunFor(3);
  scenario.wants_picture = [](int pass) { return pass == 2; };
  scenario.picture_taken = [](int, const pc::Picture&) {
    std::this_thread::sleep_for(std::chrono::nanoseconds(pc::PollWatch::kCpuTimeBudget * 3 / 2));
  };
  pc::Machine machine;
  try {
    EXPECT_EQ(RunIntroOn(testing_support::Build::kDosProgram, machine, scenario).passes, 3);
  } catch (const pc::RunFault& fault) {
    FAIL() << fault.what();
  }
}

}  // namespace
