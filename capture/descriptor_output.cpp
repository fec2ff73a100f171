#include "capture/descriptor_output.h"

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
}
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace capture {

namespace {

constexpr int kBufferSize = 1 << 16;

int DescriptorOf(void* opaque) {
  return int(reinterpret_cast<intptr_t>(opaque));
}

int WritePacket(void* opaque, uint8_t* bytes, int size) {
  const int descriptor = DescriptorOf(opaque);
  for (int written = 0; written < size;) {
    const ssize_t n = write(descriptor, bytes + written, size_t(size - written));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return AVERROR(n < 0 ? errno : EIO);
    written += int(n);
  }
  return size;
}

int64_t Seek(void* opaque, int64_t offset, int whence) {
  const int descriptor = DescriptorOf(opaque);
  if (whence & AVSEEK_SIZE) {
    struct stat status;
    return fstat(descriptor, &status) == 0 ? int64_t(status.st_size) : AVERROR(errno);
  }
  const off_t at = lseek(descriptor, off_t(offset), whence & ~AVSEEK_FORCE);
  return at < 0 ? AVERROR(errno) : int64_t(at);
}

}  // namespace

AVIOContext* OpenDescriptorOutput(int descriptor) {
  auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferSize));
  if (!buffer) return nullptr;
  const bool seekable = CanSeek(descriptor);
  AVIOContext* context =
      avio_alloc_context(buffer, kBufferSize, 1, reinterpret_cast<void*>(intptr_t(descriptor)),
                         nullptr, WritePacket, seekable ? Seek : nullptr);
  if (!context) {
    av_free(buffer);
    return nullptr;
  }
  context->seekable = seekable ? AVIO_SEEKABLE_NORMAL : 0;
  return context;
}

int CloseDescriptorOutput(AVIOContext** context) {
  if (!*context) return 0;
  avio_flush(*context);
  const int error = (*context)->error;
  av_freep(&(*context)->buffer);
  avio_context_free(context);
  return error;
}

bool CanSeek(int descriptor) {
  // A file that the shell opened for the tool, where writing starts after what it holds or
  // always at its end (`>>`), is written as a stream: seeking back would land elsewhere.
  struct stat status;
  const int flags = fcntl(descriptor, F_GETFL);
  return fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && flags >= 0 &&
         !(flags & O_APPEND) && lseek(descriptor, 0, SEEK_CUR) == 0;
}

std::string NameForReading(int descriptor) {
  return "file:/proc/self/fd/" + std::to_string(descriptor);
}

}  // namespace capture
