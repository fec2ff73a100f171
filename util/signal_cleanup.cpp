#include "util/signal_cleanup.h"

#include <limits.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace util {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
// More temporary files than a run writes at once: a trace, a GIF, a video, pictures, dumps.
constexpr int kMaxTemporaries = 256;

struct TemporarySlot {
  std::atomic<bool> used{false};
  char path[PATH_MAX];
};

TemporarySlot temporaries[kMaxTemporaries];
std::atomic<pid_t> child_to_signal{0};

static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<pid_t>::is_always_lock_free,
              "read in a signal handler");

void CleanUpAndEnd(int signal) {
  for (TemporarySlot& slot : temporaries)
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
}

void DefaultSignalHandling() {
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  for (int signal : kSignals) sigaction(signal, &default_action, nullptr);
}

int RegisterTemporary(const std::string& path) {
  if (path.size() >= PATH_MAX) return -1;
  for (int i = 0; i < kMaxTemporaries; ++i) {
    TemporarySlot& slot = temporaries[i];
    if (slot.used.load()) continue;
    std::memcpy(slot.path, path.c_str(), path.size() + 1);
    slot.used.store(true);  // only once the path is whole
    return i;
  }
  return -1;
}

void ForgetTemporary(int slot) {
  if (slot >= 0 && slot < kMaxTemporaries) temporaries[slot].used.store(false);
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
