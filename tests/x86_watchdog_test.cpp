// The X86 runner's watch over a program that stops polling the keyboard: it judges the
// program by its polls and by the CPU time of the thread that runs it, so a loop that keeps
// the host busy is stopped within its budget, and a program that is not given the CPU for a
// while is not blamed for it.
#include <gtest/gtest.h>
#include <pthread.h>
#include <time.h>

#include <atomic>
#include <csignal>
#include <thread>

#include "pc/fault.h"
#include "pc/x86/poll_watch.h"
#include "pc/x86/x86_runner.h"

namespace {

pc::Nanoseconds ThreadCpuTime() {
  timespec time{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
  return pc::Nanoseconds(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

// Points `vector` at `handler`, then calls it for ever: `l: int vector; jmp l`. The calls are
// all host work of the runner's, and the machine's clock never moves.
std::vector<uint8_t> CallsItsOwnHandlerForEver(uint8_t vector, std::vector<uint8_t> handler) {
  std::vector<uint8_t> code = {
      0xB4, 0x25,   0xB0, vector,  // 0100  mov ah, 25h; mov al, vector
      0xBA, 0x0E,   0x01,          // 0104  mov dx, 010Eh    ; the handler, after the loop
      0xCD, 0x21,                  // 0107  int 21h          ; set the vector
      0x90,                        // 0109  nop
      0xCD, vector,                // 010A  int vector
      0xEB, 0xFC,                  // 010C  jmp 010Ah
  };
  code.insert(code.end(), handler.begin(), handler.end());
  return code;
}

constexpr uint8_t kIret = 0xCF;

struct HostileCase {
  const char* name;
  pc::CpuModel cpu;
  std::vector<uint8_t> code;
};
void PrintTo(const HostileCase& c, std::ostream* out) {
  *out << c.name;
}

const HostileCase kHostileCases[] = {
    {"OwnHandler", pc::CpuModel::k386, CallsItsOwnHandlerForEver(0x60, {kIret})},
    {"OwnHandlerOn8086", pc::CpuModel::k8086, CallsItsOwnHandlerForEver(0x60, {kIret})},
    {"OwnHandlerOn286", pc::CpuModel::k286, CallsItsOwnHandlerForEver(0x60, {kIret})},
    {"OwnHandlerThatWorks", pc::CpuModel::k386,
     CallsItsOwnHandlerForEver(0x60, {0x50, 0x58, kIret})},  // push ax; pop ax; iret
    {"KeyboardServiceHooked", pc::CpuModel::k386, CallsItsOwnHandlerForEver(0x16, {kIret})},
    {"Spins", pc::CpuModel::k386, {0xEB, 0xFE}},  // jmp $
};

class X86WatchdogTest : public ::testing::TestWithParam<HostileCase> {};

// One fault, within the budget's CPU time and a little more: the watch samples now and then.
TEST_P(X86WatchdogTest, StopsALoopThatNeverPollsWithinItsCpuTime) {
  pc::Machine machine;
  const pc::Nanoseconds cpu_before = ThreadCpuTime();
  try {
    pc::X86Runner(machine, GetParam().code, GetParam().cpu).Run();
    FAIL() << "no fault";
  } catch (const pc::RunFault& fault) {
    EXPECT_NE(
        std::string(fault.what())
            .find("the program ran 0.500 s of CPU time (0.000 s of machine time) without polling "
                  "the keyboard (int 16h), at 1000h:01"),
        std::string::npos)
        << fault.what();
  }
  EXPECT_LT(ThreadCpuTime() - cpu_before, 3 * pc::PollWatch::kCpuTimeBudget);
}

INSTANTIATE_TEST_SUITE_P(Cases, X86WatchdogTest, ::testing::ValuesIn(kHostileCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A correct program whose thread the host does not run for a while, as on a core shared with
// busy processes: a signal holds the thread in a handler that sleeps, each time longer than
// the whole budget, while the program is between two polls.
constexpr auto kPause = std::chrono::nanoseconds(pc::PollWatch::kCpuTimeBudget * 3 / 2);

void SleepOnTheSpot(int) {
  const timespec pause{0, long(kPause.count())};
  nanosleep(&pause, nullptr);
}

// Counts down 20,000 loops, polls, and again, until stopped.
const std::vector<uint8_t> kBusyBetweenPolls = {
    0xB9, 0x20, 0x4E,  // 0100  mov cx, 20000
    0xE2, 0xFE,        // 0103  loop 0103h
    0xB4, 0x01,        // 0105  mov ah, 01h
    0xCD, 0x16,        // 0107  int 16h
    0xEB, 0xF5,        // 0109  jmp 0100h
};

struct StopAfterPauses : pc::MachineObserver {
  explicit StopAfterPauses(pc::Machine& machine) : machine(machine) {}
  void ServiceCalled(uint8_t number, const pc::Registers&) override {
    if (number != 0x16) return;
    ++polls;
    if (pauses_done.load()) machine.RequestStop();
  }
  pc::Machine& machine;
  int polls = 0;
  std::atomic<bool> pauses_done{false};
};

TEST(X86WatchdogStarvedTest, TimeTheProgramIsNotRunIsNotItsTime) {
  struct sigaction pause_action {
  }, before{};
  pause_action.sa_handler = SleepOnTheSpot;
  pause_action.sa_flags = SA_RESTART;
  ASSERT_EQ(sigaction(SIGUSR1, &pause_action, &before), 0);

  pc::Machine machine;
  StopAfterPauses stopper(machine);
  machine.SetObserver(&stopper);
  std::string fault;
  std::atomic<bool> running{true};
  std::thread runner([&] {
    try {
      pc::X86Runner(machine, kBusyBetweenPolls).Run();
    } catch (const pc::RunFault& f) {
      fault = f.what();
    }
    running = false;
  });
  for (int pause = 0; pause < 2 && running; ++pause) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    pthread_kill(runner.native_handle(), SIGUSR1);
    std::this_thread::sleep_for(kPause + std::chrono::milliseconds(100));
  }
  stopper.pauses_done = true;
  runner.join();
  sigaction(SIGUSR1, &before, nullptr);
  EXPECT_EQ(fault, "");
  EXPECT_GT(stopper.polls, 2);
  EXPECT_TRUE(machine.stop_requested());
}

}  // namespace
