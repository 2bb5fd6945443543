#include "app/Program.h"

#include "platform/Application.h"
#include "ui/Unit1.h"

#include <QTimer>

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

int WinMain(TApplication &App, const QString &File) {
  return RunGuarded([&App, &File] {
    App.Initialize();
    App.CreateForm(Form1);
    if (!File.isEmpty())
      QTimer::singleShot(0, Form1, [File] { Form1->OpenFile(File); });
    App.Run();
  });
}
