// zapas-solve: the stock problem's search without the window, for many
// cases at once (app/solve/SolveCommandLine.h, app/solve/SolveRun.h), its
// cases' messages in the language of the desktop (document/Translations.h).

#include "app/solve/SolveCommandLine.h"
#include "app/solve/SolveRun.h"
#include "document/Translations.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <exception>

int main(int argc, char **argv) {
  try {
    // The cases' messages in the desktop's language, as the window's,
    // through an application object of the program's own name (its help
    // says it).
    QCoreApplication Application(argc, argv);
    InstallTextTranslations(SystemLanguage());
    QStringList Arguments;
    for (int i = 0; i < argc; ++i)
      Arguments << QString::fromLocal8Bit(argv[i]);
    const TSolveCommandLine Line = ParseSolveCommandLine(Arguments);
    switch (Line.Action) {
    case TSolveCommandLine::TAction::ShowHelp:
    case TSolveCommandLine::TAction::ShowVersion: {
      const QByteArray Text = Line.Text.toLocal8Bit();
      return std::fwrite(Text.data(), 1, size_t(Text.size()), stdout) == size_t(Text.size()) && std::fflush(stdout) == 0
                 ? 0
                 : 1;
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
