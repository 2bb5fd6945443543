/*
 * Runs localedef for each locale whose folder lacks LC_NUMERIC, and takes that file, not an exit
 * code, as proof of success. Generate reports nothing itself: MakeTestLocales looks for the file
 * again after each call, all under one lock.
 */
#include "tests/support/TestLocales.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool Made(const fs::path &Folder) {
  std::error_code Ec;
  // With Ec, a failed lookup counts as absent instead of throwing.
  return fs::exists(Folder / "LC_NUMERIC", Ec);
}

// Called with the lock on the folder held.
void Generate(const TestLocale &Locale) {
  const fs::path Dir = TestLocaleDir();
  if (Made(Dir / Locale.Name))
    return;
  // Inside Dir, so that the rename below stays on one file system; mkdtemp fills in the X's in
  // place.
  std::string Work = (Dir / "work.XXXXXX").string();
  if (mkdtemp(Work.data()) == nullptr)
    return;
  std::string Source = Locale.Source;
  if (Source.empty()) {
    Source = Work + "/source";
    if (FILE *File = std::fopen(Source.c_str(), "w")) {
      std::fputs(Locale.Definition.c_str(), File);
      std::fclose(File);
    }
  }
  // -c: a definition may leave categories out. localedef exits non-zero on
  // mere warnings; the files tell whether it worked.
  const std::string Command =
      "localedef -c -i '" + Source + "' -f '" + Locale.Charmap + "' '" + Work + "/" + Locale.Name + "' >/dev/null 2>&1";
  (void)std::system(Command.c_str());
  std::error_code Ec;
  if (Made(fs::path(Work) / Locale.Name))
    fs::rename(fs::path(Work) / Locale.Name, Dir / Locale.Name, Ec);
  fs::remove_all(Work, Ec);
}

} // namespace

// Without a '.', find gives npos and the whole name is the source.
TestLocale SourceLocale(const std::string &Name) { return {Name, Name.substr(0, Name.find('.')), "UTF-8", {}}; }

const char *TestLocaleDir() { return ZAPAS_TEST_LOCALE_DIR; }

bool MakeTestLocales(const std::vector<TestLocale> &Locales) {
  const fs::path Dir = TestLocaleDir();
  std::error_code Ec;
  fs::create_directories(Dir, Ec);
  // O_CLOEXEC keeps localedef from inheriting the descriptor and, with it, the lock.
  const int Lock = open((Dir / ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (Lock >= 0)
    flock(Lock, LOCK_EX);
  bool All = true;
  for (const TestLocale &Locale : Locales) {
    Generate(Locale);
    All = Made(Dir / Locale.Name) && All;
  }
  if (Lock >= 0)
    close(Lock); // releases the lock
  return All;
}
