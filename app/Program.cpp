#include "app/Program.h"

#include "platform/Application.h"
#include "platform/Exceptions.h"
#include "ui/Unit1.h"

#include <cstdio>

namespace {
void show(TApplication &App, const Exception &E) noexcept {
  try {
    App.ShowException(E);
  } catch (...) {
    std::fprintf(stderr, "%s\n", TApplication::ErrorBoxText(E.Message).c_str());
  }
}
} // namespace

int RunGuarded(TApplication &App, const std::function<void()> &Steps) {
  try {
    Steps();
    return 0;
  } catch (const Exception &E) {
    show(App, E);
  } catch (...) {
    // Anything that is not one of the program's errors is shown as an
    // error with no text.
    show(App, Exception());
  }
  // A failure must not report success.
  return 1;
}

int WinMain(TApplication &App) {
  return RunGuarded(App, [&App] {
    App.Initialize();
    App.CreateForm(Form1);
    App.Run();
  });
}
