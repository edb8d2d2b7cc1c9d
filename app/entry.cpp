#include "app/entry.h"

#include "app/upelmar.h"
#include "platform/application.h"
#include "platform/exception.h"

int PelmarMain() {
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
