// The X86 runner's engine: Unicorn 2.0.1 over the machine's memory, with hooks that carry
// IN, OUT and INT to the machine. What it relies on in that version:
// - in an INT hook IP is current (past the `int`, or at the instruction that raised a CPU
//   exception), and CS:IP may be written there to enter a handler; in an IN or OUT hook IP
//   is not current;
// - uc_emu_stop from a hook that also wrote CS:IP is not reliable, so no hook does both;
// - after uc_emu_stop the rest of the current block still runs: hooks then change nothing;
//   but from a code hook, the CPU stops before that hook's instruction runs;
// - a block hook runs before the block's first instruction, sees the registers as they are
//   and the block sees what it writes to them;
// - every store of the guest to mapped RAM takes a slow path (Unicorn keeps no dirty-page
//   bits, so it looks for code to invalidate each time, allocating as it goes). Frame memory,
//   where nearly all the intro's stores go, is therefore reached through callbacks on the
//   machine's own bytes, which cost less; it cannot hold code, which no program runs from
//   there.
// - a stop asked for in an IN or OUT hook lands right after that instruction.
// Even through callbacks, the scroller's moves in frame memory took most of the run, so REP
// MOVSB and REP STOSB into frame memory run on the host (byte_string.h). After them the ports
// took half of it, an iteration of a small loop at a time, so port polls, runs of port writes
// and REP OUTSB are served on the host in batches (port_loops.h); what is left is mostly the
// devices and Unicorn's own work, its store path first. docs/reference.md has the figures
// (bench/x86_bench.cpp, bench/x86_vs_native.sh).
#include "pc/x86/x86_runner.h"

#include <unicorn/unicorn.h>

#include <algorithm>
#include <array>
#include <bit>
#include <bitset>
#include <cerrno>
#include <cstring>
#include <exception>
#include <map>
#include <optional>
#include <utility>

#include "pc/fault.h"
#include "pc/x86/block_check.h"
#include "pc/x86/byte_string.h"
#include "pc/x86/poll_watch.h"
#include "pc/x86/port_loops.h"
#include "util/read_file.h"

namespace pc {

namespace {

constexpr uint32_t kSegmentSize = 0x10000;
constexpr uint32_t kProgramStart = Linear(Memory::kProgramSegment, 0);
constexpr uint32_t kFrameStart = Linear(Memory::kFrameSegment, 0);
// Never reached by a real-mode address, so only the program's end stops the CPU.
constexpr uint64_t kNoEndAddress = 0xFFFFFFFF;

constexpr uint8_t kIntOpcode = 0xCD;
constexpr size_t kSetUpCodeSize = 8;
constexpr uint32_t kLongestInstruction = 15;
constexpr uint8_t kKeyboardService = 0x16;

constexpr uint32_t kZeroFlag = 1u << 6;
constexpr uint32_t kTrapFlag = 1u << 8;
constexpr uint32_t kInterruptFlag = 1u << 9;
constexpr uint32_t kDirectionFlag = 1u << 10;
constexpr uint32_t kEmulationBit = 1u << 2;  // CR0.EM: no coprocessor, x87 instructions trap
constexpr uint32_t kNoCoprocessor = 0x07;    // the interrupt an x87 instruction then raises

// How the CPU reaches each part of the machine's memory.
enum class Access { kReadExecute, kReadWriteExecute, kFrameMemory };
struct Region {
  uint32_t start, size;
  Access access;
};
constexpr Region kRegions[] = {
    {0x00000, kProgramStart, Access::kReadExecute},
    {kProgramStart, kSegmentSize, Access::kReadWriteExecute},
    {kProgramStart + kSegmentSize, kFrameStart - (kProgramStart + kSegmentSize),
     Access::kReadExecute},
    {kFrameStart, kSegmentSize, Access::kFrameMemory},
    {kFrameStart + kSegmentSize, Memory::kSize - (kFrameStart + kSegmentSize),
     Access::kReadExecute},
};

// Frame memory through callbacks: the guest's loads and stores land in the machine's bytes,
// little-endian as on the host.
static_assert(std::endian::native == std::endian::little);
uint64_t ReadFrameMemory(uc_engine*, uint64_t offset, unsigned size, void* frame) {
  const uint8_t* bytes = static_cast<const uint8_t*>(frame) + offset;
  if (size == 1) return *bytes;
  uint64_t value = 0;
  std::memcpy(&value, bytes, size);
  return value;
}
void WriteFrameMemory(uc_engine*, uint64_t offset, unsigned size, uint64_t value, void* frame) {
  uint8_t* bytes = static_cast<uint8_t*>(frame) + offset;
  if (size == 1)
    *bytes = uint8_t(value);
  else
    std::memcpy(bytes, &value, size);
}

bool Writable(uint32_t address) {
  return (address >= kProgramStart && address < kProgramStart + kSegmentSize) ||
         (address >= kFrameStart && address < kFrameStart + kSegmentSize);
}

int SegmentRegister(Segment segment) {
  static constexpr int kSegmentRegisters[] = {UC_X86_REG_ES, UC_X86_REG_CS, UC_X86_REG_SS,
                                              UC_X86_REG_DS, UC_X86_REG_FS, UC_X86_REG_GS};
  return kSegmentRegisters[int(segment)];
}

std::string Far(uint16_t segment, uint16_t offset) {
  return Hex(segment, 4) + ":" + Hex(offset, 4);
}

std::string Address(uint64_t address) {
  return Hex(unsigned(address), address > 0xFFFFF ? 6 : 5);
}

// What the program did at an address that refused it, and where that address lies.
struct BadAccess {
  const char* did;
  const char* where;
};
BadAccess BadAccessOf(uc_mem_type type) {
  constexpr const char* kBeyondMemory = "beyond the 1 MiB of memory";
  switch (type) {
    case UC_MEM_WRITE_PROT:
      return {"wrote to", "outside its segment (10000h..1FFFFh) and frame memory (A0000h..AFFFFh)"};
    case UC_MEM_WRITE_UNMAPPED:
      return {"wrote to", kBeyondMemory};
    case UC_MEM_FETCH_PROT:
      return {"ran code at", "in frame memory, where no code can run"};
    case UC_MEM_FETCH_UNMAPPED:
      return {"ran code at", kBeyondMemory};
    default:
      return {"read", kBeyondMemory};
  }
}

std::string ExceptionName(uint32_t number) {
  switch (number) {
    case 0x00:
      return "divide error";
    case 0x01:
      return "debug exception";
    case 0x03:
      return "breakpoint (int 3)";
    case 0x04:
      return "overflow (into)";
    case 0x05:
      return "bound range exceeded";
    case 0x06:
      return "invalid opcode";
    case 0x0D:
      return "general protection fault";
    default:
      return "CPU exception " + Hex(number, 2);
  }
}

// One run of the program: the Unicorn engine, its hooks, and what they have seen. A hook
// never lets an exception through Unicorn's C frames: it records it, stops the CPU, and
// Run reports it once the CPU has stopped.
class X86Session {
 public:
  X86Session(Machine& machine, CpuModel cpu, uint64_t* instruction_counter);
  ~X86Session() {
    if (uc_) uc_close(uc_);
  }
  X86Session(const X86Session&) = delete;
  X86Session& operator=(const X86Session&) = delete;

  void Run(uint16_t segment, uint16_t offset, uint16_t stack);

 private:
  void LeaveNoCoprocessor();
  static uint32_t OnIn(uc_engine*, uint32_t port, int size, void* self);
  static void OnOut(uc_engine*, uint32_t port, int size, uint32_t value, void* self);
  static void OnInterrupt(uc_engine*, uint32_t number, void* self);
  static bool OnBadAccess(uc_engine*, uc_mem_type type, uint64_t address, int size, int64_t value,
                          void* self);
  static void OnInstruction(uc_engine*, uint64_t, uint32_t, void* counter);
  static void OnOlderCpuInstruction(uc_engine*, uint64_t address, uint32_t, void* self);
  static void OnBlock(uc_engine*, uint64_t address, uint32_t size, void* self);
  static void OnProblemInstruction(uc_engine*, uint64_t address, uint32_t, void* self);
  void ServeOnHost(uint32_t address);
  bool MayServeAt(uint32_t address);

  void OpenEngine();
  void ReopenEngine();
  void HookProblem(const CodeProblem& problem);
  bool CheckBlock(uint32_t address, uint32_t size);
  bool Resume();

  template <typename Action>
  void Guarded(Action&& action);
  template <typename Action>
  void HostWork(Action&& action);
  bool BudgetSpent();
  bool TakeAccessAhead(uint32_t port, int size, uint8_t& value);
  void MarkServed(uint32_t port, int size);
  template <typename ValueAt>
  uint16_t WriteBatch(uint16_t port, uint16_t count, ValueAt value_at, int instructions);
  void Interrupt(uint32_t number);
  void DropStartUpTranslations();
  void ServiceCall(uint8_t number, uint16_t segment, uint16_t int_offset);
  void EnterInterrupt(uint32_t vector, uint16_t return_segment, uint16_t return_offset);
  bool Push(uint16_t value);
  bool IsIntInstruction(uint16_t segment, uint16_t offset, uint32_t number) const;
  void RunByteString(const ByteString& instruction);
  void RunByteOutput(const ByteString& instruction);
  void RunPortPoll(const PortPoll& poll);
  void RunPortWrites();
  // Instructions the CPU did not run but counts as run; a batch counts them as the CPU would
  // stand at each access, and may take back what the CPU will count itself.
  void CountSkipped(int64_t instructions) {
    if (instruction_counter_) *instruction_counter_ += instructions;
  }

  Registers ReadRegisters();
  void WriteRegisters(const Registers& regs, const Registers& before);
  uint16_t Reg(int reg);
  template <size_t N>
  std::array<uint32_t, N> Regs(std::array<int, N> ids);
  void SetReg(int reg, uint16_t value);
  uint32_t Flags();
  void SetFlags(uint32_t flags);

  void Fail(std::string message);
  void Stop();

  Machine& machine_;
  CpuModel cpu_;
  uint64_t* instruction_counter_;
  uc_engine* uc_ = nullptr;
  // An 8086's or a 286's PUSHF has just run: its FLAGS on the stack are the 386's.
  bool pushed_flags_to_mend_ = false;
  bool stopping_ = false;
  bool start_up_translations_dropped_ = false;
  std::optional<std::string> fault_;
  std::exception_ptr exception_;
  // The `int n` that a Ctrl-Break came before: when the program's hook returns to it and it
  // runs again, the call resumes after the Ctrl-Break.
  std::optional<uint32_t> resume_address_;
  PollWatch* poll_watch_ = nullptr;  // while Run runs
  // The access of a batch's last iteration, which the host has made for the CPU: the CPU's
  // next IN or OUT takes it over, with the stop it may bring, and leaves the machine alone.
  struct AccessAhead {
    uint16_t port;
    uint8_t value;
    bool stops;
  };
  std::optional<AccessAhead> access_ahead_;
  // The ports the program has reached without a fault: a batch works on those only, so that a
  // fault is always the CPU's own access.
  std::bitset<0x10000> served_ports_;

  // Code that the CPU must not run as the emulator would (block_check.h): the blocks looked
  // through, and the instructions hooked for what they need.
  CheckedBlocks checked_blocks_;
  std::map<uint32_t, CodeProblem> hooked_problems_;
  // Why a hook stopped the CPU, to go on once it has stopped.
  enum class Resumption { kNone, kHookProblems, kWrapIp, kPopCs, kNewEngine };
  Resumption resumption_ = Resumption::kNone;
  std::vector<CodeProblem> problems_to_hook_;
  uint32_t block_to_translate_again_ = 0, block_size_ = 0;
  size_t pop_cs_length_ = 0;
  uint64_t changes_for_engine_ = 0;
};

// The translations that code modifying itself leaves behind in Unicorn's cache (each a few
// hundred bytes, never freed until the cache is flushed) go with the engine after this many
// changes.
constexpr uint64_t kChangedBlocksBeforeNewEngine = 4096;

void Check(uc_err error, const char* what) {
  if (error != UC_ERR_OK)
    throw RunFault(std::string("the x86 emulator could not ") + what + ": " + uc_strerror(error));
}

X86Session::X86Session(Machine& machine, CpuModel cpu, uint64_t* instruction_counter)
    : machine_(machine), cpu_(cpu), instruction_counter_(instruction_counter) {
  OpenEngine();
}

// The engine over the machine's memory, with the CPU set up and every hook.
void X86Session::OpenEngine() {
  Check(uc_open(UC_ARCH_X86, UC_MODE_16, &uc_), "start");
  try {
    for (const Region& region : kRegions) {
      uint8_t* bytes = machine_.memory().data() + region.start;
      if (region.access == Access::kFrameMemory)
        Check(uc_mmio_map(uc_, region.start, region.size, &ReadFrameMemory, bytes,
                          &WriteFrameMemory, bytes),
              "map frame memory");
      else
        Check(uc_mem_map_ptr(
                  uc_, region.start, region.size,
                  region.access == Access::kReadExecute ? UC_PROT_READ | UC_PROT_EXEC : UC_PROT_ALL,
                  bytes),
              "map the memory");
    }
    LeaveNoCoprocessor();
    uc_hook hook;
    Check(uc_hook_add(uc_, &hook, UC_HOOK_INSN, reinterpret_cast<void*>(&OnIn), this, 1, 0,
                      UC_X86_INS_IN),
          "hook IN");
    Check(uc_hook_add(uc_, &hook, UC_HOOK_INSN, reinterpret_cast<void*>(&OnOut), this, 1, 0,
                      UC_X86_INS_OUT),
          "hook OUT");
    Check(uc_hook_add(uc_, &hook, UC_HOOK_INTR, reinterpret_cast<void*>(&OnInterrupt), this, 1, 0),
          "hook interrupts");
    Check(uc_hook_add(uc_, &hook,
                      UC_HOOK_MEM_WRITE_PROT | UC_HOOK_MEM_FETCH_PROT | UC_HOOK_MEM_UNMAPPED,
                      reinterpret_cast<void*>(&OnBadAccess), this, 1, 0),
          "hook memory faults");
    Check(uc_hook_add(uc_, &hook, UC_HOOK_BLOCK, reinterpret_cast<void*>(&OnBlock), this, 1, 0),
          "hook blocks");
    if (instruction_counter_)
      Check(uc_hook_add(uc_, &hook, UC_HOOK_CODE, reinterpret_cast<void*>(&OnInstruction),
                        instruction_counter_, 1, 0),
            "hook instructions");
    // The older CPUs look at every instruction before it runs (a 386 needs none of it).
    if (cpu_ != CpuModel::k386)
      Check(uc_hook_add(uc_, &hook, UC_HOOK_CODE, reinterpret_cast<void*>(&OnOlderCpuInstruction),
                        this, 1, 0),
            "hook instructions for the older CPU");
    for (const auto& [address, problem] : hooked_problems_) HookProblem(problem);
  } catch (...) {
    uc_close(uc_);
    uc_ = nullptr;
    throw;
  }
}

// Unicorn 2.0.1 keeps the translation of every version of code that modifies itself, and its
// own flush of them leaves such code stuck; a new engine, on the same memory and with the
// CPU's registers as they were, starts afresh.
void X86Session::ReopenEngine() {
  static constexpr int kRegisters[] = {
      UC_X86_REG_EAX, UC_X86_REG_EBX, UC_X86_REG_ECX, UC_X86_REG_EDX,
      UC_X86_REG_ESI, UC_X86_REG_EDI, UC_X86_REG_EBP, UC_X86_REG_ESP,
      UC_X86_REG_EIP, UC_X86_REG_CS,  UC_X86_REG_DS,  UC_X86_REG_ES,
      UC_X86_REG_SS,  UC_X86_REG_FS,  UC_X86_REG_GS,  UC_X86_REG_EFLAGS};
  uint32_t values[std::size(kRegisters)] = {};
  for (size_t i = 0; i < std::size(kRegisters); ++i) uc_reg_read(uc_, kRegisters[i], &values[i]);
  // The CPU's set-up runs a few instructions where the program's segment starts.
  uint8_t* segment_start = machine_.memory().data() + kProgramStart;
  std::vector<uint8_t> kept(segment_start, segment_start + kSetUpCodeSize);
  poll_watch_->WatchEngine(nullptr);
  uc_close(uc_);
  uc_ = nullptr;
  OpenEngine();
  poll_watch_->WatchEngine(uc_);
  std::memcpy(segment_start, kept.data(), kept.size());
  for (size_t i = 0; i < std::size(kRegisters); ++i) uc_reg_write(uc_, kRegisters[i], &values[i]);
}

void X86Session::HookProblem(const CodeProblem& problem) {
  uc_hook hook;
  Check(uc_hook_add(uc_, &hook, UC_HOOK_CODE, reinterpret_cast<void*>(&OnProblemInstruction), this,
                    problem.address, problem.address),
        "hook an instruction");
}

// A PC without a maths coprocessor: its BIOS leaves CR0.EM set, so that every x87 instruction
// raises interrupt 7. Unicorn 2.0.1 stores a CR0 written through uc_reg_write without applying
// EM, so the CPU sets the bit itself, with a few instructions run in the program's segment
// before the program is loaded there (and before any hook, so none of them counts).
void X86Session::LeaveNoCoprocessor() {
  static constexpr uint8_t kSetEmulationBit[] = {
      0x0F, 0x20, 0xC0,  // mov eax, cr0
      0x0C, 0x04,        // or al, 04h      ; EM
      0x0F, 0x22, 0xC0,  // mov cr0, eax
  };
  static_assert(sizeof kSetEmulationBit == kSetUpCodeSize);
  std::memcpy(machine_.memory().data() + kProgramStart, kSetEmulationBit, sizeof kSetEmulationBit);
  SetReg(UC_X86_REG_CS, Memory::kProgramSegment);
  Check(uc_emu_start(uc_, 0, kProgramStart + sizeof kSetEmulationBit, 0, 0), "set up the CPU");
  uint32_t cr0 = 0;
  uc_reg_read(uc_, UC_X86_REG_CR0, &cr0);
  if ((cr0 & kEmulationBit) == 0) throw RunFault("the x86 emulator did not take CR0.EM");
  // The program's segment prefix will stand where these bytes were. Their translation stays
  // cached, but Unicorn finds a translation by the CPU's state as well as its address, and EM
  // is part of that state: the code there is translated afresh. (Removing it from the cache,
  // or flushing the cache, made every later run of this CPU several times slower.)
}

void X86Session::Run(uint16_t segment, uint16_t offset, uint16_t stack) {
  // The registers as DOS leaves them at a program's start (dos.h), whatever the CPU's set-up
  // left in them: all of each 32-bit register.
  for (int reg : {UC_X86_REG_EAX, UC_X86_REG_EBX, UC_X86_REG_ECX, UC_X86_REG_EDX, UC_X86_REG_ESI,
                  UC_X86_REG_EDI, UC_X86_REG_EBP, UC_X86_REG_ESP}) {
    const uint32_t zero = 0;
    uc_reg_write(uc_, reg, &zero);
  }
  for (int reg : {UC_X86_REG_CS, UC_X86_REG_DS, UC_X86_REG_ES, UC_X86_REG_SS}) SetReg(reg, segment);
  SetReg(UC_X86_REG_SP, stack);
  SetFlags(kInterruptFlag | 0x0002);  // bit 1 always reads as set
  PollWatch poll_watch(uc_, machine_.clock().Now());
  poll_watch_ = &poll_watch;
  uc_err error;
  // In 16-bit mode Unicorn starts at a linear address, which it makes CS:IP with the CS it has.
  for (uint32_t start = Linear(segment, offset);;
       start = Linear(Reg(UC_X86_REG_CS), Reg(UC_X86_REG_IP))) {
    error = uc_emu_start(uc_, start, kNoEndAddress, 0, 0);
    if (error != UC_ERR_OK || exception_ || fault_ || poll_watch.Spent() || !Resume()) break;
  }
  poll_watch_ = nullptr;

  if (exception_) std::rethrow_exception(exception_);
  if (fault_) throw RunFault(*fault_);
  const uint16_t cs = Reg(UC_X86_REG_CS), ip = Reg(UC_X86_REG_IP);
  if (const auto verdict = poll_watch.Verdict(machine_.clock().Now()))
    throw RunFault(*verdict + ", at " + Far(cs, ip));
  if (error == UC_ERR_INSN_INVALID) {
    const uint32_t at = Linear(cs, ip);
    throw RunFault("the program ran an invalid instruction at " + Far(cs, ip) + " (bytes " +
                   Hex(machine_.memory().at(at), 2) + " " + Hex(machine_.memory().at(at + 1), 2) +
                   ")");
  }
  if (error != UC_ERR_OK)
    throw RunFault("the x86 emulator stopped at " + Far(cs, ip) + ": " + uc_strerror(error));
  if (!machine_.dos().exit_code() && !machine_.stop_requested())
    throw RunFault("the program stopped at " + Far(cs, ip) + " without ending through DOS");
}

template <typename Action>
void X86Session::Guarded(Action&& action) {
  if (stopping_) return;  // the rest of a block runs after a stop; it must change nothing
  HostWork(action);
  if (!stopping_ && BudgetSpent()) Stop();
}

// The host's work for the program; a fault in it ends the run.
template <typename Action>
void X86Session::HostWork(Action&& action) {
  try {
    action();
  } catch (const RunFault& fault) {
    Fail(fault.what());
  } catch (...) {
    exception_ = std::current_exception();
    Stop();
  }
}

bool X86Session::BudgetSpent() {
  return poll_watch_->MachineTimeSpent(machine_.clock().Now());
}

bool X86Session::TakeAccessAhead(uint32_t port, int size, uint8_t& value) {
  const auto ahead = std::exchange(access_ahead_, std::nullopt);
  if (!ahead || size != 1 || port != ahead->port) return false;
  value = ahead->value;
  if (ahead->stops) Stop();
  return true;
}

void X86Session::MarkServed(uint32_t port, int size) {
  if (stopping_) return;
  for (int i = 0; i < size; ++i) served_ports_.set(uint16_t(port + i));
}

// Inside an IN or OUT hook the IP register is not current, so a port fault names the port
// only. A word or double-word access reaches byte ports one after the other, as on the ISA bus.
uint32_t X86Session::OnIn(uc_engine*, uint32_t port, int size, void* self) {
  auto& session = *static_cast<X86Session*>(self);
  if (uint8_t ahead; session.TakeAccessAhead(port, size, ahead)) return ahead;
  uint32_t value = 0;
  session.Guarded([&] {
    for (int i = 0; i < size; ++i)
      value |= uint32_t{session.machine_.ReadPort(uint16_t(port + i))} << (8 * i);
  });
  session.MarkServed(port, size);
  return value;
}

void X86Session::OnOut(uc_engine*, uint32_t port, int size, uint32_t value, void* self) {
  auto& session = *static_cast<X86Session*>(self);
  if (uint8_t ahead; session.TakeAccessAhead(port, size, ahead)) return;
  session.Guarded([&] {
    for (int i = 0; i < size; ++i)
      session.machine_.WritePort(uint16_t(port + i), uint8_t(value >> (8 * i)));
  });
  session.MarkServed(port, size);
}

void X86Session::OnInterrupt(uc_engine*, uint32_t number, void* self) {
  auto& session = *static_cast<X86Session*>(self);
  session.Guarded([&] { session.Interrupt(number); });
}

bool X86Session::OnBadAccess(uc_engine*, uc_mem_type type, uint64_t address, int, int64_t,
                             void* self) {
  auto& session = *static_cast<X86Session*>(self);
  const BadAccess bad = BadAccessOf(type);
  session.Fail(std::string("the program ") + bad.did + " " + Address(address) + ", " + bad.where);
  return false;
}

void X86Session::OnInstruction(uc_engine*, uint64_t, uint32_t, void* counter) {
  ++*static_cast<uint64_t*>(counter);
}

// On an 8086 or a 286: an instruction that CPU does not have ends the run before it runs (a
// stop asked for in a code hook comes before the instruction), and the FLAGS that PUSHF has
// just pushed get bits 12..15 as that CPU has them.
void X86Session::OnOlderCpuInstruction(uc_engine*, uint64_t address, uint32_t, void* self) {
  auto& session = *static_cast<X86Session*>(self);
  if (session.stopping_ || address >= Memory::kSize) return;
  Memory& memory = session.machine_.memory();
  if (session.pushed_flags_to_mend_) {
    session.pushed_flags_to_mend_ = false;
    const uint32_t top = Linear(session.Reg(UC_X86_REG_SS), session.Reg(UC_X86_REG_SP));
    memory.SetWord(top, PushedFlags(session.cpu_, memory.Word(top)));
  }
  uint8_t code[kLongestInstruction];
  for (uint32_t i = 0; i < kLongestInstruction; ++i)
    code[i] = memory.at(std::min<uint32_t>(uint32_t(address) + i, Memory::kSize - 1));
  if (const auto missing = InstructionMissingFrom(session.cpu_, code)) {
    const uint16_t cs = session.Reg(UC_X86_REG_CS), ip = session.Reg(UC_X86_REG_IP);
    return session.Fail(MissingInstructionFault(session.cpu_, *missing, Far(cs, ip)));
  }
  if (const auto length = PopCsLength(session.cpu_, code)) {  // done once the CPU has stopped
    session.pop_cs_length_ = *length;
    session.resumption_ = Resumption::kPopCs;
    return session.Stop();
  }
  session.pushed_flags_to_mend_ = IsPushFlags(code);
}

// What the first byte of a block can begin of the work served on the host: most bytes begin
// none, and the block hook, called for every block, turns them away with one look-up.
enum class BlockStart : uint8_t { kNothing, kByteString, kPortPoll, kPortWrites };
constexpr auto kBlockStarts = [] {
  std::array<BlockStart, 256> starts{};
  for (int byte = 0; byte < 256; ++byte)
    if (MayStartRepeatedByteString(uint8_t(byte))) starts[byte] = BlockStart::kByteString;
  for (uint8_t byte : kPortPollFirstBytes) starts[byte] = BlockStart::kPortPoll;
  starts[kPortWriteLoopFirstByte] = BlockStart::kPortWrites;
  return starts;
}();

// A block starts at a repeated string instruction whenever the CPU loops on one (see
// byte_string.h), and at a loop's start whenever it goes round (port_loops.h). Here the
// registers are current; what the hook writes, the block then sees. A stop asked for here comes
// before the block's first instruction.
void X86Session::OnBlock(uc_engine*, uint64_t address, uint32_t size, void* self) {
  auto& session = *static_cast<X86Session*>(self);
  if (session.stopping_ || address + size > Memory::kSize) return;
  if (!session.CheckBlock(uint32_t(address), size)) return;
  if (kBlockStarts[session.machine_.memory().at(uint32_t(address))] != BlockStart::kNothing)
    session.ServeOnHost(uint32_t(address));
}

void X86Session::ServeOnHost(uint32_t address) {
  const Memory& memory = machine_.memory();
  switch (kBlockStarts[memory.at(address)]) {
    case BlockStart::kNothing:
      return;
    case BlockStart::kByteString:
      if (const auto instruction = DecodeRepeatedByteString(memory, address);
          instruction && MayServeAt(address)) {
        if (instruction->kind == ByteString::Kind::kOutput)
          RunByteOutput(*instruction);
        else
          RunByteString(*instruction);
      }
      return;
    case BlockStart::kPortPoll:
      if (const auto poll = DecodePortPoll(memory, address); poll && MayServeAt(address))
        RunPortPoll(*poll);
      return;
    case BlockStart::kPortWrites:
      if (IsPortWriteLoop(memory, address) && MayServeAt(address)) RunPortWrites();
      return;
  }
}

// Whether what starts at `address`, decoded from memory, is what the CPU will run, and may
// run many instructions at once.
bool X86Session::MayServeAt(uint32_t address) {
  // The CPU must reach the whole loop or instruction without its IP wrapping around.
  const auto [ip, flags] = Regs<2>({UC_X86_REG_IP, UC_X86_REG_EFLAGS});
  if (ip > 0x10000 - kLongestPortLoop) return false;
  // Single-stepping: the CPU raises its debug exception after the first instruction.
  if (flags & kTrapFlag) return false;
  // An older CPU faults on an instruction it lacks before the instruction runs: the block's
  // first is the only one of these that it could lack (the loops' are all the 8086's own).
  if (cpu_ == CpuModel::k386) return true;
  const Memory& memory = machine_.memory();
  uint8_t code[kLongestInstruction];
  for (uint32_t i = 0; i < kLongestInstruction; ++i)
    code[i] = memory.at(std::min<uint32_t>(address + i, Memory::kSize - 1));
  return !InstructionMissingFrom(cpu_, code);
}

// A batch stops after this many iterations and lets the CPU go on, so that a stop asked for
// from another thread is seen between batches.
constexpr uint16_t kMostIterationsABatch = 4096;

// The reads of every iteration but the last, whose read the CPU then takes over (it writes
// DX, AL and the flags afresh, as each iteration does): the one that ends the loop, or the
// one that spent the machine-time budget, after which the CPU's own IN stops the run.
void X86Session::RunPortPoll(const PortPoll& poll) {
  const uint16_t port = poll.port ? *poll.port : Reg(UC_X86_REG_DX);
  if (!served_ports_[port]) return;
  const int to_read = poll.instructions - 2;  // up to the `in`, which the CPU counts before it
  for (uint16_t i = 0; i < kMostIterationsABatch; ++i) {
    CountSkipped(to_read);
    uint8_t value = 0;
    HostWork([&] { value = machine_.ReadPort(port); });
    if (stopping_) return;
    const bool spent = BudgetSpent();
    if (spent || !poll.LoopsOn(value)) {
      CountSkipped(-to_read);
      access_ahead_ = AccessAhead{port, value, spent};
      return;
    }
    CountSkipped(poll.instructions - to_read);
  }
}

// Writes of a batch: those of up to `count` - 1 iterations, the last always the CPU's. When a
// write spends the budget, its iteration is the CPU's too, which takes the write over and
// stops. The write is the first of an iteration's `instructions`. Returns the iterations done.
template <typename ValueAt>
uint16_t X86Session::WriteBatch(uint16_t port, uint16_t count, ValueAt value_at, int instructions) {
  if (count < 2 || !served_ports_[port]) return 0;
  uint16_t done = 0;
  while (done < count - 1 && done < kMostIterationsABatch) {
    const uint8_t value = value_at(done);
    CountSkipped(1);
    HostWork([&] { machine_.WritePort(port, value); });
    if (stopping_) break;
    if (BudgetSpent()) {
      CountSkipped(-1);
      access_ahead_ = AccessAhead{port, value, true};
      break;
    }
    CountSkipped(instructions - 1);
    ++done;
  }
  return done;
}

// `out dx, al` and `loop`.
void X86Session::RunPortWrites() {
  const auto [cx, ax, dx] = Regs<3>({UC_X86_REG_CX, UC_X86_REG_AX, UC_X86_REG_DX});
  const auto count = uint16_t(cx);
  const auto value = uint8_t(ax);
  const uint16_t done = WriteBatch(
      uint16_t(dx), count, [&](uint16_t) { return value; }, kPortWriteLoopInstructions);
  if (done > 0) SetReg(UC_X86_REG_CX, uint16_t(count - done));
}

// False when the CPU must stop before the block, to go on once the instructions it needs are
// hooked, or on a new engine.
bool X86Session::CheckBlock(uint32_t address, uint32_t size) {
  const Memory& memory = machine_.memory();
  if (checked_blocks_.Unchanged(memory, address, size)) return true;

  for (CodeProblem& problem : ProblemsOfBlock(cpu_, memory, Reg(UC_X86_REG_CS), address, size))
    if (!hooked_problems_.contains(problem.address)) problems_to_hook_.push_back(problem);
  if (!problems_to_hook_.empty()) {
    resumption_ = Resumption::kHookProblems;
    block_to_translate_again_ = address;
    block_size_ = size;
    Stop();
    return false;
  }
  checked_blocks_.Remember(memory, address, size);
  if (checked_blocks_.changes() - changes_for_engine_ >= kChangedBlocksBeforeNewEngine) {
    changes_for_engine_ = checked_blocks_.changes();
    resumption_ = Resumption::kNewEngine;
    Stop();
    return false;
  }
  return true;
}

// A hook of a single instruction: Unicorn calls it only for instructions translated after it
// was added, hence the block translated again.
void X86Session::OnProblemInstruction(uc_engine*, uint64_t address, uint32_t, void* self) {
  auto& session = *static_cast<X86Session*>(self);
  if (session.stopping_) return;
  const auto problem = session.hooked_problems_.find(uint32_t(address));
  if (problem == session.hooked_problems_.end()) return;
  switch (problem->second.kind) {
    case CodeProblem::Kind::kFault:
      return session.Fail(problem->second.fault);
    case CodeProblem::Kind::kWrap:
      session.resumption_ = Resumption::kWrapIp;
      return session.Stop();
    case CodeProblem::Kind::kClearLaterFlags: {
      const uint32_t high_word =
          Linear(session.Reg(UC_X86_REG_SS),
                 uint16_t(session.Reg(UC_X86_REG_SP) + problem->second.stack_offset + 2));
      if (Writable(high_word))
        session.machine_.memory().SetWord(
            high_word, session.machine_.memory().Word(high_word) & ~(kLaterEflagsBits >> 16));
      return;
    }
  }
}

// Once a hook has stopped the CPU to have something done: does it, and true to go on.
bool X86Session::Resume() {
  const Resumption resumption = std::exchange(resumption_, Resumption::kNone);
  switch (resumption) {
    case Resumption::kNone:
      return false;
    case Resumption::kHookProblems:
      for (const CodeProblem& problem : problems_to_hook_) {
        HookProblem(problem);
        hooked_problems_.emplace(problem.address, problem);
      }
      problems_to_hook_.clear();
      Check(uc_ctl_remove_cache(uc_, block_to_translate_again_,
                                block_to_translate_again_ + block_size_),
            "translate a block again");
      break;
    case Resumption::kWrapIp:  // IP holds the low 16 bits of the offset past the end
      break;
    case Resumption::kPopCs: {
      const uint16_t ss = Reg(UC_X86_REG_SS), sp = Reg(UC_X86_REG_SP);
      SetReg(UC_X86_REG_CS, machine_.memory().Word(Linear(ss, sp)));
      SetReg(UC_X86_REG_SP, uint16_t(sp + 2));
      SetReg(UC_X86_REG_IP, uint16_t(Reg(UC_X86_REG_IP) + pop_cs_length_));
      break;
    }
    case Resumption::kNewEngine:
      ReopenEngine();
      break;
  }
  stopping_ = false;
  return true;
}

void X86Session::RunByteString(const ByteString& instruction) {
  const auto [cx, source_segment, si, es, di, ax, flags] =
      Regs<7>({UC_X86_REG_CX, SegmentRegister(instruction.source), UC_X86_REG_SI, UC_X86_REG_ES,
               UC_X86_REG_DI, UC_X86_REG_AX, UC_X86_REG_EFLAGS});
  const ByteStringRegisters before = {
      .count = uint16_t(cx),
      .source_segment = uint16_t(source_segment),
      .source_offset = uint16_t(si),
      .es = uint16_t(es),
      .di = uint16_t(di),
      .al = uint8_t(ax),
      .direction_down = (flags & kDirectionFlag) != 0,
  };
  const auto after = RunInFrameMemory(instruction, before, machine_.memory());
  if (!after) return;
  SetReg(UC_X86_REG_CX, after->count);
  SetReg(UC_X86_REG_SI, after->source_offset);
  SetReg(UC_X86_REG_DI, after->di);
  // The CPU would count one instruction an iteration; it still counts the last look at CX.
  CountSkipped(int64_t{before.count});
}

// REP OUTSB.
void X86Session::RunByteOutput(const ByteString& instruction) {
  const auto [cx, source_segment, si, dx, flags] =
      Regs<5>({UC_X86_REG_CX, SegmentRegister(instruction.source), UC_X86_REG_SI, UC_X86_REG_DX,
               UC_X86_REG_EFLAGS});
  const auto count = uint16_t(cx), segment = uint16_t(source_segment), offset = uint16_t(si);
  // The CPU faults on a read beyond the 1 MiB, where the machine's memory wraps around.
  if (Linear(segment, 0xFFFF) >= Memory::kSize) return;
  const uint16_t step = (flags & kDirectionFlag) ? 0xFFFF : 1;
  const uint16_t done = WriteBatch(
      uint16_t(dx), count,
      [&](uint16_t i) {
        return machine_.memory().at(Linear(segment, uint16_t(offset + i * step)));
      },
      1);
  if (done == 0) return;
  SetReg(UC_X86_REG_CX, uint16_t(count - done));
  SetReg(UC_X86_REG_SI, uint16_t(offset + done * step));
}

bool X86Session::IsIntInstruction(uint16_t segment, uint16_t offset, uint32_t number) const {
  const Memory& memory = machine_.memory();
  return memory.at(Linear(segment, offset)) == kIntOpcode &&
         memory.at(Linear(segment, uint16_t(offset + 1))) == number;
}

// Here IP is current: past the `int n`, or at the instruction that raised a CPU exception.
void X86Session::Interrupt(uint32_t number) {
  const uint16_t cs = Reg(UC_X86_REG_CS), ip = Reg(UC_X86_REG_IP);
  const auto int_offset = uint16_t(ip - 2);
  if (!IsIntInstruction(cs, int_offset, number)) {
    if (number == kNoCoprocessor)
      return Fail("the program ran an x87 instruction at " + Far(cs, ip) +
                  ", and this PC has no maths coprocessor");
    return Fail("the CPU raised " + ExceptionName(number) + " at " + Far(cs, ip));
  }
  if (!machine_.vectors().LeadsToBios(uint8_t(number)))
    return EnterInterrupt(machine_.vectors().Get(uint8_t(number)), cs, ip);
  ServiceCall(uint8_t(number), cs, int_offset);
  if (number != kKeyboardService) return;
  poll_watch_->PollSeen(machine_.clock().Now());
  if (!start_up_translations_dropped_) DropStartUpTranslations();
}

// Unicorn 2.0.1 walks every translation of a page at each store into that page, and a program
// of this kind keeps its variables beside its code: the start-up's translations, which never
// run again, would make each such store slower for the whole run. So at the first keyboard
// poll, when the start-up is over, every translation goes (here, between two blocks, none is
// running), and the blocks that still run are translated again, once. Should Unicorn refuse,
// the run only stays slower.
void X86Session::DropStartUpTranslations() {
  start_up_translations_dropped_ = true;
  uc_ctl_remove_cache(uc_, 0, Memory::kSize);
}

void X86Session::ServiceCall(uint8_t number, uint16_t segment, uint16_t int_offset) {
  const Registers before = ReadRegisters();
  Registers regs = before;
  const bool resuming = resume_address_ == Linear(segment, int_offset);
  if (resuming) resume_address_.reset();
  CallOutcome outcome;
  try {
    outcome = resuming ? machine_.ResumeAfterCtrlBreak(number, regs) : machine_.Call(number, regs);
    if (outcome == CallOutcome::kEnterCtrlBreak) {
      // As `int 1Bh` just before the call. A hook of the program's returns to the call's own
      // `int n`, which then runs again and resumes; the BIOS's own routine is served here.
      if (!machine_.vectors().LeadsToBios(Machine::kCtrlBreakVector)) {
        resume_address_ = Linear(segment, int_offset);
        return EnterInterrupt(machine_.vectors().Get(Machine::kCtrlBreakVector), segment,
                              int_offset);
      }
      Registers hook_regs;
      outcome = machine_.Call(Machine::kCtrlBreakVector, hook_regs);
      if (outcome != CallOutcome::kEnded) outcome = machine_.ResumeAfterCtrlBreak(number, regs);
    }
  } catch (const RunFault& fault) {
    return Fail(fault.what() + (" at " + Far(segment, int_offset)));
  }
  WriteRegisters(regs, before);
  if (outcome == CallOutcome::kEnded) Stop();
}

// What the CPU does for an interrupt: push FLAGS, CS and IP, clear IF and TF, jump.
void X86Session::EnterInterrupt(uint32_t vector, uint16_t return_segment, uint16_t return_offset) {
  const uint32_t flags = Flags();
  if (!Push(PushedFlags(cpu_, uint16_t(flags))) || !Push(return_segment) || !Push(return_offset))
    return;
  SetFlags(flags & ~(kInterruptFlag | kTrapFlag));
  SetReg(UC_X86_REG_CS, uint16_t(vector >> 16));
  SetReg(UC_X86_REG_IP, uint16_t(vector));
}

bool X86Session::Push(uint16_t value) {
  const uint16_t ss = Reg(UC_X86_REG_SS), sp = uint16_t(Reg(UC_X86_REG_SP) - 2);
  const uint32_t low = Linear(ss, sp), high = Linear(ss, uint16_t(sp + 1));
  if (!Writable(low) || !Writable(high)) {
    Fail("entering an interrupt, the program's stack at " + Far(ss, sp) +
         " is outside its segment and frame memory");
    return false;
  }
  machine_.memory().at(low) = uint8_t(value);
  machine_.memory().at(high) = uint8_t(value >> 8);
  SetReg(UC_X86_REG_SP, sp);
  return true;
}

Registers X86Session::ReadRegisters() {
  const auto [ax, bx, cx, dx, si, di, ds, es, flags] =
      Regs<9>({UC_X86_REG_AX, UC_X86_REG_BX, UC_X86_REG_CX, UC_X86_REG_DX, UC_X86_REG_SI,
               UC_X86_REG_DI, UC_X86_REG_DS, UC_X86_REG_ES, UC_X86_REG_EFLAGS});
  Registers regs;
  regs.ax = uint16_t(ax);
  regs.bx = uint16_t(bx);
  regs.cx = uint16_t(cx);
  regs.dx = uint16_t(dx);
  regs.si = uint16_t(si);
  regs.di = uint16_t(di);
  regs.ds = uint16_t(ds);
  regs.es = uint16_t(es);
  regs.zero_flag = flags & kZeroFlag;
  return regs;
}

// A served call returns without an iret, so its ZF goes straight into the live FLAGS.
void X86Session::WriteRegisters(const Registers& regs, const Registers& before) {
  SetReg(UC_X86_REG_AX, regs.ax);
  SetReg(UC_X86_REG_BX, regs.bx);
  SetReg(UC_X86_REG_CX, regs.cx);
  SetReg(UC_X86_REG_DX, regs.dx);
  SetReg(UC_X86_REG_SI, regs.si);
  SetReg(UC_X86_REG_DI, regs.di);
  // A segment register is reloaded only when a call changed it.
  if (regs.ds != before.ds) SetReg(UC_X86_REG_DS, regs.ds);
  if (regs.es != before.es) SetReg(UC_X86_REG_ES, regs.es);
  uint32_t flags = Flags() & ~kZeroFlag;
  if (regs.zero_flag) flags |= kZeroFlag;
  SetFlags(flags);
}

// Several registers in one call into Unicorn, each zero-extended.
template <size_t N>
std::array<uint32_t, N> X86Session::Regs(std::array<int, N> ids) {
  std::array<uint32_t, N> values{};
  std::array<void*, N> pointers;
  for (size_t i = 0; i < N; ++i) pointers[i] = &values[i];
  uc_reg_read_batch(uc_, ids.data(), pointers.data(), int(N));
  return values;
}

uint16_t X86Session::Reg(int reg) {
  uint16_t value = 0;
  uc_reg_read(uc_, reg, &value);
  return value;
}

void X86Session::SetReg(int reg, uint16_t value) {
  uc_reg_write(uc_, reg, &value);
}

uint32_t X86Session::Flags() {
  uint32_t flags = 0;
  uc_reg_read(uc_, UC_X86_REG_EFLAGS, &flags);
  return flags;
}

void X86Session::SetFlags(uint32_t flags) {
  uc_reg_write(uc_, UC_X86_REG_EFLAGS, &flags);
}

void X86Session::Fail(std::string message) {
  if (!fault_) fault_ = std::move(message);
  Stop();
}

// Never together with a write of CS:IP in the same hook: in Unicorn 2.0.1 the new PC wins.
void X86Session::Stop() {
  stopping_ = true;
  uc_emu_stop(uc_);
}

// Why an image of `size` bytes cannot be a .COM program, or nothing.
std::string ImageProblem(size_t size) {
  if (size == 0) return "is empty";
  if (size > X86Runner::kMaxImageSize)
    return "of " + std::to_string(size) + " bytes is too large for a .COM program (at most " +
           std::to_string(X86Runner::kMaxImageSize) + ")";
  return {};
}

}  // namespace

std::vector<uint8_t> ReadProgramFile(const std::string& path) {
  util::FileRead read = util::ReadFileWhole(path, X86Runner::kMaxImageSize);
  if (read.problem == util::FileRead::Problem::kTooLarge)
    throw RunFault(path + ": " +
                   (read.size ? ImageProblem(size_t(*read.size))
                              : "is too large for a .COM program (more than " +
                                    std::to_string(X86Runner::kMaxImageSize) + " bytes)"));
  if (!read) throw RunFault(path + ": " + read.Message());
  if (const std::string problem = ImageProblem(read.bytes.size()); !problem.empty())
    throw RunFault(path + ": " + problem);
  return std::move(read.bytes);
}

X86Runner::X86Runner(Machine& machine, std::vector<uint8_t> image, CpuModel cpu)
    : machine_(machine), image_(std::move(image)), cpu_(cpu) {
  if (const std::string problem = ImageProblem(image_.size()); !problem.empty())
    throw RunFault("the program image " + problem);
}

void X86Runner::Run() {
  instructions_executed_ = 0;
  // The session sets the CPU up first, with code of its own in the program's segment; DOS
  // then loads the program over it.
  X86Session session(machine_, cpu_, count_instructions_ ? &instructions_executed_ : nullptr);
  Dos::LoadCom(machine_.memory(), Memory::kProgramSegment, image_);
  session.Run(Memory::kProgramSegment, kImageOffset, kStackTop);
}

}  // namespace pc
