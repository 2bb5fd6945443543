#include "app/Program.h"

#include "platform/Application.h"
#include "ui/Unit1.h"

int RunGuarded(const std::function<void()> &Steps) {
  try {
    Steps();
    return 0;
  } catch (...) {
    TApplication::HandleException();
  }
  // A failure must not report success.
  return 1;
}

int WinMain(TApplication &App) {
  return RunGuarded([&App] {
    App.Initialize();
    App.CreateForm(Form1);
    App.Run();
  });
}
