#include "ansi_screens/ansimation.h"

#include "ansi_screens/ansi_encoding.h"
#include "terminal/cell_picture.h"

namespace ansi_screens {

AnsimationMaker::AnsimationMaker(const Screen& logon, SauceRecord sauce)
    : bytes_(std::string(kSpeed38400) + "\x1b[0m\x1b[2J\x1b[H"),
      ending_(EncodeScreen(logon) + std::string(kSpeedUnlimited)),
      sauce_(std::move(sauce)),
      // The bottom row stays blank: a cell written in its last column scrolls a terminal that
      // wraps at once. Bright foregrounds in bold, as ANSI-BBS terminals know them.
      encoder_({terminal::ColorCount::k16, terminal::Charset::kCp437, false,
                terminal::BrightForeground::kBold},
               0, terminal::kRows - 2) {
  sauce_.file_type = SauceFileType::kAnsimation;
}

bool AnsimationMaker::Add(const pc::Picture& picture, double seconds) {
  if (full_) return false;
  if (double(bytes_.size()) / kLineBytesASecond > seconds) return true;  // the line lags
  std::string frame;
  encoder_.Encode(terminal::CellsOf(picture), frame);
  if (bytes_.size() + frame.size() + ending_.size() + 1 + kSauceRecordSize > kMaxAnsimationBytes) {
    full_ = true;
    return false;
  }
  bytes_ += frame;
  return true;
}

std::string AnsimationMaker::Finish() {
  return WithSauce(bytes_ + ending_, sauce_);
}

}  // namespace ansi_screens
