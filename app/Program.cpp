#include "app/Program.h"

#include "platform/Application.h"
#include "ui/Unit1.h"

#include <QTimer>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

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

bool InstallQtTranslations(TApplication &App) {
  // The window speaks Russian whatever the regional setting is, and so do
  // Qt's texts in it. The translator lives as long as the application.
  auto *Translator = new QTranslator(&App);
  if (!Translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete Translator;
    return false;
  }
  return QCoreApplication::installTranslator(Translator);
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
