#include "tests/support/gif_reading.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <string>

namespace testing_support {

namespace {

uint32_t Rgb(const GifColorType& c) {
  return uint32_t(c.Red) << 16 | c.Green << 8 | c.Blue;
}

}  // namespace

Gif ReadGif(const std::filesystem::path& path) {
  Gif gif;
  int error = 0;
  GifFileType* file = DGifOpenFileName(path.c_str(), &error);
  if (!file || DGifSlurp(file) != GIF_OK) {
    ADD_FAILURE() << path << ": " << GifErrorString(file ? file->Error : error);
    if (file) DGifCloseFile(file, &error);
    return gif;
  }
  gif.width = file->SWidth;
  gif.height = file->SHeight;
  for (int i = 0; i < file->ImageCount; ++i) {
    const SavedImage& image = file->SavedImages[i];
    for (int e = 0; e < image.ExtensionBlockCount; ++e) {
      const ExtensionBlock& block = image.ExtensionBlocks[e];
      if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
          std::string(reinterpret_cast<char*>(block.Bytes), 11) == "NETSCAPE2.0")
        gif.loops = true;
    }
    GifPicture picture;
    GraphicsControlBlock control;
    if (DGifSavedExtensionToGCB(file, i, &control) == GIF_OK) picture.delay = control.DelayTime;
    const ColorMapObject* map =
        image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : file->SColorMap;
    for (int c = 0; map && c < map->ColorCount; ++c) picture.table.push_back(Rgb(map->Colors[c]));
    picture.frame.width = image.ImageDesc.Width;
    picture.frame.height = image.ImageDesc.Height;
    picture.frame.rgb.resize(size_t(picture.frame.width) * size_t(picture.frame.height));
    for (size_t p = 0; p < picture.frame.rgb.size(); ++p)
      picture.frame.rgb[p] = picture.table.at(image.RasterBits[p]);
    gif.pictures.push_back(std::move(picture));
  }
  DGifCloseFile(file, &error);
  return gif;
}

}  // namespace testing_support
