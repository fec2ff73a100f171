#include "capture/gif_file.h"

#include <gif_lib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "capture/gif_pacing.h"
#include "capture/indexed_picture.h"

namespace capture {

namespace {

// A colour table of exactly the picture's colours, filled up to the power of two that GIF
// needs (2 at least) with copies of the first, so it holds no colour the picture lacks.
std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)> ColourTable(
    const std::vector<uint32_t>& colours) {
  int size = 2;
  while (size < int(colours.size())) size *= 2;
  std::vector<GifColorType> entries(static_cast<size_t>(size));
  for (size_t i = 0; i < entries.size(); ++i) {
    const uint32_t rgb = colours[i < colours.size() ? i : 0];
    entries[i] = {GifByteType(rgb >> 16), GifByteType(rgb >> 8), GifByteType(rgb)};
  }
  return {GifMakeMapObject(size, entries.data()), GifFreeMapObject};
}

}  // namespace

bool GifFile::GifFailed() {
  // A short write (giflib takes any for a full disk): what the system said, EPIPE or EFBIG too.
  if (gif_ && (gif_->Error == E_GIF_ERR_WRITE_FAILED || gif_->Error == E_GIF_ERR_DISK_IS_FULL))
    return Failed(std::string("cannot write: ") + std::strerror(errno));
  return Failed(std::string("cannot write: ") + GifErrorString(gif_ ? gif_->Error : 0));
}

void GifFile::Close() {
  if (!gif_) return;
  int code = 0;
  EGifCloseFile(std::exchange(gif_, nullptr), &code);
  file().Closed();
}

bool GifFile::Start(int width, int height) {
  // Opened by OutputFile rather than by giflib, which would make the file readable by its
  // owner only.
  int code = 0;
  gif_ = EGifOpenFileHandle(file().descriptor(), &code);
  if (!gif_) return Failed(std::string("cannot write: ") + GifErrorString(code));
  EGifSetGifVersion(gif_, true);
  columns_ = SourcesOf(width, pixel_.wide, pixel_.per);
  rows_ = SourcesOf(height, pixel_.high, pixel_.per);
  if (EGifPutScreenDesc(gif_, int(columns_.size()), int(rows_.size()), 8, 0, nullptr) == GIF_ERROR)
    return GifFailed();
  // The application extension that makes browsers loop the animation for ever.
  static const GifByteType kNetscape[] = "NETSCAPE2.0";
  static const GifByteType kLoopForEver[] = {1, 0, 0};
  if (EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
      EGifPutExtensionBlock(gif_, 11, kNetscape) == GIF_ERROR ||
      EGifPutExtensionBlock(gif_, 3, kLoopForEver) == GIF_ERROR ||
      EGifPutExtensionTrailer(gif_) == GIF_ERROR)
    return GifFailed();
  return true;
}

bool GifFile::Write(const pc::Picture& picture) {
  const auto indexed = IndexColours(picture);
  if (!indexed)
    return Failed("picture " + std::to_string(pictures() + 1) +
                  " has more than 256 colours, which a GIF cannot hold undithered");
  GraphicsControlBlock control{DISPOSE_DO_NOT, false, DelayOfPicture(int(pictures())),
                               NO_TRANSPARENT_COLOR};
  GifByteType extension[4];
  EGifGCBToExtension(&control, extension);
  const auto table = ColourTable(indexed->colours);
  if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_ERROR ||
      EGifPutImageDesc(gif_, 0, 0, int(columns_.size()), int(rows_.size()), false, table.get()) ==
          GIF_ERROR)
    return GifFailed();
  std::vector<GifPixelType> line(columns_.size());
  for (size_t y = 0; y < rows_.size(); ++y) {
    // A line that shows the same row as the one before it is that line again.
    if (y == 0 || rows_[y] != rows_[y - 1]) {
      const uint8_t* row = &indexed->indices[size_t(rows_[y]) * size_t(width())];
      for (size_t x = 0; x < line.size(); ++x) line[x] = row[columns_[x]];
    }
    if (EGifPutLine(gif_, line.data(), int(line.size())) == GIF_ERROR) return GifFailed();
  }
  return true;
}

bool GifFile::End() {
  int code = 0;
  const int closed = EGifCloseFile(std::exchange(gif_, nullptr), &code);
  file().Closed();
  if (closed == GIF_ERROR)
    return Failed(std::string("cannot write: ") + (code == E_GIF_ERR_CLOSE_FAILED ||
                                                           code == E_GIF_ERR_WRITE_FAILED ||
                                                           code == E_GIF_ERR_DISK_IS_FULL
                                                       ? std::strerror(errno)
                                                       : GifErrorString(code)));
  return true;
}

}  // namespace capture
