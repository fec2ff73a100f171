#include "capture/picture_sink.h"

namespace capture {

PictureSink::PictureSink(util::OutputFile& file) : file_(file) {
  if (!file_.error().empty()) {
    error_ = file_.error();
    writing_ = false;
  }
}

PictureSink::~PictureSink() {
  // The format's destructor has let go of its writer already.
  if (!finished_) file_.Discard();
}

bool PictureSink::Add(const pc::Picture& picture) {
  if (!writing_) return false;
  if (pictures_ == 0) {
    // The file opens at the first picture, as the format starts it.
    if (file_.descriptor() < 0) {
      error_ = file_.error();
      Abandon();
      return false;
    }
    width_ = picture.width;
    height_ = picture.height;
    if (!Start(width_, height_)) return false;
  }
  if (picture.width != width_ || picture.height != height_)
    return Failed("picture " + std::to_string(pictures_ + 1) + " is " +
                  std::to_string(picture.width) + " x " + std::to_string(picture.height) +
                  ", the first was " + std::to_string(width_) + " x " + std::to_string(height_));
  if (!Write(picture)) return false;
  ++pictures_;
  return true;
}

bool PictureSink::Finish() {
  if (!writing_) return false;
  if (pictures_ == 0) return Failed("no picture to write");
  if (!End()) return false;
  Close();
  writing_ = false;
  finished_ = true;
  return true;
}

void PictureSink::Abandon() {
  writing_ = false;
  Close();
  file_.Discard();
}

bool PictureSink::Failed(const std::string& what) {
  if (error_.empty()) error_ = path() + ": " + what;
  Abandon();
  return false;
}

std::string FinishCapture(PictureSink& sink, int64_t wanted, int last_pass) {
  if (!sink.error().empty()) return sink.error();
  if (sink.pictures() < wanted) {
    sink.Abandon();
    return sink.path() + ": the run ended before pass " + std::to_string(last_pass);
  }
  if (!sink.Finish()) return sink.error();
  return {};
}

}  // namespace capture
