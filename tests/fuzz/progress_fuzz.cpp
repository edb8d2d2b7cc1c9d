// SPDX-License-Identifier: MIT
// libFuzzer target: the progress file holds arbitrary bytes. ReadProgress must never crash and
// must always leave CurrentLevel a level index, one that the level tables can be indexed with.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "puzzle/board.h"
#include "puzzle/progress.h"
#include "tests/unit/support/scratch_folder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // ReadProgress reads the file in the working folder: give the fuzzer a folder of its own,
  // removed when the run ends.
  static const ScratchFolder folder("pelmar-fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(ProgressFile, "wb");
  if (file == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
  CurrentLevel = -12345;  // whatever an earlier run left
  ReadProgress();
  if (CurrentLevel < 0 || CurrentLevel >= LevelCount) {
    std::fprintf(stderr, "CurrentLevel %d read from %zu bytes\n", CurrentLevel, size);
    std::abort();
  }
  ResetGame();  // indexes the tables with it, under AddressSanitizer
  return 0;
}
