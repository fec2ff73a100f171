// An animated GIF written as the pictures come, whole or not at all.
//
// The pictures stream into an output that the caller opened (util::OutputFile): for a plain
// file, a temporary file beside it, which the caller commits with the run's other outputs
// once Finish succeeded; on any failure, or when the writer goes away unfinished, it is
// removed. A device, a FIFO or `-` gets them straight. Each picture gets a colour table of exactly
// its own colours, so nothing is dithered; the GIF loops for ever.
#pragma once

#include <string>

#include "capture/enlarged_picture.h"
#include "pc/picture.h"
#include "util/output_file.h"

struct GifFileType;

namespace capture {

class GifFile {
 public:
  // Writes into `file` (the caller's, which must outlive it); error() tells when it could not
  // be opened. Each pixel becomes a block of `pixel`.
  GifFile(util::OutputFile& file, PixelSize pixel);
  ~GifFile();
  GifFile(const GifFile&) = delete;
  GifFile& operator=(const GifFile&) = delete;

  // Adds a picture shown for `delay` hundredths of a second. Every picture must be of the
  // first one's size. Returns false, with error() set, on failure; later calls then do nothing.
  bool Add(const pc::Picture& frame, int delay);
  // Ends the GIF and closes the file, for its owner to commit. Returns false, with error()
  // set, when anything failed; the temporary file is then gone.
  bool Finish();
  // Gives up: the temporary file is removed and no file is written.
  void Abandon() { Discard(); }

  const std::string& error() const { return error_; }
  const std::string& path() const { return file_.path(); }
  int pictures() const { return pictures_; }

 private:
  bool WriteStart(int width, int height);
  bool WritePicture(const pc::Picture& frame, int delay);
  bool Failed(const std::string& what);
  bool GifFailed();
  void Discard();

  util::OutputFile& file_;
  bool finished_ = false;
  PixelSize pixel_;
  GifFileType* gif_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  int pictures_ = 0;
  std::string error_;
};

}  // namespace capture
