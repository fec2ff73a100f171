#include "tests/support/series.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "util/option_table.h"

namespace testing_support {

namespace {

const std::vector<util::OptionRow<SeriesOptions>>& Table() {
  static const std::vector<util::OptionRow<SeriesOptions>> table = {
      {"--seed", "S", "the series (default {default})", util::Into(&SeriesOptions::seed),
       util::OptionRule{.fallback = "1"}},
      {"--count", "N", "how many of the series to run (default {default})",
       util::Into(&SeriesOptions::count), util::OptionRule{.fallback = "1000"}},
      {"--jobs", "J", "the processes that run them, {range} (default: one a core)",
       util::Into(&SeriesOptions::jobs), util::OptionRule{.range = "1..1024"}},
      {"--help", nullptr, "this text", util::Answer<SeriesOptions>()},
      {"--version", nullptr, "the version", util::Answer<SeriesOptions>()},
  };
  return table;
}

void WriteAll(int fd, const std::string& text) {
  for (size_t written = 0; written < text.size();) {
    const ssize_t n = write(fd, text.data() + written, text.size() - written);
    if (n < 0) _exit(3);  // the parent is gone
    written += size_t(n);
  }
}

struct Worker {
  pid_t pid = -1;
  int fd = -1;
  uint64_t next = 0;  // the index it works on
  std::string pending;
};

// In the child: the indices first, first + step, ... until the count or a failure.
[[noreturn]] void WorkOn(int fd, uint64_t first, uint64_t step, uint64_t count,
                         const std::function<std::string(uint64_t)>& check,
                         const std::function<bool(const std::string&)>& is_failure) {
  for (uint64_t i = first; i < count; i += step) {
    std::string outcome = check(i);
    std::replace(outcome.begin(), outcome.end(), '\n', ' ');
    WriteAll(fd, std::to_string(i) + "\t" + outcome + "\n");
    if (is_failure(outcome)) break;
  }
  _exit(0);
}

}  // namespace

std::variant<SeriesOptions, std::string> ParseSeriesOptions(int argc, char** argv) {
  SeriesOptions options;
  util::ReadDefaults(Table(), options);
  options.jobs = int(std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)));
  const std::vector<std::string> words(argv + 1, argv + argc);
  if (std::string error = util::ReadInto(words, Table(), options); !error.empty()) return error;
  return options;
}

std::string SeriesOptionsHelp() {
  return util::OptionsHelp(Table(), 14);
}

SeriesResult RunSeries(const std::string& name, const SeriesOptions& options,
                       const std::function<std::string(uint64_t)>& check,
                       const std::function<bool(const std::string&)>& is_failure) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const uint64_t jobs =
      std::max<uint64_t>(1, std::min<uint64_t>(uint64_t(options.jobs), options.count));
  SeriesResult result;
  std::vector<Worker> workers(jobs);
  std::fflush(nullptr);  // nothing buffered is written twice
  for (uint64_t k = 0; k < jobs && k < options.count; ++k) {
    int fds[2];
    if (pipe(fds) != 0) {
      std::perror("pipe");
      std::exit(1);
    }
    const pid_t pid = fork();
    if (pid == 0) {
      setpgid(0, 0);  // a group of its own, with the programs it starts, to be stopped together
      close(fds[0]);
      WorkOn(fds[1], k, jobs, options.count, check, is_failure);
    }
    close(fds[1]);
    if (pid < 0) {
      std::perror("fork");
      std::exit(1);
    }
    workers[k] = {pid, fds[0], k, ""};
  }

  auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
  auto failed_at = [&](uint64_t index, const std::string& outcome) {
    ++result.outcomes[outcome];
    if (!result.failed || index < *result.failed) {
      result.failed = index;
      result.failure = outcome;
    }
  };
  bool stopping = false;
  double last_progress = 0;
  for (;;) {
    std::vector<pollfd> open;
    for (const Worker& w : workers)
      if (w.fd >= 0) open.push_back({w.fd, POLLIN, 0});
    if (open.empty()) break;
    poll(open.data(), open.size(), 1000);
    for (Worker& w : workers) {
      if (w.fd < 0) continue;
      char buffer[4096];
      pollfd ready{w.fd, POLLIN, 0};
      if (poll(&ready, 1, 0) <= 0) continue;
      const ssize_t n = read(w.fd, buffer, sizeof buffer);
      if (n <= 0) {
        close(w.fd);
        w.fd = -1;
        continue;
      }
      w.pending.append(buffer, size_t(n));
      for (size_t end; (end = w.pending.find('\n')) != std::string::npos;) {
        const std::string line = w.pending.substr(0, end);
        w.pending.erase(0, end + 1);
        const size_t tab = line.find('\t');
        const uint64_t index = std::strtoull(line.c_str(), nullptr, 10);
        const std::string outcome = line.substr(tab + 1);
        ++result.done;
        w.next = index + jobs;
        if (is_failure(outcome)) {
          failed_at(index, outcome);
          stopping = true;
        } else {
          ++result.outcomes[outcome];
        }
      }
    }
    if (stopping)
      for (Worker& w : workers)
        if (w.fd >= 0 && w.pid > 0) kill(-w.pid, SIGTERM);
    if (elapsed() - last_progress >= 5) {
      last_progress = elapsed();
      std::fprintf(stderr, "%s: %llu of %llu, %.0f s\n", name.c_str(),
                   (unsigned long long)result.done, (unsigned long long)options.count,
                   last_progress);
    }
  }
  // A worker that died on its own, not stopped by us, failed on the index it was at.
  for (const Worker& w : workers) {
    int status = 0;
    waitpid(w.pid, &status, 0);
    const bool clean = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!clean && !stopping && w.next < options.count)
      failed_at(w.next, "the worker process died (status " + std::to_string(status) + ")");
  }
  result.seconds = elapsed();
  return result;
}

}  // namespace testing_support
