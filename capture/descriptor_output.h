// FFmpeg's output through an open descriptor, so that a video goes wherever util::OutputFile
// sends its output: a temporary file beside the target, a device, a FIFO or standard output.
#pragma once

#include <string>

struct AVIOContext;

namespace capture {

// A context that writes to `descriptor` (and seeks in it, where it can seek), or nothing when
// out of memory. The descriptor stays the caller's.
AVIOContext* OpenDescriptorOutput(int descriptor);
// Flushes and frees the context; returns 0 or FFmpeg's error code for the first failed write.
int CloseDescriptorOutput(AVIOContext** context);

// Whether the output can seek, as an MP4 with its index at the front needs.
bool CanSeek(int descriptor);

// A name that FFmpeg's file protocol opens as the same file, for reading: the MP4 muxer reads
// the file back to move its index to the front.
std::string NameForReading(int descriptor);

}  // namespace capture
