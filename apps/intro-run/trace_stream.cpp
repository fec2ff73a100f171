#include "apps/intro-run/trace_stream.h"

#include "tester/report.h"

namespace intro_run {

namespace {

constexpr size_t kPieceSize = 1 << 16;

}  // namespace

void TraceStream::Add(const tester::PortWrite& write) {
  tester::AppendTraceLine(pending_, write);
  if (pending_.size() >= kPieceSize) WriteOut();
}

void TraceStream::WriteOut() {
  // After a failure the run goes on; Finish reports it.
  if (file_.error().empty()) file_.Write(pending_.data(), pending_.size());
  pending_.clear();
}

std::string TraceStream::Finish() {
  WriteOut();
  if (file_.error().empty() && file_.WriteAndClose({})) return {};
  return file_.error();
}

}  // namespace intro_run
