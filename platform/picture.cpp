// Pictures decoded with stb_image, the small decoder Debian ships as libstb: the built-in
// BMPs (4-bit, 8-bit and 24-bit) and PNG files, with no window system needed, so the tools and
// the tests that only draw never load SDL.
#include "platform/picture.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include "platform/exception.h"
#include "platform/resources.h"

namespace {

// Takes the decoded RGB pixels over; throws when there are none.
std::unique_ptr<TBitmap> ToBitmap(stbi_uc* rgb, int width, int height, const std::string& what) {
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

}  // namespace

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
  return ToBitmap(rgb, width, height, what);
}

std::unique_ptr<TBitmap> LoadPictureFile(const std::string& path) {
  int width = 0;
  int height = 0;
  int channels = 0;
  stbi_uc* rgb = stbi_load(path.c_str(), &width, &height, &channels, 3);
  return ToBitmap(rgb, width, height, path);
}

void SavePicturePng(const TBitmap& bitmap, const std::string& path) {
  std::vector<stbi_uc> rgb;
  rgb.reserve(static_cast<std::size_t>(bitmap.Width()) * bitmap.Height() * 3);
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      const TColor c = bitmap.Pixel(x, y);
      rgb.insert(rgb.end(), {static_cast<stbi_uc>(c >> 16), static_cast<stbi_uc>(c >> 8),
                             static_cast<stbi_uc>(c)});
    }
  }
  if (stbi_write_png(path.c_str(), bitmap.Width(), bitmap.Height(), 3, rgb.data(),
                     bitmap.Width() * 3) == 0)
    throw Exception("Cannot save " + path);
}
