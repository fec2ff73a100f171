#include "capture/video_format.h"

#include <algorithm>
#include <cctype>

namespace capture {

std::optional<VideoFormat> VideoFormatOf(const std::string& path) {
  std::string name = path;
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  if (name.ends_with(".mp4")) return VideoFormat::kMp4;
  if (name.ends_with(".webm")) return VideoFormat::kWebm;
  if (name.ends_with(".mkv")) return VideoFormat::kMkv;
  return std::nullopt;
}

}  // namespace capture
