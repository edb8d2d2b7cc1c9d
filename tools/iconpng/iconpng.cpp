// Writes the game's built-in icon as the PNG files of an icon theme, so the desktop's menus show
// the same picture as the window: FOLDER/<size>x<size>/apps/pelmar.png for each size given.
// Usage: iconpng FOLDER SIZE...
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/exception.h"
#include "platform/picture.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: iconpng FOLDER SIZE...\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  try {
    for (int i = 2; i < argc; ++i) {
      const int size = std::atoi(argv[i]);
      if (size <= 0) throw Exception(std::string("Not a size: ") + argv[i]);
      const std::string edge = std::to_string(size);
      const auto apps = folder / (edge + "x" + edge) / "apps";
      std::filesystem::create_directories(apps);
      SaveIconPng("MAINICON", size, (apps / "pelmar.png").string());
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "iconpng: %s\n", e.what());
    return 1;
  }
  return 0;
}
