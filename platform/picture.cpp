// SPDX-License-Identifier: MIT
// Pictures decoded with stb_image, the small decoder Debian ships as libstb: the built-in BMPs
// (4-bit, 8-bit and 24-bit), with no window system needed, so the tools and the tests that only
// draw never load SDL.
#include "platform/picture.h"

#include <stb_image.h>

#include "platform/exception.h"
#include "platform/resources.h"

std::unique_ptr<TBitmap> PictureFromRgb(unsigned char* rgb, int width, int height,
                                        const std::string& what) {
  if (rgb == nullptr) throw Exception("Cannot decode " + what + ": " + stbi_failure_reason());
  auto bitmap = std::make_unique<TBitmap>(width, height);
  const stbi_uc* in = rgb;
  for (int y = 0; y < height; ++y) {
    std::uint32_t* out = bitmap->ScanLine(y);
    for (int x = 0; x < width; ++x, in += 3) out[x] = RGB(in[0], in[1], in[2]);
  }
  stbi_image_free(rgb);
  return bitmap;
}

std::unique_ptr<TBitmap> LoadPicture(std::string_view name) {
  const std::string what(name);
  const Resource* resource = FindResource(name);
  if (resource == nullptr) throw Exception("No picture named " + what);
  int width = 0;
  int height = 0;
  int channels = 0;
  stbi_uc* rgb =
      stbi_load_from_memory(static_cast<const stbi_uc*>(resource->Data),
                            static_cast<int>(resource->Size), &width, &height, &channels, 3);
  return PictureFromRgb(rgb, width, height, what);
}
