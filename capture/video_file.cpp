#include "capture/video_file.h"

#include <system_error>

#include "util/signal_cleanup.h"

namespace capture {

namespace {

// Pictures waiting for the encoder, at most: enough to even out the passes' work.
constexpr size_t kWaiting = 4;

}  // namespace

bool VideoFile::Start(int width, int height) {
  encoder_.reset(open_(file().descriptor(), format_, frame_rate_));
  if (!encoder_) return Failed("out of memory");
  if (!encoder_->Start(width, height)) return EncoderFailed();
  try {
    // The thread takes no signal: the run's main thread cleans up after one.
    const util::SignalsHeld held;
    encoding_ = std::thread([this] { EncodeWaiting(); });
  } catch (const std::system_error& error) {
    return Failed(std::string("cannot start the encoder's thread: ") + error.what());
  }
  return true;
}

bool VideoFile::Write(const pc::Picture& picture) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return failed_ || waiting_.size() < kWaiting; });
  if (failed_) {
    lock.unlock();
    StopEncoding(false);
    return EncoderFailed();
  }
  waiting_.push_back(picture);
  changed_.notify_all();
  return true;
}

void VideoFile::EncodeWaiting() {
  for (;;) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return no_more_ || !waiting_.empty(); });
    if (waiting_.empty()) return;
    const pc::Picture picture = std::move(waiting_.front());
    waiting_.pop_front();
    changed_.notify_all();
    lock.unlock();
    if (!encoder_->Write(picture)) {
      lock.lock();
      failed_ = true;
      changed_.notify_all();
      return;
    }
  }
}

void VideoFile::StopEncoding(bool last) {
  {
    const std::lock_guard lock(mutex_);
    if (!last) waiting_.clear();
    no_more_ = true;
    changed_.notify_all();
  }
  if (encoding_.joinable()) encoding_.join();
}

bool VideoFile::End() {
  StopEncoding(true);
  if (failed_) return EncoderFailed();
  return encoder_->End() || EncoderFailed();
}

void VideoFile::Close() {
  StopEncoding(false);
  encoder_.reset();
}

}  // namespace capture
