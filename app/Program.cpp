#include "app/Program.h"

#include "widgets/Application.h"
#include "ui/settings/Language.h"
#include "ui/main/Unit1.h"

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

bool InstallQtTranslations(TApplication &) {
  // The language chosen last, or the desktop's (ui/settings/Language.h); Qt's texts
  // in the window follow it.
  return SetLanguage(StartLanguage());
}

int WinMain(TApplication &App, const QString &File) {
  return RunGuarded([&App, &File] {
    App.Initialize();
    InstallQtTranslations(App);
    App.CreateForm(Form1);
    // The window opens where the user left it.
    Form1->RememberPlace(QStringLiteral("main"));
    if (!File.isEmpty())
      QTimer::singleShot(0, Form1, [File] { Form1->OpenFile(File); });
    App.Run();
  });
}
