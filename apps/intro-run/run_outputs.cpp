#include "apps/intro-run/run_outputs.h"

namespace intro_run {

RunOutputs::RunOutputs(const tester::Options& options) {
  if (options.trace) trace_ = Open(*options.trace);
  for (const auto& dump : options.dumps) dumps_.push_back(Open(dump.path));
  for (const auto& png : options.pngs) pngs_.push_back(Open(png.path));
  if (options.gif) gif_ = Open(*options.gif);
  if (options.video) video_ = Open(*options.video);
  if (options.terminal) terminal_ = Open(*options.terminal);
}

std::unique_ptr<util::OutputFile> RunOutputs::Open(const std::string& path) {
  auto file = std::make_unique<util::OutputFile>(path);
  if (error_.empty()) error_ = file->error();
  return file;
}

std::vector<util::OutputFile*> RunOutputs::All() {
  std::vector<util::OutputFile*> all;
  for (auto* file : {trace_.get(), gif_.get(), video_.get(), terminal_.get()})
    if (file) all.push_back(file);
  for (const auto& file : dumps_) all.push_back(file.get());
  for (const auto& file : pngs_) all.push_back(file.get());
  return all;
}

std::string RunOutputs::CommitAll() {
  return util::CommitTogether(All());
}

}  // namespace intro_run
