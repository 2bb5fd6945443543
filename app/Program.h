#pragma once

// The program's start-up, kept apart from main() so that it can be run with
// other steps.

#include <QString>

#include <functional>

class TApplication;

// Runs Steps and shows the error that escapes them, if any, through
// TApplication::HandleException. Returns the exit code: 0 when Steps
// returned, 1 when an error was shown.
int RunGuarded(const std::function<void()> &Steps);

// Puts the language the program starts in into effect (ui/settings/Language.h): the
// one chosen last, or the desktop's. For Russian, Qt's own Russian texts
// (the editor's context menu, the message boxes' buttons, the file dialogs)
// from Qt's translations folder; for English, the program's English texts.
// False when those are not installed; the texts stay as they were then.
bool InstallQtTranslations(TApplication &App);

// Initialize, put the start language into effect, create the main window (at the
// size and place it was last closed at), run the message loop; guarded. A File named opens once the loop runs, with
// the window shown: a bad one is shown in the error box and the window keeps its built-in example.
int WinMain(TApplication &App, const QString &File = QString());

// The whole program: names it (application name, version, desktop entry),
// answers --help, --version and bad options without a window, and otherwise
// makes the application object and runs WinMain. Returns the exit code.
int RunProgram(int &argc, char **argv);
