#pragma once

// The language of the program's texts: Russian, its own (the texts as the
// sources write them), or English (translations/zapas_en.ts). Qt's own
// texts (the editor's context menu, the buttons of message and file
// dialogs) follow it: Qt's Russian translation is loaded for Russian and
// dropped for English, whose texts are Qt's sources.
//
// The program starts in the language last chosen in "Справка" -> "Язык"
// (the user's settings, ui/settings/UserSettings.h), or else in the desktop's
// (DesktopLanguage, document/Translations.h, whose rule zapas-solve and the
// Python module follow too). The texts of the layers below the windows have
// their translation there, put into effect with the windows' own.
// A language put into effect reaches every window at once: Qt sends each
// widget a LanguageChange event, and each window says its texts again.
// Number texts keep the system's decimal separator in either language.

#include "document/Translations.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

// The code that the settings keep: "ru", "en"; and back, nothing for a code
// of no language the program has.
QString LanguageCode(TLanguage Language);
std::optional<TLanguage> LanguageOfCode(const QString &Code);

// The language the program starts in: the one chosen last, or the
// desktop's.
TLanguage StartLanguage();

// The language in effect (Russian until one is put into effect).
TLanguage CurrentLanguage();

// Puts Language into effect for the whole application (an application
// object must exist). False when a translation it needs is not there: the
// program's own English (the windows' and the layers' below them, both
// built in), or Qt's Russian, which comes
// with Qt's translations package; what is there is put into effect all the
// same.
bool SetLanguage(TLanguage Language);

// The locale of the words of the language in effect: month names in dates
// and the grouping of digits in texts (a date in the report, "262 143" or
// "262,143"); the cells' numbers keep the system's decimal separator.
QLocale LanguageLocale();

// The menu's choice: puts Language into effect and remembers it for the
// next sessions.
void ChooseLanguage(TLanguage Language);

// Source, a text of Context marked for the translation, in Language, with
// no application object needed: for what the program says before it makes
// one (the command line's help and mistakes). The Russian source as it is
// where the English translation is missing.
QString TextIn(TLanguage Language, const char *Context, const char *Source);
