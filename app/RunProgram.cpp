// The program from its command line to its exit code.

#include "app/CommandLine.h"
#include "app/Program.h"
#include "widgets/Application.h"

#include "ZapasInfo.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>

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
  return WinMain(App, Line.file);
}
