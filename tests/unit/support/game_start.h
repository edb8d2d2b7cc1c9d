// SPDX-License-Identifier: MIT
// The whole program brought up to its first frame and taken down again, on whichever back end
// the test program links, with no event loop running: a test calls the window's handlers
// itself, as fast as they go.
#pragma once

#include "app/upelmar.h"
#include "platform/application.h"

// The program up to its first frame, as the entry routine and the event loop bring it.
inline void OpenGame() {
  Application->Initialize();
  Application->Title = "Pelmar v1.0";
  Application->CreateForm(Form1);
  Application->WindowSystem().ShowWindow(true);
  Form1->Tim_CreatTimer(Form1->Tim_Creat);
}

// Ends a run as the process's exit would: the window is destroyed, the progress file written.
inline void CloseGame() {
  DestroyApplication();
  Form1 = nullptr;
}
