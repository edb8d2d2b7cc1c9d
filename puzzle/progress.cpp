#include "puzzle/progress.h"

#include <bit>
#include <cstdio>

#include "puzzle/board.h"

namespace {

// The file holds CurrentLevel in the machine's byte order; this program runs little-endian only.
static_assert(sizeof(CurrentLevel) == 4 && std::endian::native == std::endian::little);

}  // namespace

void ReadProgress() {
  CurrentLevel = 0;
  std::FILE* file = std::fopen(ProgressFile, "rb");
  if (file == nullptr) return;
  // Four items of one byte, not one of four: a partly read item has no defined value, and a
  // short file must fill only the low-order bytes, the rest staying 0.
  std::fread(&CurrentLevel, 1, sizeof(CurrentLevel), file);
  std::fclose(file);
  // Anything but a level index (a foreign file, a damaged one) would index outside every table.
  if (CurrentLevel < 0 || CurrentLevel >= LevelCount) CurrentLevel = 0;
}

void WriteProgress() {
  std::FILE* file = std::fopen(ProgressFile, "wb");
  if (file == nullptr) return;
  std::fwrite(&CurrentLevel, sizeof(CurrentLevel), 1, file);
  std::fclose(file);
}
