#include "platform/NumberText.h"

#include "platform/Exceptions.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <locale.h>
#include <optional>
#include <stdlib.h>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Locales for the tests, generated once per build directory with localedef
// from the C library's locale sources (Debian package "locales").
const char *const LocaleDir = ZAPAS_TEST_LOCALE_DIR;

struct TestLocale {
  const char *Name;
  const char *Source; // a locale of the sources, or nullptr for MiddleDotSource
  const char *Charmap;
};
const TestLocale TestLocales[] = {
    {"ru_RU.UTF-8", "ru_RU", "UTF-8"},
    {"de_DE.UTF-8", "de_DE", "UTF-8"},
    {"en_US.UTF-8", "en_US", "UTF-8"},
    {"ps_AF.UTF-8", "ps_AF", "UTF-8"}, // the decimal symbol U+066B, two bytes in UTF-8
    {"xx_XX.ISO-8859-1", nullptr, "ISO-8859-1"},
};
// A locale whose decimal symbol, the middle dot, is the single byte B7.
const char *const MiddleDotSource = "LC_CTYPE\ncopy \"en_US\"\nEND LC_CTYPE\n"
                                    "LC_NUMERIC\ndecimal_point \"<U00B7>\"\nthousands_sep \"\"\ngrouping -1\n"
                                    "END LC_NUMERIC\n";

// Called with the lock on LocaleDir held.
void GenerateLocale(const TestLocale &Locale) {
  std::error_code Ec;
  const std::string Name = Locale.Name;
  if (fs::exists(fs::path(LocaleDir) / Name / "LC_NUMERIC", Ec))
    return;
  // Into a private folder first, then moved in place whole, so that an
  // interrupted run leaves nothing half made.
  std::string Work = std::string(LocaleDir) + "/work.XXXXXX";
  if (mkdtemp(Work.data()) == nullptr)
    return;
  std::string Source = Locale.Source ? Locale.Source : "";
  if (!Locale.Source) {
    Source = Work + "/source";
    if (FILE *File = std::fopen(Source.c_str(), "w")) {
      std::fputs(MiddleDotSource, File);
      std::fclose(File);
    }
  }
  // -c: the definitions above leave categories out. localedef exits
  // non-zero on mere warnings; the files tell whether it worked.
  const std::string Command = "localedef -c -i '" + Source + "' -f " + Locale.Charmap + " '" + Work + "/" + Name +
                              "' >/dev/null 2>&1";
  (void)std::system(Command.c_str());
  if (fs::exists(fs::path(Work) / Name / "LC_NUMERIC", Ec))
    fs::rename(fs::path(Work) / Name, fs::path(LocaleDir) / Name, Ec);
  fs::remove_all(Work, Ec);
}

// The test runs of one build, in parallel, generate the locales only once:
// the first takes the lock, the others wait for it and find them made.
void GenerateLocales() {
  std::error_code Ec;
  fs::create_directories(LocaleDir, Ec);
  const std::string LockPath = std::string(LocaleDir) + "/.lock";
  const int Lock = open(LockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (Lock >= 0)
    flock(Lock, LOCK_EX);
  for (const TestLocale &Locale : TestLocales)
    GenerateLocale(Locale);
  if (Lock >= 0)
    close(Lock); // releases the lock
}

bool Loads(const char *Name) {
  const locale_t Locale = newlocale(LC_NUMERIC_MASK, Name, static_cast<locale_t>(nullptr));
  if (Locale == static_cast<locale_t>(nullptr))
    return false;
  freelocale(Locale);
  return true;
}

const char *const Variables[] = {"LC_ALL", "LC_NUMERIC", "LANG", "LOCPATH"};

class DecimalSeparatorTest : public testing::Test {
protected:
  static void SetUpTestSuite() {
    GenerateLocales();
  }

  void SetUp() override {
    for (const char *Variable : Variables) {
      const char *Value = getenv(Variable);
      Saved.push_back(Value ? std::optional<std::string>(Value) : std::nullopt);
      unsetenv(Variable);
    }
  }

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
    setenv("LOCPATH", LocaleDir, 1);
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
  for (const char *Name : {C.LcAll, C.LcNumeric, C.Lang})
    if (Name && std::string(Name) != "C" && std::string(Name) != "no_such_locale")
      Needed.push_back(Name);
  if (!Provide(Needed))
    GTEST_SKIP() << "the locales cannot be generated or found";
  Set("LC_ALL", C.LcAll);
  Set("LC_NUMERIC", C.LcNumeric);
  Set("LANG", C.Lang);
  RefreshDecimalSeparator();
  EXPECT_EQ(DecimalSeparator(), C.Expected);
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
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::_Exit(DecimalSeparator() == ',' ? 0 : 1), testing::ExitedWithCode(0), "");
}

TEST_F(DecimalSeparatorTest, UsedByTheConversionsWithoutSeparator) {
  if (!Provide({"ru_RU.UTF-8"}))
    GTEST_SKIP() << "ru_RU.UTF-8 cannot be generated or found";
  setenv("LC_ALL", "ru_RU.UTF-8", 1);
  RefreshDecimalSeparator();
  EXPECT_EQ(StrToFloat("0,5"), 0.5L);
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
  ASSERT_NE(setlocale(LC_ALL, "ru_RU.UTF-8"), nullptr);
  EXPECT_EQ(StrToFloat("0.5", '.'), 0.5L);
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
      while (!Stop.load())
        if (DecimalSeparator() != ',' || FloatToStr(0.5) != "0,5")
          ++Wrong;
    });
  for (int K = 0; K < 200; ++K)
    RefreshDecimalSeparator();
  Stop = true;
  for (auto &Reader : Readers)
    Reader.join();
  EXPECT_EQ(Wrong.load(), 0);
}

} // namespace
