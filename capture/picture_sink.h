// A file that a capture's pictures go into one after the other (a GIF, a video), written whole
// or not at all.
//
// The pictures stream into an output that the caller opened (util::OutputFile): for a plain
// file, a temporary file beside it, which the caller commits with the run's other outputs once
// Finish succeeded. A device, a FIFO or `-` gets them straight. Each format writes only its own
// steps (Start, Write, End, Close); the life cycle around them is this class's, and so is
// removing the temporary file, which no format does: at the first failure, on Abandon, or when
// the sink goes away unfinished.
#pragma once

#include <cstdint>
#include <string>

#include "pc/picture.h"
#include "util/output_file.h"

namespace capture {

class PictureSink {
 public:
  virtual ~PictureSink();
  PictureSink(const PictureSink&) = delete;
  PictureSink& operator=(const PictureSink&) = delete;

  // Adds the next picture; the first one starts the file at its size, and every other must be
  // of that size. Returns false, with error() set, on failure; later calls then do nothing.
  bool Add(const pc::Picture& picture);
  // Ends the file, for its owner to commit. Returns false, with error() set, when anything
  // failed or no picture came; the temporary file is then gone.
  bool Finish();
  // Gives up: nothing is written.
  void Abandon();

  const std::string& error() const { return error_; }
  const std::string& path() const { return file_.path(); }
  // The pictures added so far.
  int64_t pictures() const { return pictures_; }

 protected:
  // Writes into `file` (the caller's, which must outlive it); error() tells when it could not
  // be opened.
  explicit PictureSink(util::OutputFile& file);

  // The format's steps. Each returns false after calling Failed.
  // Before the first picture: the file's start, for pictures of `width` × `height`.
  virtual bool Start(int width, int height) = 0;
  // Picture number pictures() + 1.
  virtual bool Write(const pc::Picture& picture) = 0;
  // After the last picture: the file's end, flushed.
  virtual bool End() = 0;
  // Lets go of the format's writer without ending the file; safe to call more than once. A
  // format calls it from its own destructor too.
  virtual void Close() = 0;

  // Records what went wrong (the first failure only) and abandons the file. Returns false.
  bool Failed(const std::string& what);

  util::OutputFile& file() { return file_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  util::OutputFile& file_;
  bool writing_ = true;  // no failure, nor an end, yet
  bool finished_ = false;
  int width_ = 0;
  int height_ = 0;
  int64_t pictures_ = 0;
  std::string error_;
};

// After a run: ends `sink` when it holds the `wanted` pictures; when the run ended before
// `last_pass` came, abandons it. Returns an empty string, or what went wrong; then no temporary
// file is left.
std::string FinishCapture(PictureSink& sink, int64_t wanted, int last_pass);

}  // namespace capture
