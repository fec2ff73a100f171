#include "apps/intro-run/output_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace outputs {

namespace {
std::string Failure(const std::string& path) {
  return path + ": cannot write: " + std::strerror(errno);
}
}  // namespace

std::string WriteFileWhole(const std::string& path, const std::vector<uint8_t>& bytes) {
  const std::string temporary = path + ".part" + std::to_string(getpid());
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) return Failure(path);
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
    const std::string message = Failure(path);
    std::remove(temporary.c_str());
    return message;
  }
  return {};
}

std::string WriteFileWhole(const std::string& path, const std::string& text) {
  return WriteFileWhole(path, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace outputs
