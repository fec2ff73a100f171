#include "apps/intro-run/output_paths.h"

#include <optional>
#include <vector>

#include "util/file_identity.h"

namespace intro_run {

namespace {

struct NamedFile {
  std::string option;  // as the user wrote it: "--png 5:x"
  std::string path;
};

std::vector<NamedFile> OutputsOf(const tester::Options& options) {
  std::vector<NamedFile> outputs;
  if (options.trace) outputs.push_back({"--trace " + *options.trace, *options.trace});
  for (const auto& dump : options.dumps)
    outputs.push_back({"--dump " + std::to_string(dump.pass) + ":" + dump.path, dump.path});
  for (const auto& png : options.pngs)
    outputs.push_back({"--png " + std::to_string(png.pass) + ":" + png.path, png.path});
  if (options.gif) outputs.push_back({"--gif " + *options.gif, *options.gif});
  if (options.video) outputs.push_back({"--video " + *options.video, *options.video});
  if (options.terminal) outputs.push_back({"--terminal " + *options.terminal, *options.terminal});
  return outputs;
}

}  // namespace

std::string OutputClash(const tester::Options& options) {
  const std::vector<NamedFile> outputs = OutputsOf(options);
  std::vector<util::FileIdentity> identities;
  for (const NamedFile& output : outputs) identities.push_back(util::IdentityOf(output.path));
  const std::optional<util::FileIdentity> program =
      options.com ? std::optional(util::IdentityOf(*options.com)) : std::nullopt;
  for (size_t i = 0; i < outputs.size(); ++i) {
    if (program && program->key == identities[i].key &&
        !(program->character_device && identities[i].character_device))
      return outputs[i].option + " would overwrite the program that --com " + *options.com +
             " runs";
    for (size_t j = 0; j < i; ++j)
      if (identities[j].key == identities[i].key &&
          (!(identities[j].character_device && identities[i].character_device) ||
           (outputs[j].path == "-" && outputs[i].path == "-")))
        return outputs[j].option + " and " + outputs[i].option +
               " name the same file; each output needs one of its own";
  }
  return {};
}

}  // namespace intro_run
