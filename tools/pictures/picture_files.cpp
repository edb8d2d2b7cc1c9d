// SPDX-License-Identifier: MIT
#include "tools/pictures/picture_files.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <vector>

#include "platform/exception.h"
#include "platform/picture.h"

// Moves pictures between disk and bitmaps through stb: loading asks for three channels whatever
// the file holds, and saving unpacks pixels row by row into RGB bytes.
std::unique_ptr<TBitmap> LoadPictureFile(const std::string& path) {
  int width = 0;
  int height = 0;
  int channels = 0;
  stbi_uc* rgb = stbi_load(path.c_str(), &width, &height, &channels, 3);
  return PictureFromRgb(rgb, width, height, path);
}

void SavePicturePng(const TBitmap& bitmap, const std::string& path) {
  std::vector<stbi_uc> rgb;
  rgb.reserve(static_cast<std::size_t>(bitmap.Width()) * bitmap.Height() * 3);
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      const TColor c = bitmap.Pixel(x, y);
      // Each cast keeps the low eight bits: 0x123456 becomes 0x12, 0x34, 0x56, red first.
      rgb.insert(rgb.end(), {static_cast<stbi_uc>(c >> 16), static_cast<stbi_uc>(c >> 8),
                             static_cast<stbi_uc>(c)});
    }
  }
  // The stride counts bytes: rows are packed, three bytes a pixel.
  if (stbi_write_png(path.c_str(), bitmap.Width(), bitmap.Height(), 3, rgb.data(),
                     bitmap.Width() * 3) == 0)
    throw Exception("Cannot save " + path);
}
