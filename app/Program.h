#pragma once

// The program's start-up, kept apart from main() so that it can be run with
// other steps.

#include <functional>

class TApplication;

// Runs Steps and shows the error that escapes them, if any, through
// TApplication::HandleException. Returns the exit code: 0 when Steps
// returned, 1 when an error was shown.
int RunGuarded(const std::function<void()> &Steps);

// Initialize, create the main window, run the message loop; guarded.
int WinMain(TApplication &App);
