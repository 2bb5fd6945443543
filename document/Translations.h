#pragma once

// The languages of the program's texts and the translations of the layers
// below the windows: the documents (document/), the cases' reading and
// solving (cases/), the model and core. Their English is
// translations/zapasdocument_en.ts, built into this library; the windows'
// own is ui/'s (ui/settings/Language.h), which puts this one into effect with its
// own. A program without windows (zapas-solve, the Python module) asks
// InstallTextTranslations alone.
//
// The language of a desktop: the first of its user-interface languages
// decides,
//   {"en-US", "ru-RU"} -> English      {"en"}             -> English
//   {"en-GB"}          -> English      {"ru-RU", "en-US"} -> Russian
//   {"de-DE", "en-US"} -> Russian      {"C"}, {}          -> Russian
// (LANGUAGE=en or LANG=en_US.UTF-8 gives English, LANG=ru_RU.UTF-8 or
// LANG=C Russian).

#include <QLocale>
#include <QString>
#include <QStringList>

enum class TLanguage { Russian, English };

// The language the desktop's user-interface languages (as
// QLocale::uiLanguages() lists them, most wanted first) give the program.
TLanguage DesktopLanguage(const QStringList &UiLanguages);
// DesktopLanguage of the system's (QLocale::system().uiLanguages()).
TLanguage SystemLanguage();

// Puts Language into effect for the texts of these layers, those of the
// layers over Qt (LayerText) and those of the layers without it
// (ZAPAS_TEXT, core/Texts.h), from any thread once it returns, and, where
// the program has an application object, Qt's own translation of them
// (QCoreApplication::translate). Needs no application object and makes
// none, so that a program that loads the Python module may make its own
// QApplication later. Call it before the
// threads that write texts start, or while none writes one. False when
// the English is not there; the texts are then the Russian sources.
bool InstallTextTranslations(TLanguage Language);

// Source, a text of these layers under Context (a Russian source, marked
// for lupdate as QCoreApplication::translate's), in the language put into
// effect last; with N at least 0 in the plural form for N, and "%n"
// replaced by it, as QCoreApplication::translate does.
//   LayerText("TableLayout", "Итоги")        -> "Итоги"; in English "Results"
//   LayerText("SolveRun", "решено задач: %1", nullptr, 2)
//                                            -> the plural form for 2
QString LayerText(const char *Context, const char *Source, const char *Disambiguation = nullptr, int N = -1);

// The language put into effect last (Russian until then), and the locale
// of its words (the grouping of digits in "262 143" or "262,143").
TLanguage TextLanguage();
QLocale TextLocale();
