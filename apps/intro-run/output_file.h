// Writing an output file whole or not at all: the bytes go to a temporary file beside it,
// which is renamed over the target only once everything is written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace outputs {

// Returns an empty string on success, else a message that names the file.
std::string WriteFileWhole(const std::string& path, const std::vector<uint8_t>& bytes);
std::string WriteFileWhole(const std::string& path, const std::string& text);

}  // namespace outputs
