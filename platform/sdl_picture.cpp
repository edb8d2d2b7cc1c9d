#include <SDL.h>

#include <cstring>

#include "platform/exception.h"
#include "platform/picture.h"
#include "platform/resources.h"

std::unique_ptr<TBitmap> LoadPicture(std::string_view name) {
  const Resource* resource = FindResource(name);
  if (resource == nullptr) throw Exception("No picture named " + std::string(name));
  SDL_RWops* rw = SDL_RWFromConstMem(resource->Data, static_cast<int>(resource->Size));
  SDL_Surface* decoded = SDL_LoadBMP_RW(rw, 1);
  if (decoded == nullptr) throw Exception("Cannot decode " + std::string(name) + ": " + SDL_GetError());
  SDL_Surface* xrgb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_XRGB8888, 0);
  SDL_FreeSurface(decoded);
  if (xrgb == nullptr) throw Exception("Cannot convert " + std::string(name) + ": " + SDL_GetError());
  auto bitmap = std::make_unique<TBitmap>(xrgb->w, xrgb->h);
  for (int y = 0; y < xrgb->h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(xrgb->pixels) + y * xrgb->pitch);
    std::uint32_t* out = bitmap->ScanLine(y);
    for (int x = 0; x < xrgb->w; ++x) out[x] = row[x] & 0x00FFFFFF;
  }
  SDL_FreeSurface(xrgb);
  return bitmap;
}
