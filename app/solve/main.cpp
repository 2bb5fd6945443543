// zapas-solve: the stock problem's search without the window, for many
// cases at once (app/solve/SolveCommandLine.h, app/solve/SolveRun.h), its
// messages, its help and its refusals in the language of the desktop
// (document/Translations.h).

#include "app/solve/SolveCommandLine.h"
#include "app/solve/SolveRun.h"
#include "document/Translations.h"

#include <QCoreApplication>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>

int main(int argc, char **argv) {
  try {
    // The application object sets the process's locale from the
    // environment, as the arguments and the system's reasons are read in
    // it; the messages, the help and the refusals follow the desktop's
    // language, as the window's.
    QCoreApplication Application(argc, argv);
    InstallTextTranslations(SystemLanguage());
    QStringList Arguments;
    for (int i = 0; i < argc; ++i)
      Arguments << QString::fromLocal8Bit(argv[i]);
    const TSolveCommandLine Line = ParseSolveCommandLine(Arguments);
    switch (Line.Action) {
    case TSolveCommandLine::TAction::ShowHelp:
    case TSolveCommandLine::TAction::ShowVersion: {
      // An answer that could not be written (a full disk, a closed pipe)
      // is not a success.
      const QByteArray Text = Line.Text.toLocal8Bit();
      if (std::fwrite(Text.data(), 1, size_t(Text.size()), stdout) == size_t(Text.size()) && std::fflush(stdout) == 0)
        return 0;
      const int Error = errno;
      const QString Message = LayerText("SolveCommandLine", "не удалось записать в стандартный вывод: %1")
                                  .arg(QString::fromLocal8Bit(std::strerror(Error)));
      std::fputs(QStringLiteral("zapas-solve: %1\n").arg(Message).toLocal8Bit().constData(), stderr);
      return 1;
    }
    case TSolveCommandLine::TAction::Reject: std::fputs(Line.Text.toLocal8Bit().constData(), stderr); return 2;
    case TSolveCommandLine::TAction::Solve: break;
    }
    return RunSolve(Line, stdin, stdout, stderr);
  } catch (const std::exception &E) {
    std::fprintf(stderr, "zapas-solve: %s\n", E.what());
    return 1;
  }
}
