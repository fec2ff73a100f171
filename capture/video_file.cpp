#include "capture/video_file.h"

namespace capture {

bool VideoFile::Start(int width, int height) {
  encoder_.reset(open_(file().descriptor(), format_, frame_rate_));
  if (!encoder_) return Failed("out of memory");
  return encoder_->Start(width, height) || EncoderFailed();
}

bool VideoFile::Write(const pc::Picture& picture) {
  return encoder_->Write(picture) || EncoderFailed();
}

bool VideoFile::End() {
  return encoder_->End() || EncoderFailed();
}

}  // namespace capture
