// An animated GIF written as the pictures come, whole or not at all.
//
// The pictures stream into the output as util::OutputFile opens it: for a plain file, a
// temporary file beside it, which takes the target's name only when Finish succeeds and is
// removed on any failure or when the writer goes away unfinished; a device, a FIFO or `-`
// gets them straight. Each picture gets a colour table of exactly its own colours, so
// nothing is dithered; the GIF loops for ever.
#pragma once

#include <string>

#include "apps/capture/enlarged_picture.h"
#include "pc/frame.h"
#include "util/output_file.h"

struct GifFileType;

namespace capture {

class GifFile {
 public:
  // Opens the temporary file; error() tells when that failed. Each pixel becomes a block of
  // `pixel`.
  GifFile(std::string path, PixelSize pixel);
  ~GifFile();
  GifFile(const GifFile&) = delete;
  GifFile& operator=(const GifFile&) = delete;

  // Adds a picture shown for `delay` hundredths of a second. Every picture must be of the
  // first one's size. Returns false, with error() set, on failure; later calls then do nothing.
  bool Add(const pc::Frame& frame, int delay);
  // Closes the file and gives it the target's name. Returns false, with error() set, when
  // anything failed; the temporary file is gone either way.
  bool Finish();
  // Gives up: the temporary file is removed and no file is written.
  void Abandon() { Discard(); }

  const std::string& error() const { return error_; }
  const std::string& path() const { return path_; }
  int pictures() const { return pictures_; }

 private:
  bool WriteStart(int width, int height);
  bool WritePicture(const pc::Frame& frame, int delay);
  bool Failed(const std::string& what);
  bool GifFailed();
  void Discard();

  std::string path_;
  util::OutputFile file_;
  PixelSize pixel_;
  GifFileType* gif_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  int pictures_ = 0;
  std::string error_;
};

}  // namespace capture
