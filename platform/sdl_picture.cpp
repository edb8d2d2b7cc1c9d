/*
 * Moves pictures between SDL surfaces and TBitmap: built-in and on-disk images come in, bitmaps
 * and icons go out as PNG. Both loaders pass whatever SDL decoded, null included, to one
 * conversion that takes ownership of the surface and throws with SDL's message. Saving a bitmap
 * wraps its own pixels without copying them, while an icon is decoded, rescaled and saved through
 * surfaces that free themselves.
 */
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <memory>

#include "platform/exception.h"
#include "platform/picture.h"
#include "platform/resources.h"

namespace {

// Takes the decoded surface over; throws when there is none.
std::unique_ptr<TBitmap> ToBitmap(SDL_Surface* decoded, const std::string& what) {
  if (decoded == nullptr) throw Exception("Cannot decode " + what + ": " + SDL_GetError());
  SDL_Surface* xrgb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_XRGB8888, 0);
  // Freed before the check below, so a failed conversion does not leak the decoded surface.
  SDL_FreeSurface(decoded);
  if (xrgb == nullptr) throw Exception("Cannot convert " + what + ": " + SDL_GetError());
  auto bitmap = std::make_unique<TBitmap>(xrgb->w, xrgb->h);
  for (int y = 0; y < xrgb->h; ++y) {
    // Rows are found by pitch, in bytes, because SDL may pad a row beyond its w * 4 bytes of
    // pixels.
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(xrgb->pixels) + y * xrgb->pitch);
    std::uint32_t* out = bitmap->ScanLine(y);
    // Clears the unused top byte: 0xFF102030 is stored as 0x00102030.
    for (int x = 0; x < xrgb->w; ++x) out[x] = row[x] & 0x00FFFFFF;
  }
  SDL_FreeSurface(xrgb);
  return bitmap;
}

struct FreeSurface {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, FreeSurface>;

std::uint32_t* Row(SDL_Surface* s, int y) {
  return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
}

}  // namespace

std::unique_ptr<TBitmap> LoadPicture(std::string_view name) {
  const std::string what(name);
  const Resource* resource = FindResource(name);
  if (resource == nullptr) throw Exception("No picture named " + what);
  SDL_RWops* rw = SDL_RWFromConstMem(resource->Data, static_cast<int>(resource->Size));
  // The 1 has SDL close rw itself, whether or not the decoding succeeds.
  return ToBitmap(SDL_LoadBMP_RW(rw, 1), what);
}

std::unique_ptr<TBitmap> LoadPictureFile(const std::string& path) {
  return ToBitmap(IMG_Load(path.c_str()), path);
}

void SavePicturePng(const TBitmap& bitmap, const std::string& path) {
  // The surface only borrows the bitmap's pixels, so freeing it leaves them alone. The pitch of
  // Width() * 4 relies on the bitmap's rows lying back to back from ScanLine(0).
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint32_t*>(bitmap.ScanLine(0)), bitmap.Width(), bitmap.Height(), 32,
      bitmap.Width() * 4, SDL_PIXELFORMAT_XRGB8888);
  if (surface == nullptr) throw Exception("Cannot save " + path + ": " + SDL_GetError());
  const int result = IMG_SavePNG(surface, path.c_str());
  SDL_FreeSurface(surface);
  if (result != 0) throw Exception("Cannot save " + path + ": " + SDL_GetError());
}

void SaveIconPng(std::string_view name, int size, const std::string& path) {
  const std::string what(name);
  const Resource* resource = FindResource(name);
  if (resource == nullptr) throw Exception("No icon named " + what);
  const Surface decoded(
      IMG_Load_RW(SDL_RWFromConstMem(resource->Data, static_cast<int>(resource->Size)), 1));
  if (!decoded) throw Exception("Cannot decode " + what + ": " + SDL_GetError());
  // ARGB keeps the icon's mask as alpha.
  const Surface icon(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  const Surface scaled(SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!icon || !scaled) throw Exception("Cannot scale " + what + ": " + SDL_GetError());
  for (int y = 0; y < size; ++y) {
    // Nearest-pixel sampling, rounded down: from 32 rows to 48, row 47 reads 47 * 32 / 48 = 31,
    // the last one, so the index stays inside the icon.
    const std::uint32_t* from = Row(icon.get(), y * icon->h / size);
    std::uint32_t* to = Row(scaled.get(), y);
    for (int x = 0; x < size; ++x) to[x] = from[x * icon->w / size];
  }
  if (IMG_SavePNG(scaled.get(), path.c_str()) != 0)
    throw Exception("Cannot save " + path + ": " + SDL_GetError());
}
