#include "util/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace util {

OutputFile::OutputFile(std::string path)
    : path_(std::move(path)), temporary_(TemporaryPath(path_, getpid())) {
  descriptor_ = open(temporary_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (descriptor_ < 0) {
    temporary_.clear();
    Failed();
  }
}

bool OutputFile::Failed() {
  if (error_.empty()) error_ = path_ + ": cannot write: " + std::strerror(errno);
  Discard();
  return false;
}

bool OutputFile::WriteAndClose(const std::vector<uint8_t>& bytes) {
  if (descriptor_ < 0) return false;
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = write(descriptor_, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return Failed();
    written += size_t(n);
  }
  const int closed = close(descriptor_);
  descriptor_ = -1;
  if (closed != 0) return Failed();
  return true;
}

bool OutputFile::Commit() {
  if (temporary_.empty()) return false;
  if (descriptor_ >= 0 && close(std::exchange(descriptor_, -1)) != 0) return Failed();
  if (std::rename(temporary_.c_str(), path_.c_str()) != 0) return Failed();
  temporary_.clear();
  return true;
}

void OutputFile::Discard() {
  if (descriptor_ >= 0) close(std::exchange(descriptor_, -1));
  if (!temporary_.empty()) {
    std::remove(temporary_.c_str());
    temporary_.clear();
  }
}

std::string WriteFileWhole(const std::string& path, const std::vector<uint8_t>& bytes) {
  OutputFile file(path);
  if (file.WriteAndClose(bytes)) file.Commit();
  return file.error();
}

std::string WriteFileWhole(const std::string& path, const std::string& text) {
  return WriteFileWhole(path, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace util
