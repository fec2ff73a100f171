#include "util/signal_cleanup.h"

#include <limits.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <new>

namespace util {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
// Signals that a write meets, which the write's own failure reports better.
constexpr int kSignalsOfWrites[] = {SIGPIPE, SIGXFSZ};

struct TemporarySlot {
  std::atomic<bool> used{false};
  char path[PATH_MAX];
};

// The temporary files, in blocks added as needed and never freed: a run may hold a file for
// each of a thousand outputs, and the handler reads the blocks as they stand.
constexpr int kSlotsInBlock = 64;
struct SlotBlock {
  TemporarySlot slots[kSlotsInBlock];
  std::atomic<SlotBlock*> next{nullptr};
};

SlotBlock first_block;
std::atomic<pid_t> child_to_signal{0};

static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<pid_t>::is_always_lock_free &&
                  std::atomic<SlotBlock*>::is_always_lock_free,
              "read in a signal handler");

void CleanUpAndEnd(int signal) {
  for (SlotBlock* block = &first_block; block; block = block->next.load())
    for (TemporarySlot& slot : block->slots)
      if (slot.used.load()) unlink(slot.path);
  if (const pid_t child = child_to_signal.load(); child > 0) {
    kill(child, signal);
    int status;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  // Ends the process by the signal once the handler returns (it is blocked until then).
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigaction(signal, &default_action, nullptr);
  raise(signal);
}

}  // namespace

void CleanUpOnSignals() {
  struct sigaction action {};
  action.sa_handler = CleanUpAndEnd;
  sigemptyset(&action.sa_mask);
  for (int signal : kSignals) sigaddset(&action.sa_mask, signal);
  // A signal ignored when the tool started (a background job of a script, nohup) stays so.
  for (int signal : kSignals) {
    struct sigaction before {};
    if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    sigaction(signal, &action, nullptr);
  }
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  for (int signal : kSignalsOfWrites) sigaction(signal, &ignore, nullptr);
}

void DefaultSignalHandling(bool all) {
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  for (int signal : kSignals) sigaction(signal, &default_action, nullptr);
  if (all)
    for (int signal : kSignalsOfWrites) sigaction(signal, &default_action, nullptr);
}

int RegisterTemporary(const std::string& path) {
  if (path.size() >= PATH_MAX) return -1;
  SlotBlock* block = &first_block;
  for (int first = 0;; first += kSlotsInBlock) {
    for (int i = 0; i < kSlotsInBlock; ++i) {
      TemporarySlot& slot = block->slots[i];
      if (slot.used.load()) continue;
      std::memcpy(slot.path, path.c_str(), path.size() + 1);
      slot.used.store(true);  // only once the path is whole
      return first + i;
    }
    SlotBlock* next = block->next.load();
    if (!next) {
      next = new (std::nothrow) SlotBlock;
      if (!next) return -1;
      block->next.store(next);  // only once the block is whole
    }
    block = next;
  }
}

void ForgetTemporary(int slot) {
  if (slot < 0) return;
  SlotBlock* block = &first_block;
  for (int first = 0; block && slot >= first + kSlotsInBlock; first += kSlotsInBlock)
    block = block->next.load();
  if (block) block->slots[slot % kSlotsInBlock].used.store(false);
}

void SetChildToSignal(pid_t child) {
  child_to_signal.store(child);
}

SignalsHeld::SignalsHeld() {
  sigset_t held;
  sigemptyset(&held);
  for (int signal : kSignals) sigaddset(&held, signal);
  sigprocmask(SIG_BLOCK, &held, &before_);
}

SignalsHeld::~SignalsHeld() {
  sigprocmask(SIG_SETMASK, &before_, nullptr);
}

}  // namespace util
