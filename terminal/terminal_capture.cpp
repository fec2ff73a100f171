/*
 * Gathers the stream in memory, beginning with the opening, and passes it to the file whenever at
 * least 64 KiB have collected; Finish adds the closing and writes what is left.
 */
#include "terminal/terminal_capture.h"

#include "capture/picture_watch.h"

namespace terminal {

namespace {

constexpr size_t kPieceSize = 1 << 16;

}  // namespace

TerminalCapture::TerminalCapture(util::OutputFile& file, StreamStyle style)
    : file_(file), stream_(style), pending_(kOpening) {}

void TerminalCapture::AttachTo(tester::Scenario& scenario) {
  // The second callback holds `this`, so the capture must live as long as the scenario may call
  // it. Pass 0 has to be excluded by name, since 0 % 2 is 0 as well.
  capture::WatchPictures(
      scenario, [](int pass) { return pass > 0 && pass % kPassesAFrame == 0; },
      [this](int, const pc::Picture& picture) { Write(stream_.Frame(picture)); });
}

void TerminalCapture::Write(const std::string& bytes) {
  pending_ += bytes;
  if (pending_.size() < kPieceSize) return;
  // After a failure the run goes on; Finish reports it.
  if (file_.error().empty()) file_.Write(pending_.data(), pending_.size());
  pending_.clear();
}

std::string TerminalCapture::Finish() {
  pending_ += kClosing;
  if (file_.error().empty() && file_.Write(pending_.data(), pending_.size()) &&
      file_.WriteAndClose({}))
    return {};
  return file_.error();
}

}  // namespace terminal
