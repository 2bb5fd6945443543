#pragma once

// A settings file of the test program's own, empty at the start: the test
// groups run side by side, and the windows' places, the dialogs' folder and
// the recent files one of them keeps must not reach another.

#include <QSettings>
#include <QTemporaryDir>

// Call before anything reads the settings (in initTestCase); the folder
// lives as long as the program.
inline void UseOwnSettings() {
  static QTemporaryDir Folder;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Folder.path());
}
