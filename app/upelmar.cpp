// SPDX-License-Identifier: MIT
#include "app/upelmar.h"

#include <cstdio>
#include <ctime>
#include <string>

#include "app/form1_design.h"
#include "display/compositor.h"
#include "display/frame_check.h"
#include "display/frame_damage.h"
#include "display/random.h"
#include "display/sparkles.h"
#include "platform/application.h"
#include "platform/exception.h"
#include "puzzle/board.h"
#include "puzzle/move.h"
#include "puzzle/progress.h"

TForm1* Form1 = nullptr;
TBitmap* BackBuffer = new TBitmap;

template <class Control>
Control* TForm1::Find(const char* name) {
  auto* control = dynamic_cast<Control*>(FindComponent(name));
  if (control == nullptr) throw Exception(std::string("The window's design has no ") + name);
  return control;
}

TForm1::TForm1(TComponent* Owner) : TForm(Owner) {
  const PublishedMethod methods[] = {
      {"FormCreate", [this](TObject* s) { FormCreate(s); }, {}},
      {"Tim_CreatTimer", [this](TObject* s) { Tim_CreatTimer(s); }, {}},
      {"GameTimerTimer", [this](TObject* s) { GameTimerTimer(s); }, {}},
      {"FormKeyDown", {}, [this](TObject* s, WORD& k, TShiftState sh) { FormKeyDown(s, k, sh); }},
      {"FormDestroy", [this](TObject* s) { FormDestroy(s); }, {}},
      {"FormResize", [this](TObject* s) { FormResize(s); }, {}},
  };
  LoadDesign(*this, Form1Design, methods);
  Im_Fon = Find<TImage>("Im_Fon");
  Panel1 = Find<TPanel>("Panel1");
  Im_Kir = Find<TImage>("Im_Kir");
  Tim_Creat = Find<TTimer>("Tim_Creat");
  GameBox = Find<TPaintBox>("GameBox");
  GameTimer = Find<TTimer>("GameTimer");
  Im_z = Find<TImage>("Im_z");
  Im_V = Find<TImage>("Im_V");
  Im_G = Find<TImage>("Im_G");
  ImBit = Find<TImage>("ImBit");
  Im_R = Find<TImage>("Im_R");
  Im_W = Find<TImage>("Im_W");
  Im_U = Find<TImage>("Im_U");
  Im_N = Find<TImage>("Im_N");
}

void TForm1::FormCreate(TObject*) {
  SeedRandom(static_cast<std::uint32_t>(std::time(nullptr)));
  Form1->WindowState = wsMaximized;
  GameBox->SetWidth(FrameWidth);
  GameBox->SetHeight(FrameHeight);
  CentreGameBox();
  BackBuffer->SetWidth(FrameWidth);
  BackBuffer->SetHeight(FrameHeight);
  BackBuffer->Canvas()->Brush.Color = clBlack;
  BackBuffer->Canvas()->FillRect(Rect(0, 0, FrameWidth, FrameHeight));
  SeedSparkles(Im_z->Canvas());
  ReadProgress();
  ResetGame();
}

void TForm1::Tim_CreatTimer(TObject*) {
  Tim_Creat->SetEnabled(false);
  LayBricks();
  GameTimer->SetEnabled(true);
}

// The screen changed size under the game (a projector plugged in, a new resolution): what the
// start-up did for the screen is done again for the new one. The level, the sparkles and the
// progress go on untouched.
void TForm1::FormResize(TObject*) {
  CentreGameBox();
  // Before the start-up tick there are no bricks yet; that tick lays them at the new size.
  if (Im_Fon->Picture() != nullptr) LayBricks();
}

// The screen size is read now; the halving drops the odd pixel.
void TForm1::CentreGameBox() {
  GameBox->SetLeft(Screen->Width() / 2 - FrameWidth / 2);
  GameBox->SetTop(Screen->Height() / 2 - FrameHeight / 2);
}

void TForm1::LayBricks() {
  Im_Fon->SetWidth(Screen->Width());
  Im_Fon->SetHeight(Screen->Height());
  // The first use of the canvas gives Im_Fon a picture of its size: the whole screen.
  Im_Fon->SetPicture(nullptr);
  TCanvas* background = Im_Fon->Canvas();
  background->Brush.Bitmap = Im_Kir->Picture();
  background->FillRect(Rect(0, 0, Im_Fon->Width(), Im_Fon->Height()));
  background->Brush.Bitmap = nullptr;
}

void TForm1::GameTimerTimer(TObject*) {
  // Only what changed since the frame on the screen is composed and copied again: the clip of
  // the damage keeps the recipe's own draws to it.
  TCanvas& screen = *GameBox->Canvas();
  const FrameRecord frame =
      RecordFrame(FramePictures{Im_V, Im_G, ImBit, Im_R, Im_W, Im_U, Im_N}, *BackBuffer, &screen);
  GameBoxDamage.Begin(frame, *BackBuffer);
  ComposeFrame(*BackBuffer, frame);
  GameBoxDamage.Present(*BackBuffer, screen);
  if (GameBoxCheck.On && !CheckFrame(frame)) return;
  // After the present, so the solved board stays on the screen while the level cue plays.
  const std::int32_t played = CurrentLevel;
  AdvanceLevel();
  // Kept at once, not only at the end: a game killed later (a logout, a power cut) resumes
  // at the level reached.
  if (CurrentLevel != played) WriteProgress();
}

// False, and the game ends, when the frame just put up is not the whole frame of its record.
bool TForm1::CheckFrame(const FrameRecord& frame) {
  const std::string difference = GameBoxCheck.Compare(*BackBuffer, *GameBox->Canvas(), frame);
  if (difference.empty()) return true;
  std::fprintf(stderr, "Pelmar: %s\n", difference.c_str());
  GameBoxCheck.On = false;
  Close();
  return false;
}

void TForm1::FormKeyDown(TObject*, WORD& Key, TShiftState) {
  // Seven separate tests of the one unchanged code: a key does at most one thing.
  if (Key == VK_ESCAPE) Form1->Close();
  if (Key == VK_LEFT) {
    TargetCol = KeeperCol - 1;
    TargetRow = KeeperRow;
    TryMove();
  }
  if (Key == VK_RIGHT) {
    TargetCol = KeeperCol + 1;
    TargetRow = KeeperRow;
    TryMove();
  }
  if (Key == VK_UP) {
    TargetCol = KeeperCol;
    TargetRow = KeeperRow - 1;
    TryMove();
  }
  if (Key == VK_DOWN) {
    TargetCol = KeeperCol;
    TargetRow = KeeperRow + 1;
    TryMove();
  }
  if (Key == VK_RETURN) LoadLevel();
  if (Key == VK_DELETE) {
    const std::int32_t played = CurrentLevel;
    CurrentLevel = 0;
    ResetGame();
    if (played != 0) WriteProgress();
  }
}

void TForm1::FormDestroy(TObject*) {
  WriteProgress();
}
