#include "apps/intro-run/output_paths.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <vector>

namespace intro_run {

namespace {

namespace fs = std::filesystem;

constexpr int kMaxLinks = 40;  // as the kernel's own limit on a path's links

struct NamedFile {
  std::string option;  // as the user wrote it: "--png 5:x"
  std::string path;
};

struct Identity {
  std::string key;
  bool shared = false;  // a character device, which may take several outputs
};

std::string KeyOf(const struct stat& status) {
  return std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino);
}

// The file a name not yet there will be: links followed, then its folder's real path.
std::string NewFileKey(fs::path path) {
  for (int links = 0; links < kMaxLinks; ++links) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(path, error))) break;
    const fs::path target = fs::read_symlink(path, error);
    if (error) break;
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  char real[PATH_MAX];
  if (realpath(folder.c_str(), real)) return (fs::path(real) / path.filename()).string();
  std::error_code error;
  return fs::absolute(path, error).lexically_normal().string();
}

Identity IdentityOf(const std::string& path) {
  struct stat status;
  if (path == "-")
    return fstat(STDOUT_FILENO, &status) == 0 ? Identity{KeyOf(status), S_ISCHR(status.st_mode)}
                                              : Identity{"-", false};
  if (stat(path.c_str(), &status) == 0) return {KeyOf(status), S_ISCHR(status.st_mode)};
  return {NewFileKey(path), false};
}

std::vector<NamedFile> OutputsOf(const tester::Options& options) {
  std::vector<NamedFile> outputs;
  if (options.trace) outputs.push_back({"--trace " + *options.trace, *options.trace});
  for (const auto& dump : options.dumps)
    outputs.push_back({"--dump " + std::to_string(dump.pass) + ":" + dump.path, dump.path});
  for (const auto& png : options.pngs)
    outputs.push_back({"--png " + std::to_string(png.pass) + ":" + png.path, png.path});
  if (options.gif) outputs.push_back({"--gif " + *options.gif, *options.gif});
  if (options.video) outputs.push_back({"--video " + *options.video, *options.video});
  return outputs;
}

}  // namespace

std::string OutputClash(const tester::Options& options) {
  const std::vector<NamedFile> outputs = OutputsOf(options);
  std::vector<Identity> identities;
  for (const NamedFile& output : outputs) identities.push_back(IdentityOf(output.path));
  const std::optional<Identity> program =
      options.com ? std::optional(IdentityOf(*options.com)) : std::nullopt;
  for (size_t i = 0; i < outputs.size(); ++i) {
    if (program && program->key == identities[i].key && !(program->shared && identities[i].shared))
      return outputs[i].option + " would overwrite the program that --com " + *options.com +
             " runs";
    for (size_t j = 0; j < i; ++j)
      if (identities[j].key == identities[i].key &&
          (!(identities[j].shared && identities[i].shared) ||
           (outputs[j].path == "-" && outputs[i].path == "-")))
        return outputs[j].option + " and " + outputs[i].option +
               " name the same file; each output needs one of its own";
  }
  return {};
}

}  // namespace intro_run
