#include <SDL.h>
#include <SDL_image.h>

#include "platform/exception.h"
#include "platform/picture.h"
#include "platform/resources.h"

namespace {

// Takes the decoded surface over; throws when there is none.
std::unique_ptr<TBitmap> ToBitmap(SDL_Surface* decoded, const std::string& what) {
  if (decoded == nullptr) throw Exception("Cannot decode " + what + ": " + SDL_GetError());
  SDL_Surface* xrgb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_XRGB8888, 0);
  SDL_FreeSurface(decoded);
  if (xrgb == nullptr) throw Exception("Cannot convert " + what + ": " + SDL_GetError());
  auto bitmap = std::make_unique<TBitmap>(xrgb->w, xrgb->h);
  for (int y = 0; y < xrgb->h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(xrgb->pixels) + y * xrgb->pitch);
    std::uint32_t* out = bitmap->ScanLine(y);
    for (int x = 0; x < xrgb->w; ++x) out[x] = row[x] & 0x00FFFFFF;
  }
  SDL_FreeSurface(xrgb);
  return bitmap;
}

}  // namespace

std::unique_ptr<TBitmap> LoadPicture(std::string_view name) {
  const std::string what(name);
  const Resource* resource = FindResource(name);
  if (resource == nullptr) throw Exception("No picture named " + what);
  SDL_RWops* rw = SDL_RWFromConstMem(resource->Data, static_cast<int>(resource->Size));
  return ToBitmap(SDL_LoadBMP_RW(rw, 1), what);
}

std::unique_ptr<TBitmap> LoadPictureFile(const std::string& path) {
  return ToBitmap(IMG_Load(path.c_str()), path);
}

void SavePicturePng(const TBitmap& bitmap, const std::string& path) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint32_t*>(bitmap.ScanLine(0)), bitmap.Width(), bitmap.Height(), 32,
      bitmap.Width() * 4, SDL_PIXELFORMAT_XRGB8888);
  if (surface == nullptr) throw Exception("Cannot save " + path + ": " + SDL_GetError());
  const int result = IMG_SavePNG(surface, path.c_str());
  SDL_FreeSurface(surface);
  if (result != 0) throw Exception("Cannot save " + path + ": " + SDL_GetError());
}
