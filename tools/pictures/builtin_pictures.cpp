// SPDX-License-Identifier: MIT
#include "tools/pictures/builtin_pictures.h"

#include <string>

#include "app/form1_design.h"
#include "platform/exception.h"
#include "platform/picture.h"

// Loads each picture the window's design names into a control owned by images_, then points frame_
// at seven of them through Image, which searches images_, so the loop must finish first.
BuiltInPictures::BuiltInPictures() {
  // Every picture control of the window's design, with the picture the design gives it.
  for (const ControlDesign& control : Form1Design.Controls) {
    if (control.Picture == nullptr) continue;
    auto image = std::make_unique<TImage>(nullptr);
    image->Name = control.Name;
    image->SetPicture(LoadPicture(control.Picture));
    image->SetBounds(0, 0, image->Picture()->Width(), image->Picture()->Height());
    images_.push_back(std::move(image));
  }
  // Filled by position, so this order must match the members of FramePictures. A name missing from
  // the design throws here.
  frame_ = {&Image("Im_V"), &Image("Im_G"), &Image("ImBit"), &Image("Im_R"),
            &Image("Im_W"), &Image("Im_U"), &Image("Im_N")};
}

TImage& BuiltInPictures::Image(std::string_view name) const {
  for (const auto& image : images_)
    if (image->Name == name) return *image;
  throw Exception("The window's design has no picture control " + std::string(name));
}
