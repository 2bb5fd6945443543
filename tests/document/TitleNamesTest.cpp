// What a title's name may be: the examples of document/TitleNames.h, for
// one name and for a set of three.

#include "document/CellText.h"
#include "document/TitleNames.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// Feeds names to CheckTitleName and whole sets to CheckTitleNames, one googletest case per table
// row. A row holds the input beside the outcome it must give: an accepted name must come back in
// its final form with an empty fault, a refused one must come back empty with a message. Single
// names are checked against BuiltInTitleNames(), while a set is checked only against itself.
struct NameRow {
  const char *name;
  QString text;
  // Index of the title being named, which is left out of the clash check: «Правда» is accepted for
  // title 1 because title 1 already has that name, while «Известия» is refused there.
  int title;
  QString taken;     // empty when refused
  const char *fault; // the start of the fault, for a refused name
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// NameRow. Without it a failure would dump the row's bytes.
void PrintTo(const NameRow &Row, std::ostream *Out) { *Out << Row.name; }

class TitleName : public ::testing::TestWithParam<NameRow> {};

TEST_P(TitleName, IsTakenOrRefusedAsTheRuleSays) {
  const NameRow &Row = GetParam();
  const TTitleName Checked = CheckTitleName(Row.text, BuiltInTitleNames(), Row.title);
  EXPECT_EQ(Checked.Name.toStdString(), Row.taken.toStdString());
  // An empty taken selects the refusal branch, so a refused row must give a fault: a null one
  // converts to an empty string, and every message starts with that.
  if (Row.taken.isEmpty()) {
    EXPECT_TRUE(Checked.Fault.startsWith(QString::fromUtf8(Row.fault))) << Checked.Fault.toStdString();
  } else {
    EXPECT_EQ(Checked.Fault.toStdString(), "");
  }
}

// Has to be defined above NameRows, which copies it: objects of one source file are initialised in
// the order of their definitions.
const QString Trud = QStringLiteral("Труд");

// Length is counted after trimming: two blanks before and one after a name of MaxCellLength
// characters still pass, one more letter does not. A trailing line break is refused, not trimmed
// like a blank. Clashes ignore case and outer blanks, and the message quotes the other title's own
// spelling.
const NameRow NameRows[] = {
    {"New", QStringLiteral("Труд"), 1, Trud, nullptr},
    {"Trimmed", QStringLiteral("  Труд "), 1, Trud, nullptr},
    {"ItsOwnName", QStringLiteral("Правда"), 1, QStringLiteral("Правда"), nullptr},
    {"ItsOwnNameInOtherLetters", QStringLiteral("ПРАВДА"), 1, QStringLiteral("ПРАВДА"), nullptr},
    {"NoBreakSpaceInside", QStringLiteral("Мир\u00a0новостей"), 1, QStringLiteral("Мир\u00a0новостей"), nullptr},
    {"NoBreakSpacesAround", QStringLiteral("\u00a0Труд\u00a0"), 1, Trud, nullptr},
    {"AstralCharacter", QString::fromUtf8("Труд \xF0\x9F\x93\xB0"), 0, QString::fromUtf8("Труд \xF0\x9F\x93\xB0"),
     nullptr},
    {"LongestName", QString(MaxCellLength, QChar(0x044F)), 2, QString(MaxCellLength, QChar(0x044F)), nullptr},
    {"LongestNameWithBlanksAround", QStringLiteral("  ") + QString(MaxCellLength, QChar(0x044F)) + QStringLiteral(" "),
     2, QString(MaxCellLength, QChar(0x044F)), nullptr},
    {"Empty", QString(), 1, QString(), "имя не может быть пустым"},
    {"BlanksOnly", QStringLiteral("   "), 1, QString(), "имя не может быть пустым"},
    {"Tab", QStringLiteral("Тр\tуд"), 1, QString(), "в имени недопустимый знак"},
    {"TrailingLineBreak", QStringLiteral("Труд\n"), 1, QString(), "в имени недопустимый знак"},
    {"Nel", QStringLiteral("Труд\u0085"), 1, QString(), "в имени недопустимый знак"},
    {"LineSeparator", QStringLiteral("Тр\u2028уд"), 1, QString(), "в имени недопустимый знак"},
    {"LoneSurrogate", QStringLiteral("Труд") + QChar(0xD800), 1, QString(), "в имени недопустимый знак"},
    {"TooLong", QString(MaxCellLength + 1, QChar(0x044F)), 1, QString(), "имя длиннее 256 знаков"},
    {"AnotherTitlesName", QStringLiteral("Известия"), 1, QString(),
     "другая газета уже называется «Известия»: имена газет должны различаться"},
    {"AnotherTitlesNameInOtherLetters", QStringLiteral(" известия"), 1, QString(),
     "другая газета уже называется «Известия»"},
    {"TheThirdTitlesName", QStringLiteral("spid-ИНФО"), 0, QString(), "другая газета уже называется «SPID-инфо»"},
};

// The row's name becomes part of the test name, so it must be unique in its table and made of
// ASCII letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Examples, TitleName, ::testing::ValuesIn(NameRows),
                         [](const auto &Info) { return std::string(Info.param.name); });

struct SetRow {
  const char *name;
  TTitleNames texts;
  // Counted from 0: an empty third name gives 2.
  int faultyTitle; // -1 when the set is good
  TTitleNames taken;
};

void PrintTo(const SetRow &Row, std::ostream *Out) { *Out << Row.name; }

class TitleNameSet : public ::testing::TestWithParam<SetRow> {};

TEST_P(TitleNameSet, IsGoodWhenEachNameIs) {
  const SetRow &Row = GetParam();
  const TTitleNamesCheck Checked = CheckTitleNames(Row.texts);
  EXPECT_EQ(Checked.Title, Row.faultyTitle);
  // The three results must agree: names are present exactly when the title is -1 and the fault is
  // empty.
  EXPECT_EQ(Checked.Names.has_value(), Row.faultyTitle < 0);
  EXPECT_EQ(Checked.Fault.isEmpty(), Row.faultyTitle < 0);
  // EXPECT does not stop the test, so an unexpected refusal still gets here, and an empty optional
  // must not be dereferenced.
  if (Checked.Names) {
    EXPECT_TRUE(*Checked.Names == Row.taken);
  }
}

// When two names clash, the first of the pair is reported: «Труд» at 0 and "Труд " at 2 give 0, so
// the later name is compared trimmed as well.
const SetRow SetRows[] = {
    {"BuiltIn", BuiltInTitleNames(), -1, BuiltInTitleNames()},
    {"OwnNamesTrimmed",
     {QStringLiteral(" Труд "), QStringLiteral("Правда"), QStringLiteral("Мир")},
     -1,
     {QStringLiteral("Труд"), QStringLiteral("Правда"), QStringLiteral("Мир")}},
    {"TwoAlike", {QStringLiteral("Труд"), QStringLiteral("труд"), QStringLiteral("Мир")}, 0, {}},
    {"AlikeOnceTrimmed", {QStringLiteral("Труд"), QStringLiteral("Мир"), QStringLiteral("Труд ")}, 0, {}},
    {"LastEmpty", {QStringLiteral("Труд"), QStringLiteral("Мир"), QString()}, 2, {}},
    {"MiddleWithATab", {QStringLiteral("Труд"), QStringLiteral("М\tир"), QStringLiteral("Правда")}, 1, {}},
};

INSTANTIATE_TEST_SUITE_P(Examples, TitleNameSet, ::testing::ValuesIn(SetRows),
                         [](const auto &Info) { return std::string(Info.param.name); });

} // namespace
