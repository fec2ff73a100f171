#include "capture/video_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace capture {

std::variant<OpenVideoEncoder*, std::string> LoadVideoModule() {
  std::error_code failed;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", failed);
  if (failed) return "cannot find the video module: /proc/self/exe: " + failed.message();
  const std::string path =
      (executable.parent_path() / INTRO_RUN_VIDEO_MODULE).lexically_normal().string();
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
