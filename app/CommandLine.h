#pragma once

// The program's command line. It is read before the application object is
// made, so that --help, --version and a mistyped option are answered on the
// terminal without a display and without opening a window.

#include <QString>
#include <QStringList>

struct CommandLine {
  enum class Action {
    Run,         // open the window
    ShowHelp,    // print Text on standard output, exit 0
    ShowVersion, // print Text on standard output, exit 0
    Reject,      // print Text on standard error, exit 2
  };
  Action action = Action::Run;
  // The help or version text, or the error with a hint at --help; it ends
  // with a line break.
  QString text;
  // The case file to open once the window is made, when one is named.
  QString file;
};

// Reads Arguments (the program's path first, as in argv). Qt's own options
// (-platform, -style, -session, ...) are accepted and left to the
// application object, which reads them from argv.
CommandLine ParseCommandLine(const QStringList &Arguments);

// Prints what Line asks for and returns the exit code, for every action but
// Run: 0 once the answer is written (1 when it could not be), 2 for Reject.
int AnswerCommandLine(const CommandLine &Line);

// The process's arguments as text, before any application object exists.
QStringList ArgumentsOf(int argc, char **argv);
