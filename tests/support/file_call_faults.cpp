// Faults of the file system that a test cannot make without root or a mount of its own, put
// into a tool by LD_PRELOAD, each asked for by an environment variable naming a file (the last
// part of a path):
//   FAULT_RENAME_ONTO=NAME  a rename onto NAME, or of NAME, fails with EBUSY, as for a file
//                           that a bind mount covers
//   FAULT_NO_LINKS=1        a hard link cannot be made (EPERM), as on FAT
//   FAULT_STALL_OPEN=NAME   opening a file whose name starts with NAME waits until a signal
//                           ends the tool: it holds the tool between two of its files
// Everything else goes to the C library as it would.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace {

// The last part of `path`.
const char* NameIn(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}

bool Asked(const char* variable, const char* path, bool whole) {
  const char* name = std::getenv(variable);
  if (!name || !*name) return false;
  return whole ? std::strcmp(NameIn(path), name) == 0
               : std::strncmp(NameIn(path), name, std::strlen(name)) == 0;
}

template <typename Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

void StallIfAsked(const char* path) {
  if (Asked("FAULT_STALL_OPEN", path, false))
    for (;;) pause();
}

}  // namespace

extern "C" {

// The tools rename and link by their folders' descriptors (util/output_file.h).

int renameat(int from_folder, const char* from, int to_folder, const char* to) noexcept {
  if (Asked("FAULT_RENAME_ONTO", to, true) || Asked("FAULT_RENAME_ONTO", from, true)) {
    errno = EBUSY;
    return -1;
  }
  return Next<int (*)(int, const char*, int, const char*)>("renameat")(from_folder, from, to_folder,
                                                                       to);
}

int linkat(int from_folder, const char* from, int to_folder, const char* to, int flags) noexcept {
  const char* asked = std::getenv("FAULT_NO_LINKS");
  if (asked && *asked) {
    errno = EPERM;
    return -1;
  }
  return Next<int (*)(int, const char*, int, const char*, int)>("linkat")(from_folder, from,
                                                                          to_folder, to, flags);
}

// The tools call open() and openat() themselves (open64 is the same function on a 64-bit
// system). Reading the mode where the flags say there is none would be undefined.
int open(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = flags & (O_CREAT | O_TMPFILE) ? mode_t(va_arg(arguments, int)) : 0;
  va_end(arguments);
  StallIfAsked(path);
  return Next<int (*)(const char*, int, ...)>("open")(path, flags, mode);
}

int openat(int folder, const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = flags & (O_CREAT | O_TMPFILE) ? mode_t(va_arg(arguments, int)) : 0;
  va_end(arguments);
  StallIfAsked(path);
  return Next<int (*)(int, const char*, int, ...)>("openat")(folder, path, flags, mode);
}

}  // extern "C"
