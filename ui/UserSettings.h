#pragma once

// What the program remembers for the user between sessions, in its one
// settings file (QSettings, ~/.config/zapas/zapas.conf): the recent files,
// the folder the file dialogs last used, and where each window was.
//
//   RememberFolder("/home/a/cases/kiosk.zapas");  // the dialogs' folder
//   LastFolder()                                  // "/home/a/cases"
//   RestoreWindowPlace(window, "details");        // as it was, on a screen
//   KeepWindowPlace(window, "details");           // on closing
//
// With nothing remembered, the dialogs open in the user's documents folder
// (the home folder where there is none), and a window keeps the size it
// was given, fitted into the screen's available area.

#include <QString>

#include <memory>

class QSettings;
class QWidget;

std::unique_ptr<QSettings> UserSettings();

// The folder the next file dialog opens in.
QString LastFolder();
// Takes the folder of a file the user chose in a dialog.
void RememberFolder(const QString &FilePath);

// Gives Window its remembered size and place, if any, and in any case fits
// it into the available area of the screen it is on (or the primary
// screen), so that no part of it, its buttons included, is off the screen.
void RestoreWindowPlace(QWidget *Window, const QString &Key);
void KeepWindowPlace(const QWidget *Window, const QString &Key);
// Shrinks and moves Window into the available area of its screen.
void FitIntoScreen(QWidget *Window);
