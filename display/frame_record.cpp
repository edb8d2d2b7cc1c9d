// SPDX-License-Identifier: MIT
#include "display/frame_record.h"

#include "puzzle/board.h"

namespace {

// The count of changes goes beside the pointer because drawing on a bitmap leaves its address the
// same, and a comparison of pointers alone would miss it.
FramePicture PictureOf(const TImage& image) {
  return FramePicture{image.Picture(), image.Changes(), image.Width()};
}

}  // namespace

FrameRecord::Whole RecordScene(const FramePictures& pictures, TBitmap& back, TCanvas* screen) {
  const TBrush& brush = back.Canvas()->Brush;
  // Without a brush pattern or a screen, fixed values stand in, so two such records still compare
  // equal in those fields.
  return FrameRecord::Whole{
      .Im_V = PictureOf(*pictures.Im_V),
      .Im_G = PictureOf(*pictures.Im_G),
      .ImBit = PictureOf(*pictures.ImBit),
      .Im_R = PictureOf(*pictures.Im_R),
      .Im_W = PictureOf(*pictures.Im_W),
      .Im_U = PictureOf(*pictures.Im_U),
      .Im_N = PictureOf(*pictures.Im_N),
      .Brush = brush.Color,
      .BrushPattern = brush.Bitmap,
      .BrushPatternChanges = brush.Bitmap != nullptr ? brush.Bitmap->Changes() : 0,
      .Back = &back,
      .BackChanges = back.Changes(),
      .Screen = screen != nullptr ? screen->PixelView() : TPixelView{},
      .Paints = TForm::Paints(),
  };
}

FrameRecord RecordFrame(const FramePictures& pictures, TBitmap& back, TCanvas* screen) {
  // Not value-initialized, so each of its three parts has to be filled below.
  FrameRecord record;
  record.Scene = RecordScene(pictures, back, screen);
  // A copy, so a move made after this does not alter the record that the next frame is compared
  // with.
  record.Squares = LevelBoards[CurrentLevel];
  for (std::size_t i = 0; i < Sparkles.size(); ++i) record.Sparkles[i] = ImageOf(Sparkles[i]);
  return record;
}
