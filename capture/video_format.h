// The containers of a video, told by the file's name.
#pragma once

#include <optional>
#include <string>

namespace capture {

// .mp4 (H.264, yuv420p, the index at the front, for browsers and video sites), .webm (VP9)
// or .mkv (FFV1 in 8-bit RGB, lossless).
enum class VideoFormat { kMp4, kWebm, kMkv };

// The format a file of this name holds, or nothing for a name that ends in none of
// .mp4, .webm and .mkv (in either case).
std::optional<VideoFormat> VideoFormatOf(const std::string& path);

}  // namespace capture
