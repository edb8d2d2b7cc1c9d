// SPDX-License-Identifier: MIT
// The compositor against the plain recipe pixel for pixel: a frame filled black all over and
// then drawn over in order, whatever the back buffer held before the tick, for pictures of the
// game's sizes and of others.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "display/compositor.h"
#include "puzzle/board.h"

namespace {

// Every pixel of a test picture names the picture and its place in it, and none is black.
TColor Mark(int picture, int x, int y) {
  return static_cast<TColor>(picture << 17 | (x & 0x3FF) << 7 | (y & 0x7F));
}

enum PictureId { V = 1, G, Bit, R, W, U, N };

struct Size {
  int Width;
  int Height;
};

// The plain recipe on plain pixels: black, then each picture copied over in the tick's order,
// cut off at the frame's edges and, for a tile, at the sheet's edges.
class ReferenceFrame {
 public:
  ReferenceFrame() : pixels_(FrameWidth * FrameHeight, clBlack) {}

  void Draw(int id, Size picture, int x, int y) {
    Copy(id, picture, x, y, 0, 0, picture.Width, picture.Height);
  }
  void Copy(int id, Size picture, int x, int y, int srcX, int srcY, int w, int h) {
    for (int dy = 0; dy < h; ++dy)
      for (int dx = 0; dx < w; ++dx) {
        const int fx = x + dx;
        const int fy = y + dy;
        const int px = srcX + dx;
        const int py = srcY + dy;
        if (fx < 0 || fx >= FrameWidth || fy < 0 || fy >= FrameHeight) continue;
        if (px >= picture.Width || py >= picture.Height) continue;
        pixels_[fy * FrameWidth + fx] = Mark(id, px, py);
      }
  }
  TColor At(int x, int y) const { return pixels_[y * FrameWidth + x]; }

 private:
  std::vector<TColor> pixels_;
};

struct SizesCase {
  const char* Name;
  Size Im_V, Im_G, ImBit, Im_R, Im_W, Im_U, Im_N;
};

void PrintTo(const SizesCase& c, std::ostream* os) {
  *os << c.Name;
}

class FrameRewrite : public testing::TestWithParam<SizesCase> {
 protected:
  void SetUp() override {
    const SizesCase& c = GetParam();
    pictures_ = {Make(V, c.Im_V), Make(G, c.Im_G), Make(Bit, c.ImBit), Make(R, c.Im_R),
                 Make(W, c.Im_W), Make(U, c.Im_U), Make(N, c.Im_N)};
    CurrentLevel = 4;
    // Every code in many places, with the goal and box-on-goal tiles side by side.
    for (int row = 0; row < BoardRows; ++row)
      for (int col = 0; col < BoardCols; ++col)
        LevelBoards[CurrentLevel][row][col] = (row * 7 + col * 5) % 6;
  }

  TImage* Make(int id, Size size) {
    auto image = std::make_unique<TImage>(nullptr);
    image->SetBounds(0, 0, size.Width, size.Height);
    auto picture = std::make_unique<TBitmap>(size.Width, size.Height);
    for (int y = 0; y < size.Height; ++y)
      for (int x = 0; x < size.Width; ++x) picture->ScanLine(y)[x] = Mark(id, x, y);
    image->SetPicture(std::move(picture));
    images_.push_back(std::move(image));
    return images_.back().get();
  }

  ReferenceFrame Reference() const {
    const SizesCase& c = GetParam();
    ReferenceFrame frame;
    for (int y = 0; y < FrameHeight; y += c.Im_V.Height) {
      frame.Draw(V, c.Im_V, 0, y);
      frame.Draw(V, c.Im_V, FrameWidth - c.Im_V.Width, y);
    }
    for (int x = 0; x < FrameWidth; x += c.Im_G.Width) {
      frame.Draw(G, c.Im_G, x, 0);
      frame.Draw(G, c.Im_G, x, FrameHeight - c.Im_G.Height);
    }
    const int sheetLeft[] = {0, 20, 40, 80, 60, 100};
    for (int row = 0; row < BoardRows; ++row)
      for (int col = 0; col < BoardCols; ++col)
        frame.Copy(Bit, c.ImBit, 160 + 20 * col, 80 + 20 * row,
                   sheetLeft[LevelBoards[CurrentLevel][row][col]], 0, 20, 20);
    frame.Draw(R, c.Im_R, 400 - c.Im_R.Width / 2, 540);
    frame.Draw(W, c.Im_W, 400 - c.Im_W.Width / 2, 565);
    frame.Draw(U, c.Im_U, 400 - c.Im_U.Width / 2, 460);
    frame.Draw(N, c.Im_N, 400 - c.Im_N.Width / 2, 16);
    return frame;
  }

  std::vector<std::unique_ptr<TImage>> images_;
  FramePictures pictures_{};
};

// Whatever the back buffer held, every pixel of the frame is the plain recipe's.
TEST_P(FrameRewrite, EveryPixelIsThePlainRecipesWhateverTheBufferHeld) {
  const ReferenceFrame expected = Reference();
  for (TColor before : {clWhite, TColor{0x5A5A5A}, clBlack}) {
    TBitmap frame(FrameWidth, FrameHeight);
    frame.Canvas()->Brush.Color = before;
    frame.Canvas()->FillRect(Rect(0, 0, FrameWidth, FrameHeight));
    frame.Canvas()->Brush.Color = clBlack;
    ComposeScene(frame, pictures_);
    for (int y = 0; y < FrameHeight; ++y)
      for (int x = 0; x < FrameWidth; ++x)
        ASSERT_EQ(frame.Pixel(x, y), expected.At(x, y))
            << "pixel " << x << "," << y << " over a buffer of " << std::hex << before;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, FrameRewrite,
    testing::Values(
        // The sizes the game's pictures have.
        SizesCase{"GamePictures",
                  {16, 64},
                  {64, 16},
                  {120, 20},
                  {594, 31},
                  {181, 21},
                  {605, 23},
                  {313, 66}},
        // Pictures of other sizes must not leave a stale pixel either: shorter border pieces,
        // a tile sheet that lacks the keeper's tile and is short of rows, odd banners.
        SizesCase{
            "OtherSizes", {12, 50}, {40, 10}, {100, 15}, {801, 3}, {1, 1}, {30, 70}, {2, 80}}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
