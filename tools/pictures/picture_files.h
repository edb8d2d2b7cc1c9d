// SPDX-License-Identifier: MIT
// Picture files on disk, for the tools and the tests: the game itself reads and writes none.
#pragma once

#include <memory>
#include <string>

#include "platform/graphics.h"

// A picture file (BMP or PNG) read from disk, converted to XRGB8888. Throws Exception on failure.
std::unique_ptr<TBitmap> LoadPictureFile(const std::string& path);
// Writes the bitmap as a PNG file. Throws Exception on failure.
void SavePicturePng(const TBitmap& bitmap, const std::string& path);
