/*
 * Loads nine pictures by name into controls it owns and points the frame's set at the first seven;
 * the accessors use indexes 7 and 8, so the order of the names matters.
 */
#include "display/builtin_pictures.h"

#include "platform/picture.h"

BuiltInPictures::BuiltInPictures() {
  for (const char* name :
       {"Im_V", "Im_G", "ImBit", "Im_R", "Im_W", "Im_U", "Im_N", "Im_z", "Im_Kir"}) {
    auto image = std::make_unique<TImage>(nullptr);
    image->SetPicture(LoadPicture(name));
    // RecordScene takes a banner's width from the control, not the picture, so the two must agree
    // for centring.
    image->SetBounds(0, 0, image->Picture()->Width(), image->Picture()->Height());
    images_.push_back(std::move(image));
  }
  frame_ = {images_[0].get(), images_[1].get(), images_[2].get(), images_[3].get(),
            images_[4].get(), images_[5].get(), images_[6].get()};
}
