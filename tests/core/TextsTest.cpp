// The texts of the layers without Qt: a byte count in words, by the
// examples of core/Texts.h, the patterns filled in, and the translator a
// Qt layer sets.

#include "core/Texts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>

namespace {

struct TSizeCase {
  const char *Name;
  int64_t Bytes;
  const char *Text;
};
void PrintTo(const TSizeCase &C, std::ostream *Out) { *Out << C.Name; }

class ByteSize : public testing::TestWithParam<TSizeCase> {};

// The limits' messages take their words from this: a changed limit changes
// the words with it.
TEST_P(ByteSize, IsWrittenInItsLargestWholeUnit) { EXPECT_EQ(ByteSizeText(GetParam().Bytes), GetParam().Text); }

INSTANTIATE_TEST_SUITE_P(Examples, ByteSize,
                         testing::Values(TSizeCase{"FourMegabytes", 4 * 1024 * 1024, "4 МБ"},
                                         TSizeCase{"SixtyFourMegabytes", 64 * 1024 * 1024, "64 МБ"},
                                         TSizeCase{"ThreeMegabytes", 3 * 1024 * 1024, "3 МБ"},
                                         TSizeCase{"OneGigabyte", int64_t{1024} * 1024 * 1024, "1 ГБ"},
                                         TSizeCase{"SixtyFourKilobytes", 65536, "64 КБ"},
                                         TSizeCase{"NotWholeInMegabytes", 1536 * 1024, "1536 КБ"},
                                         TSizeCase{"NotWholeInKilobytes", 1000, "1000 Б"},
                                         TSizeCase{"Nothing", 0, "0 Б"},
                                         TSizeCase{"OneByteAboveFourMegabytes", 4 * 1024 * 1024 + 1, "4194305 Б"}),
                         [](const testing::TestParamInfo<TSizeCase> &Info) { return std::string(Info.param.Name); });

struct TFillCase {
  const char *Name;
  const char *Pattern;
  std::initializer_list<std::string_view> Args;
  const char *Text;
};

TEST(FillText, FillsEachMarkOnce) {
  const TFillCase Cases[] = {
      {"InOrder", "%1: нужно %2 числа, а не %3", {"purchase", "3", "2"}, "purchase: нужно 3 числа, а не 2"},
      {"WhatFillsIsNotReadAgain", "%2 из %1", {"a%2", "b"}, "b из a%2"},
      {"AMarkWithoutItsTextStays", "%1 и %3", {"a"}, "a и %3"},
      {"AMarkTwice", "%1 и %1", {"x"}, "x и x"},
      {"APercentAlone", "100% и %1", {"y"}, "100% и y"},
      {"APercentAtTheEnd", "%1%", {"5"}, "5%"},
  };
  for (const TFillCase &C : Cases)
    EXPECT_EQ(FillText(C.Pattern, C.Args), C.Text) << C.Name;
}

// The translator a Qt layer sets: its text where it has one, the source
// where it gives none, and the sources again once it is taken away.
std::string English(const char *Context, const char *Source) {
  if (std::strcmp(Context, "ByteSize") == 0 && std::strcmp(Source, "%1 МБ") == 0)
    return "%1 MB";
  return {};
}

TEST(TranslatedText, IsTheTranslatorsOrElseTheSource) {
  SetTextTranslator(&English);
  const std::string Translated = ByteSizeText(4 * 1024 * 1024), Untranslated = ByteSizeText(65536);
  SetTextTranslator(nullptr);
  EXPECT_EQ(Translated, "4 MB");
  EXPECT_EQ(Untranslated, "64 КБ");
  EXPECT_EQ(ByteSizeText(4 * 1024 * 1024), "4 МБ");
}

} // namespace
