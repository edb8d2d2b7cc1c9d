// Decoding the built-in pictures.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/graphics.h"

// The built-in BMP of that name, decoded and converted to XRGB8888. Throws Exception when
// there is no such picture or it cannot be decoded.
std::unique_ptr<TBitmap> LoadPicture(std::string_view name);

// A picture file (BMP or PNG) read from disk, converted to XRGB8888. Throws Exception on failure.
std::unique_ptr<TBitmap> LoadPictureFile(const std::string& path);
// Writes the bitmap as a PNG file. Throws Exception on failure.
void SavePicturePng(const TBitmap& bitmap, const std::string& path);
