// SPDX-License-Identifier: MIT
// The game window: TForm1 with its controls and its five handlers, and the frame buffer.
#pragma once

#include "display/frame_record.h"
#include "platform/controls.h"

class TForm1 : public TForm {
 public:
  explicit TForm1(TComponent* Owner);

  TImage* Im_Fon;      // the background of the whole window, tiled with bricks at start-up
  TPanel* Panel1;      // hidden container of the picture sources below
  TImage* Im_Kir;      // brick tile
  TTimer* Tim_Creat;   // one-shot start-up timer
  TPaintBox* GameBox;  // the 800 x 600 game area on the screen
  TTimer* GameTimer;   // frame timer
  TImage* Im_z;        // sparkle sheet
  TImage* Im_V;        // border pieces
  TImage* Im_G;
  TImage* ImBit;  // board tiles
  TImage* Im_R;   // banners
  TImage* Im_W;
  TImage* Im_U;
  TImage* Im_N;

  void FormCreate(TObject* Sender);
  void Tim_CreatTimer(TObject* Sender);
  void GameTimerTimer(TObject* Sender);
  void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
  void FormDestroy(TObject* Sender);
  void FormResize(TObject* Sender);

 private:
  bool CheckFrame(const FrameRecord& frame);
  void CentreGameBox();
  // Tiles the whole window background, screen-sized, with the brick picture.
  void LayBricks();
  template <class Control>
  Control* Find(const char* name);
};

extern TForm1* Form1;
// The off-screen picture every frame is composed in. Made before the program's entry routine
// runs and kept until the process ends.
extern TBitmap* BackBuffer;
