#pragma once

// What the program remembers for the user between sessions, in its one
// settings file (QSettings, ~/.config/zapas/zapas.conf): the recent files,
// the folder the file dialogs last used, where each window was, and the
// language chosen.
//
//   RememberFolder("/home/a/cases/kiosk.zapas");  // the dialogs' folder
//   LastFolder()                                  // "/home/a/cases"
//   RestoreWindowPlace(window, "details");        // as it was, on a screen
//   KeepWindowPlace(window, "details");           // on closing
//   RememberLanguage("en");                       // the menu's choice
//   RememberedLanguage()                          // "en"; "" with none
//
// With nothing remembered, the dialogs open in the user's documents folder
// (the home folder where there is none), and a window keeps the size it
// was given, fitted into the screen's available area.

#include <QRect>
#include <QString>

#include <memory>

class QSettings;
class QWidget;

std::unique_ptr<QSettings> UserSettings();

// The folder the next file dialog opens in.
QString LastFolder();
// Takes the folder of a file the user chose in a dialog.
void RememberFolder(const QString &FilePath);

// The code of the language chosen in the menu (ui/settings/Language.h), as it was
// given; empty when none was chosen.
QString RememberedLanguage();
void RememberLanguage(const QString &Code);

// Gives Window its remembered size and place, if any, and in any case fits
// it into the available area of the screen it is on (or the primary
// screen), so that no part of it, its buttons included, is off the screen.
void RestoreWindowPlace(QWidget *Window, const QString &Key);
void KeepWindowPlace(const QWidget *Window, const QString &Key);
// Shrinks and moves Window into the available area of its screen.
void FitIntoScreen(QWidget *Window);
// For a window's showEvent: the first time (Placed false, then set) its
// remembered size and place (RestoreWindowPlace), each time after it
// within the screen, which may have changed meanwhile (FitIntoScreen).
void PlaceAsShown(QWidget *Window, const QString &Key, bool &Placed);

// The rectangle a window's frame (the window with the title bar and borders
// the window manager adds) takes in Area: as it is where it fits, otherwise
// moved in, and shrunk to Area's size where it is larger, though not below
// Minimum (itself bounded by Area):
//   FitFrame({10, 10, 400, 300}, {}, {0, 0, 1024, 768})      -> {10, 10, 400, 300}
//   FitFrame({900, 500, 400, 300}, {}, {0, 0, 1024, 768})    -> {624, 468, 400, 300}
//   FitFrame({20, 40, 988, 672}, {}, {0, 0, 1024, 600})      -> {20, 0, 988, 600}
//   FitFrame({-50, 10, 400, 300}, {}, {1024, 0, 1280, 1024}) -> {1024, 10, 400, 300}
//   FitFrame({0, 0, 300, 200}, {500, 900}, {0, 0, 1024, 600}) -> {0, 0, 500, 600}
QRect FitFrame(const QRect &Frame, const QSize &Minimum, const QRect &Area);
