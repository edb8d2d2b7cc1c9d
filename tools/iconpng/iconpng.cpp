// SPDX-License-Identifier: MIT
// Writes the game's built-in icon as the PNG files of an icon theme, so the desktop's menus show
// the same picture as the window: FOLDER/<size>x<size>/apps/pelmar.png for each size given.
// Each pixel of the icon as drawn is repeated (nearest neighbour), never blended, so the larger
// icons keep the hard edges of the 32 px one. The icon is read with SDL_image, as the window
// reads it, and keeps its mask as transparency.
// Usage: iconpng FOLDER SIZE...
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/exception.h"
#include "platform/resources.h"

namespace {

struct FreeSurface {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, FreeSurface>;

std::uint32_t* Row(SDL_Surface* surface, int y) {
  return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                          y * surface->pitch);
}

// The built-in icon in ARGB, which keeps its mask as alpha.
Surface LoadIcon(const char* name) {
  const Resource* resource = FindResource(name);
  if (resource == nullptr) throw Exception(std::string("No icon named ") + name);
  const Surface decoded(
      IMG_Load_RW(SDL_RWFromConstMem(resource->Data, static_cast<int>(resource->Size)), 1));
  if (!decoded) throw Exception(std::string("Cannot decode ") + name + ": " + SDL_GetError());
  Surface icon(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  if (!icon) throw Exception(std::string("Cannot convert ") + name + ": " + SDL_GetError());
  return icon;
}

void SaveScaled(SDL_Surface* icon, int size, const std::string& path) {
  const Surface scaled(SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!scaled) throw Exception("Cannot scale the icon: " + std::string(SDL_GetError()));
  for (int y = 0; y < size; ++y) {
    const std::uint32_t* from = Row(icon, y * icon->h / size);
    std::uint32_t* to = Row(scaled.get(), y);
    for (int x = 0; x < size; ++x) to[x] = from[x * icon->w / size];
  }
  if (IMG_SavePNG(scaled.get(), path.c_str()) != 0)
    throw Exception("Cannot save " + path + ": " + SDL_GetError());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: iconpng FOLDER SIZE...\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  try {
    const Surface icon = LoadIcon("MAINICON");
    for (int i = 2; i < argc; ++i) {
      const int size = std::atoi(argv[i]);
      if (size <= 0) throw Exception(std::string("Not a size: ") + argv[i]);
      const std::string edge = std::to_string(size);
      const auto apps = folder / (edge + "x" + edge) / "apps";
      std::filesystem::create_directories(apps);
      SaveScaled(icon.get(), size, (apps / "pelmar.png").string());
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "iconpng: %s\n", e.what());
    return 1;
  }
  return 0;
}
