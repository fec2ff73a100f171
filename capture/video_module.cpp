#include "capture/video_module.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

namespace capture {

namespace {

// The bytes at `offset` of an open file, as many as `size`; false when the file has fewer.
bool ReadAt(int file, off_t offset, void* into, size_t size) {
  return pread(file, into, size, offset) == ssize_t(size);
}

// Why the shared object at `path` is not whole, or nothing: a file cut short (by a copy that
// failed, or a full disk) would pass dlopen and then end the process with SIGBUS where its
// mapped pages run past the end of the file. Its form is dlopen's to judge.
std::optional<std::string> CutShort(const std::string& path) {
  const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return std::nullopt;  // dlopen says why
  struct stat status;
  ElfW(Ehdr) header;
  std::optional<std::string> problem;
  if (fstat(file, &status) == 0 && S_ISREG(status.st_mode) &&
      ReadAt(file, 0, &header, sizeof header) &&
      std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 &&
      header.e_ident[EI_CLASS] == (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32) &&
      header.e_phentsize == sizeof(ElfW(Phdr))) {
    // The end of the last byte that the headers say the file holds.
    uint64_t needed = uint64_t(header.e_phoff) + uint64_t(header.e_phnum) * header.e_phentsize;
    needed =
        std::max(needed, uint64_t(header.e_shoff) + uint64_t(header.e_shnum) * header.e_shentsize);
    std::vector<ElfW(Phdr)> segments(header.e_phnum);
    if (uint64_t(status.st_size) >= needed &&
        ReadAt(file, off_t(header.e_phoff), segments.data(), segments.size() * sizeof(ElfW(Phdr))))
      for (const ElfW(Phdr) & segment : segments)
        needed = std::max(needed, uint64_t(segment.p_offset) + segment.p_filesz);
    if (uint64_t(status.st_size) < needed)
      problem = path + ": the file is cut short: " + std::to_string(status.st_size) +
                " bytes of at least " + std::to_string(needed);
  }
  close(file);
  return problem;
}

}  // namespace

std::variant<OpenVideoEncoder*, std::string> LoadVideoModule() {
  std::error_code failed;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", failed);
  if (failed) return "cannot find the video module: /proc/self/exe: " + failed.message();
  const std::string path =
      (executable.parent_path() / INTRO_RUN_VIDEO_MODULE).lexically_normal().string();
  if (auto problem = CutShort(path)) return "cannot load the video module: " + *problem;
  // An absolute path: dlopen searches no folder for it. Every symbol is bound now, so that a
  // module that does not fit fails here, before the run, and not in the middle of it.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) return std::string("cannot load the video module: ") + dlerror();
  // Never closed: the encoders' code is the module's.
  void* entry = dlsym(module, kOpenVideoEncoderName);
  if (!entry) return std::string("cannot load the video module: ") + dlerror();
  return reinterpret_cast<OpenVideoEncoder*>(entry);
}

}  // namespace capture
