// Decoding the built-in pictures.
#pragma once

#include <memory>
#include <string_view>

#include "platform/graphics.h"

// The built-in BMP of that name, decoded and converted to XRGB8888. Throws Exception when
// there is no such picture or it cannot be decoded.
std::unique_ptr<TBitmap> LoadPicture(std::string_view name);
