/*
 * Checks that the decimal separator follows the locale variables of the environment, stays as read
 * until it is refreshed, and is what the number conversions use by default. The fixture clears
 * those variables before a test and restores them afterwards, so a test starts with none set. A
 * test first makes its locales loadable with Provide, or skips, and only then sets variables and
 * refreshes. The environment, the global locale and the separator belong to the whole process, so
 * tests of this fixture must not run at the same time in one process.
 */
#include "core/NumberText.h"

#include "core/Exceptions.h"
#include "tests/support/TestLocales.h"

#include <gtest/gtest.h>

#include <atomic>
#include <locale.h>
#include <optional>
#include <stdlib.h>
#include <string>
#include <thread>
#include <vector>

namespace {

// Locales for the tests, generated once per build with localedef.
const std::vector<TestLocale> TestLocales = {
    SourceLocale("ru_RU.UTF-8"),
    SourceLocale("de_DE.UTF-8"),
    SourceLocale("en_US.UTF-8"),
    SourceLocale("ps_AF.UTF-8"), // the decimal symbol U+066B, two bytes in UTF-8
    // A locale whose decimal symbol, the middle dot, is the single byte B7.
    {"xx_XX.ISO-8859-1", "", "ISO-8859-1",
     "LC_CTYPE\ncopy \"en_US\"\nEND LC_CTYPE\n"
     "LC_NUMERIC\ndecimal_point \"<U00B7>\"\nthousands_sep \"\"\ngrouping -1\n"
     "END LC_NUMERIC\n"},
};

// Tries the locale out as a separate object, which leaves the global locale alone. newlocale
// returns null when the name cannot be loaded.
bool Loads(const char *Name) {
  const locale_t Locale = newlocale(LC_NUMERIC_MASK, Name, static_cast<locale_t>(nullptr));
  if (Locale == static_cast<locale_t>(nullptr))
    return false;
  freelocale(Locale);
  return true;
}

// Saved is filled in this order and read back by index in TearDown. LOCPATH is the directory in
// which glibc looks for locales.
const char *const Variables[] = {"LC_ALL", "LC_NUMERIC", "LANG", "LOCPATH"};

class DecimalSeparatorTest : public testing::Test {
protected:
  // The result is dropped on purpose of no test failing here: when generation did not work,
  // Provide finds the locales missing and tries the installed ones.
  static void SetUpTestSuite() { (void)MakeTestLocales(TestLocales); }

  void SetUp() override {
    for (const char *Variable : Variables) {
      const char *Value = getenv(Variable);
      // The value is copied before the environment changes, since getenv's pointer may not outlive
      // that. An empty optional marks an unset variable, which differs from one set to an empty
      // string.
      Saved.push_back(Value ? std::optional<std::string>(Value) : std::nullopt);
      unsetenv(Variable);
    }
  }

  // The variables come back first, so that the refresh at the end reads the restored environment
  // and the next test does not inherit this one's separator. The setlocale call undoes the test
  // that changes the global locale.
  void TearDown() override {
    for (size_t K = 0; K < Saved.size(); ++K)
      if (Saved[K])
        setenv(Variables[K], Saved[K]->c_str(), 1);
      else
        unsetenv(Variables[K]);
    setlocale(LC_ALL, "C");
    RefreshDecimalSeparator();
  }

  // Makes the locales loadable, from the generated ones or else from those
  // installed on the system; false when that is not possible.
  static bool Provide(const std::vector<const char *> &Names) {
    // While LOCPATH is set, glibc does not look at the installed locales. Names are therefore
    // taken all from one place or all from the other: if one is missing here, the second pass
    // starts over with LOCPATH unset. An empty list succeeds at once.
    setenv("LOCPATH", TestLocaleDir(), 1);
    bool All = true;
    for (const char *Name : Names)
      All = All && Loads(Name);
    if (All)
      return true;
    unsetenv("LOCPATH");
    All = true;
    for (const char *Name : Names)
      All = All && Loads(Name);
    return All;
  }

  static void Set(const char *Variable, const char *Value) {
    if (Value)
      setenv(Variable, Value, 1);
    else
      unsetenv(Variable);
  }

  std::vector<std::optional<std::string>> Saved;
};

// A null setting leaves that variable unset.
struct SeparatorCase {
  const char *Name;
  const char *LcAll;
  const char *LcNumeric;
  const char *Lang;
  char Expected;
};
void PrintTo(const SeparatorCase &C, std::ostream *Out) { *Out << C.Name; }

class DecimalSeparatorTable : public DecimalSeparatorTest, public testing::WithParamInterface<SeparatorCase> {};

TEST_P(DecimalSeparatorTable, FollowsEnvironment) {
  const auto &C = GetParam();
  std::vector<const char *> Needed;
  // "C" is built in and needs no files. "no_such_locale" is meant to fail to load, so asking
  // Provide for it would skip the very case it stands for.
  for (const char *Name : {C.LcAll, C.LcNumeric, C.Lang})
    if (Name && std::string(Name) != "C" && std::string(Name) != "no_such_locale")
      Needed.push_back(Name);
  if (!Provide(Needed))
    GTEST_SKIP() << "the locales cannot be generated or found";
  // Comes after Provide, which has left LOCPATH pointing to where the locales were found; the
  // refresh needs it to load them.
  Set("LC_ALL", C.LcAll);
  Set("LC_NUMERIC", C.LcNumeric);
  Set("LANG", C.Lang);
  RefreshDecimalSeparator();
  EXPECT_EQ(DecimalSeparator(), C.Expected);
  // With a null name setlocale only reports the current locale and changes nothing.
  EXPECT_STREQ(setlocale(LC_NUMERIC, nullptr), "C") << "the global locale must stay untouched";
}

// The examples documented in NumberText.h, and more precedence cases.
INSTANTIATE_TEST_SUITE_P(Settings, DecimalSeparatorTable,
                         testing::ValuesIn(std::vector<SeparatorCase>{
                             {"RussianAll", "ru_RU.UTF-8", nullptr, nullptr, ','},
                             {"GermanNumericOverLang", nullptr, "de_DE.UTF-8", "C", ','},
                             {"AllOverNumeric", "C", "ru_RU.UTF-8", nullptr, '.'},
                             {"EnglishLang", nullptr, nullptr, "en_US.UTF-8", '.'},
                             {"NonAsciiSymbol", nullptr, nullptr, "ps_AF.UTF-8", '.'},
                             {"NonAsciiSingleByteSymbol", "xx_XX.ISO-8859-1", nullptr, nullptr, '.'},
                             {"UnknownLocale", "no_such_locale", nullptr, nullptr, '.'},
                             {"RussianLang", nullptr, nullptr, "ru_RU.UTF-8", ','},
                             {"NumericOverLang", nullptr, "en_US.UTF-8", "ru_RU.UTF-8", '.'},
                             {"UnknownNumericOverLang", nullptr, "no_such_locale", "ru_RU.UTF-8", '.'},
                             {"NothingSet", nullptr, nullptr, nullptr, '.'},
                         }),
                         [](const auto &Info) { return std::string(Info.param.Name); });

TEST_F(DecimalSeparatorTest, KeptUntilRefreshed) {
  if (!Provide({"ru_RU.UTF-8"}))
    GTEST_SKIP() << "ru_RU.UTF-8 cannot be generated or found";
  setenv("LC_ALL", "ru_RU.UTF-8", 1);
  RefreshDecimalSeparator();
  EXPECT_EQ(DecimalSeparator(), ',');
  // The variable alone has no effect: the comma stays until the refresh below.
  setenv("LC_ALL", "C", 1);
  EXPECT_EQ(DecimalSeparator(), ',');
  RefreshDecimalSeparator();
  EXPECT_EQ(DecimalSeparator(), '.');
}

// The first call reads the setting, in a fresh process.
TEST_F(DecimalSeparatorTest, ReadOnFirstUse) {
  if (!Provide({"ru_RU.UTF-8"}))
    GTEST_SKIP() << "ru_RU.UTF-8 cannot be generated or found";
  setenv("LC_ALL", "ru_RU.UTF-8", 1);
  // The threadsafe style starts the test program anew for the child, so no earlier test has read
  // the separator there. A plain fork would inherit the value already held by this process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child reports through its exit code, 0 for a comma.
  EXPECT_EXIT(std::_Exit(DecimalSeparator() == ',' ? 0 : 1), testing::ExitedWithCode(0), "");
}

TEST_F(DecimalSeparatorTest, UsedByTheConversionsWithoutSeparator) {
  if (!Provide({"ru_RU.UTF-8"}))
    GTEST_SKIP() << "ru_RU.UTF-8 cannot be generated or found";
  setenv("LC_ALL", "ru_RU.UTF-8", 1);
  RefreshDecimalSeparator();
  EXPECT_EQ(StrToFloat("0,5"), 0.5L);
  // The separator not in use is an error; the text is not cut short and read as 0.
  EXPECT_THROW(StrToFloat("0.5"), EConvertError);
  EXPECT_EQ(FloatToStr(-2.5), "-2,5");
  setenv("LC_ALL", "C", 1);
  RefreshDecimalSeparator();
  EXPECT_EQ(StrToFloat("0.5"), 0.5L);
  EXPECT_THROW(StrToFloat("0,5"), EConvertError);
  EXPECT_EQ(FloatToStr(-2.5), "-2.5");
}

// A global locale with a comma and thousands grouping (as Qt sets it from the
// environment) must change neither reading nor writing.
TEST_F(DecimalSeparatorTest, ConversionsIgnoreGlobalLocale) {
  if (!Provide({"ru_RU.UTF-8"}))
    GTEST_SKIP() << "ru_RU.UTF-8 cannot be generated or found";
  // Without this locale in force the checks below would prove nothing, hence the assertion.
  ASSERT_NE(setlocale(LC_ALL, "ru_RU.UTF-8"), nullptr);
  EXPECT_EQ(StrToFloat("0.5", '.'), 0.5L);
  // The fraction .25 is exact in binary, so the comparison needs no tolerance: -1234567.25 times
  // 10 is -12345672.5.
  EXPECT_EQ(StrToFloat("-1234567.25E1", '.'), -12345672.5L);
  EXPECT_THROW(StrToFloat("0,5", '.'), EConvertError);
  EXPECT_EQ(FloatToStr(1234567.25, '.'), "1234567.25");
  EXPECT_EQ(FloatToStr(1.5E-7, '.'), "1.5E-7");
  EXPECT_EQ(FloatToStr(1234567.25, ','), "1234567,25");
}

// Readers on several threads while another refreshes (ThreadSanitizer).
TEST_F(DecimalSeparatorTest, ReadWhileRefreshingThreads) {
  if (!Provide({"ru_RU.UTF-8"}))
    GTEST_SKIP() << "ru_RU.UTF-8 cannot be generated or found";
  setenv("LC_ALL", "ru_RU.UTF-8", 1); // not changed while the threads run
  RefreshDecimalSeparator();
  std::atomic<bool> Stop{false};
  std::atomic<int> Wrong{0};
  std::vector<std::thread> Readers;
  for (int K = 0; K < 3; ++K)
    Readers.emplace_back([&] {
      // Each refresh arrives at the same comma, so any other result means a reader saw a half-done
      // update.
      while (!Stop.load())
        if (DecimalSeparator() != ',' || FloatToStr(0.5) != "0,5")
          ++Wrong;
    });
  for (int K = 0; K < 200; ++K)
    RefreshDecimalSeparator();
  // Must precede the joins, or the readers would loop forever. They hold references to Stop and
  // Wrong, so they have to end before this function does.
  Stop = true;
  for (auto &Reader : Readers)
    Reader.join();
  EXPECT_EQ(Wrong.load(), 0);
}

} // namespace
