#pragma once

// Locales the tests make for themselves with localedef, from the C library's
// locale sources (Debian package "locales"), so that what they check does not
// depend on the locales a machine has installed. No Qt.
//
//   if (!MakeTestLocales({SourceLocale("ru_RU.UTF-8")}))
//     GTEST_SKIP() << "ru_RU.UTF-8 cannot be generated here";
//   setenv("LOCPATH", TestLocaleDir(), 1);
//   setenv("LC_ALL", "ru_RU.UTF-8", 1);

#include <string>
#include <vector>

struct TestLocale {
  std::string Name;       // as it is set in LC_ALL, such as "ru_RU.UTF-8"
  std::string Source;     // a locale of the sources, such as "ru_RU"; empty: Definition
  std::string Charmap;    // such as "UTF-8"
  std::string Definition; // the text of a locale definition, when Source is empty
};

// "ru_RU.UTF-8" made from the source "ru_RU" in UTF-8: the name up to its
// first '.' is the source.
TestLocale SourceLocale(const std::string &Name);

// The folder of the build that holds the generated locales; the value for
// LOCPATH.
const char *TestLocaleDir();

// Generates each locale into TestLocaleDir() unless it is there already, and
// tells whether all of them are there afterwards (false where localedef or
// the sources are missing). The test programs of a build run in parallel:
// they take turns under a lock on the folder, so each locale is made once,
// and each is made in a private folder and moved into place whole, so that
// an interrupted run leaves nothing half made.
bool MakeTestLocales(const std::vector<TestLocale> &Locales);
