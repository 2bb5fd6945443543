#include "app/Program.h"

#include "app/CommandLine.h"
#include "platform/Application.h"
#include "platform/Exceptions.h"
#include "ui/Unit1.h"

#include "ZapasInfo.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>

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

int RunProgram(int &argc, char **argv) {
  // Set before the application object exists: the help and the version
  // need the name, and the window system learns the desktop entry (and
  // with it the icon) as the first window is made.
  QCoreApplication::setApplicationName(QStringLiteral("zapas"));
  QCoreApplication::setApplicationVersion(QString::fromUtf8(ZapasInfo::Version));
  QGuiApplication::setDesktopFileName(QString::fromUtf8(ZapasInfo::AppId));

  // Read before the application object, which needs a display.
  const CommandLine Line = ParseCommandLine(ArgumentsOf(argc, argv));
  if (Line.action != CommandLine::Action::Run)
    return AnswerCommandLine(Line);

  TApplication App(argc, argv);
  // The icon theme's, when the program is installed where the desktop looks;
  // else the one built in.
  QIcon BuiltIn;
  for (const char *Size : {"48x48", "256x256"})
    BuiltIn.addFile(QStringLiteral(":/icons/%1/%2.png").arg(QLatin1String(Size), QString::fromUtf8(ZapasInfo::AppId)));
  QApplication::setWindowIcon(QIcon::fromTheme(QString::fromUtf8(ZapasInfo::AppId), BuiltIn));
  return WinMain(App);
}
