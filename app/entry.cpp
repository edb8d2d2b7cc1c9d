// SPDX-License-Identifier: MIT
#include "app/entry.h"

#include "app/upelmar.h"
#include "platform/application.h"
#include "platform/exception.h"
#include "platform/game_files.h"

int PelmarMain() {
  // A second copy started beside a running one (a double click) would play unseen under it,
  // and whichever closed last would overwrite the other's progress.
  if (!ClaimDataFolder()) return 0;
  try {
    Application->Initialize();
    Application->Title = "Pelmar v1.0";
    Application->CreateForm(Form1);
    Application->Run();
  } catch (const Exception& e) {
    Application->ShowException(e);
  } catch (...) {
    // Whatever else escapes is shown as an exception without a message.
    Application->ShowException(Exception(""));
  }
  return 0;
}
