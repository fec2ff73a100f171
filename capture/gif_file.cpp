#include "capture/gif_file.h"

#include <gif_lib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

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

GifFile::GifFile(util::OutputFile& file, PixelSize pixel) : file_(file), pixel_(pixel) {
  // Opened by OutputFile rather than by giflib, which would make the file readable by its
  // owner only.
  if (file_.descriptor() < 0) {
    error_ = file_.error();
    return;
  }
  int code = 0;
  gif_ = EGifOpenFileHandle(file_.descriptor(), &code);
  if (!gif_) Failed(std::string("cannot write: ") + GifErrorString(code));
}

GifFile::~GifFile() {
  if (!finished_) Discard();
}

bool GifFile::Failed(const std::string& what) {
  if (error_.empty()) error_ = path() + ": " + what;
  Discard();
  return false;
}

bool GifFile::GifFailed() {
  if (gif_ && gif_->Error == E_GIF_ERR_WRITE_FAILED)
    return Failed(std::string("cannot write: ") + std::strerror(errno));
  return Failed(std::string("cannot write: ") + GifErrorString(gif_ ? gif_->Error : 0));
}

void GifFile::Discard() {
  if (gif_) {
    int code = 0;
    EGifCloseFile(gif_, &code);
    gif_ = nullptr;
    file_.Closed();
  }
  file_.Discard();
}

bool GifFile::Add(const pc::Picture& frame, int delay) {
  if (!gif_) return false;
  if (pictures_ == 0 && !WriteStart(frame.width, frame.height)) return false;
  if (frame.width != width_ || frame.height != height_)
    return Failed("picture " + std::to_string(pictures_ + 1) + " is " +
                  std::to_string(frame.width) + " x " + std::to_string(frame.height) +
                  ", the first was " + std::to_string(width_) + " x " + std::to_string(height_));
  if (!WritePicture(frame, delay)) return false;
  ++pictures_;
  return true;
}

bool GifFile::WriteStart(int width, int height) {
  width_ = width;
  height_ = height;
  EGifSetGifVersion(gif_, true);
  if (EGifPutScreenDesc(gif_, width * pixel_.wide, height * pixel_.high, 8, 0, nullptr) ==
      GIF_ERROR)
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

bool GifFile::WritePicture(const pc::Picture& frame, int delay) {
  const auto picture = IndexColours(frame);
  if (!picture)
    return Failed("picture " + std::to_string(pictures_ + 1) +
                  " has more than 256 colours, which a GIF cannot hold undithered");
  GraphicsControlBlock control{DISPOSE_DO_NOT, false, delay, NO_TRANSPARENT_COLOR};
  GifByteType extension[4];
  EGifGCBToExtension(&control, extension);
  const auto table = ColourTable(picture->colours);
  if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_ERROR ||
      EGifPutImageDesc(gif_, 0, 0, width_ * pixel_.wide, height_ * pixel_.high, false,
                       table.get()) == GIF_ERROR)
    return GifFailed();
  std::vector<GifPixelType> line(size_t(width_ * pixel_.wide));
  for (int y = 0; y < height_; ++y) {
    const uint8_t* row = &picture->indices[size_t(y) * size_t(width_)];
    for (size_t x = 0; x < line.size(); ++x) line[x] = row[x / size_t(pixel_.wide)];
    for (int copy = 0; copy < pixel_.high; ++copy)
      if (EGifPutLine(gif_, line.data(), int(line.size())) == GIF_ERROR) return GifFailed();
  }
  return true;
}

bool GifFile::Finish() {
  if (!gif_) return false;
  if (pictures_ == 0) return Failed("no picture to write");
  int code = 0;
  const int closed = EGifCloseFile(gif_, &code);
  gif_ = nullptr;
  file_.Closed();
  if (closed == GIF_ERROR)
    return Failed(std::string("cannot write: ") +
                  (code == E_GIF_ERR_CLOSE_FAILED || code == E_GIF_ERR_WRITE_FAILED
                       ? std::strerror(errno)
                       : GifErrorString(code)));
  finished_ = true;
  return true;
}

}  // namespace capture
