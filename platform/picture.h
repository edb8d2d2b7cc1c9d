// SPDX-License-Identifier: MIT
// Decoding the built-in pictures.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/graphics.h"

// The built-in BMP of that name, decoded and converted to XRGB8888. Throws Exception when
// there is no such picture or it cannot be decoded.
std::unique_ptr<TBitmap> LoadPicture(std::string_view name);
// Takes over the RGB pixels stb_image decoded (nullptr when it failed, in which case this throws
// Exception naming `what`) as a picture.
std::unique_ptr<TBitmap> PictureFromRgb(unsigned char* rgb, int width, int height,
                                        const std::string& what);
