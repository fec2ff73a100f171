// An animated GIF of kept passes at the pace of gif_pacing.h, written whole or not at all
// (picture_sink.h). Each picture gets a colour table of exactly its own colours, so nothing is
// dithered; the GIF loops for ever.
#pragma once

#include <vector>

#include "capture/enlarged_picture.h"
#include "capture/picture_sink.h"

struct GifFileType;

namespace capture {

class GifFile : public PictureSink {
 public:
  // Writes into `file` (the caller's, which must outlive it), each picture enlarged by `pixel`.
  GifFile(util::OutputFile& file, PixelSize pixel) : PictureSink(file), pixel_(pixel) {}
  ~GifFile() override { Close(); }

 private:
  bool Start(int width, int height) override;
  bool Write(const pc::Picture& picture) override;
  bool End() override;
  void Close() override;
  bool GifFailed();

  PixelSize pixel_;
  std::vector<int> columns_, rows_;  // of the picture, that each of the GIF's shows
  GifFileType* gif_ = nullptr;
};

}  // namespace capture
