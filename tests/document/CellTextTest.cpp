// What a cell may hold, and ranges of cells as text: the examples of
// document/CellText.h and document/RangeText.h, and the paste's reader of
// ranges against the straightforward one on random texts.

#include "document/CellText.h"
#include "document/RangeText.h"
#include "tests/support/ProblemMaker.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>

// Failures show texts by their code units, long ones by their length.
void PrintTo(const QString &Text, std::ostream *Out) {
  // Some examples hold millions of characters, so a long text is shown by its size and first 20
  // units.
  if (Text.size() > 60) {
    *Out << "<" << Text.size() << " units from \"" << Text.left(20).toStdString() << "\">";
    return;
  }
  *Out << '"';
  // Going by code unit makes a lone half of a surrogate pair visible, which a conversion to UTF-8
  // would lose. The stream is set back to decimal after each code, since std::hex would otherwise
  // stay on for later numbers.
  for (const QChar Ch : Text) {
    if (Ch.unicode() >= 0x20 && Ch.unicode() < 0x7f)
      *Out << static_cast<char>(Ch.unicode());
    else
      *Out << "\\u" << std::hex << static_cast<unsigned>(Ch.unicode()) << std::dec;
  }
  *Out << '"';
}

// Like the overload for QString, this stands outside the unnamed namespace, so that GoogleTest can
// find it through the global type of its argument.
void PrintTo(const TCellText &Taken, std::ostream *Out) {
  PrintTo(Taken.Text, Out);
  *Out << (Taken.Blanked ? " blanked" : "") << (Taken.Dropped ? " dropped" : "") << (Taken.Cut ? " cut" : "");
}

void PrintTo(const TRangeRead &Read, std::ostream *Out) {
  *Out << "{";
  for (const auto &Row : Read.Cells) {
    *Out << "{";
    for (const QString &Cell : Row) {
      PrintTo(Cell, Out);
      *Out << ",";
    }
    *Out << "}";
  }
  *Out << "} dropped " << Read.Dropped << " cut " << Read.Cut << " cleaned " << Read.Cleaned;
}

namespace {

// The piece is UTF-8, while cells are measured in UTF-16 units: a four-byte character counts as
// two, so 128 of them fill a cell of 256.
QString repeated(const char *Piece, int Times) {
  QString Text;
  for (int i = 0; i < Times; ++i)
    Text += QString::fromUtf8(Piece);
  return Text;
}

// How a row reads its text.
enum class Rule { CellTextOf, PastedCellText };

struct CellExample {
  const char *name;
  Rule rule;
  QString text;
  TCellText taken;
  // Judges the text as given, before anything is taken from it. "25\n" is therefore not valid
  // although its paste is kept without a remark.
  bool valid; // IsCellText(text)
};

void PrintTo(const CellExample &Row, std::ostream *Out) { *Out << Row.name; }

class CellRule : public ::testing::TestWithParam<CellExample> {};

TEST_P(CellRule, TakesATextAsTheHeaderShows) {
  const CellExample &Row = GetParam();
  const TCellText Taken = Row.rule == Rule::CellTextOf ? CellTextOf(Row.text) : PastedCellText(Row.text);
  EXPECT_EQ(Taken, Row.taken);
  EXPECT_EQ(IsCellText(Row.text), Row.valid);
  // What a cell takes is a cell text, and taken again it stays the same.
  EXPECT_TRUE(IsCellText(Taken.Text));
  // The second taking must also raise no flag: a text already taken has nothing left to blank,
  // drop or cut.
  EXPECT_EQ(CellTextOf(Taken.Text), TCellText{Taken.Text});
  // The builder, fed one character at a time, takes the same.
  if (Row.rule == Rule::CellTextOf) {
    // Feeding stops at the first refusal, as a caller with a very long text would do, and Finish
    // must still report the same flags as the whole text. Pasted rows are left out because
    // PastedCellText also removes a final line break.
    TCellTextBuilder Builder;
    for (const QChar Ch : Row.text)
      if (!Builder.Add(Ch))
        break;
    EXPECT_EQ(Builder.Finish(), Taken);
  }
}

// These four build expected results in the order text, blanked, dropped, cut. Only blanked can be
// joined with another flag, for a text that holds both a tab and a control character.
TCellText kept(const QString &Text) { return {Text}; }
TCellText blanked(const QString &Text, bool Dropped = false) { return {Text, true, Dropped, false}; }
TCellText dropped(const QString &Text) { return {Text, false, true, false}; }
TCellText cut(const QString &Text) { return {Text, false, false, true}; }

// "\r\n" makes one blank, but "\n\r" makes two. A pair that would begin at unit 256 is left out
// whole, so that cell ends at 255. Once a cell is full, a further control counts as dropped, while
// a further blank counts as cut and not as blanked. A paste loses one final line break silently; a
// second one becomes a blank.
const CellExample CellExamples[] = {
    {"Number", Rule::CellTextOf, QStringLiteral("0,5"), kept(QStringLiteral("0,5")), true},
    {"CyrillicQuotesAndAnAstralCharacter", Rule::CellTextOf, QString::fromUtf8("Известия «и» \xF0\x9F\x93\xB0"),
     kept(QString::fromUtf8("Известия «и» \xF0\x9F\x93\xB0")), true},
    {"Empty", Rule::CellTextOf, QString(), kept(QString()), true},
    {"BlanksStay", Rule::CellTextOf, QStringLiteral("  1 "), kept(QStringLiteral("  1 ")), true},
    {"Tab", Rule::CellTextOf, QStringLiteral("1\t2"), blanked(QStringLiteral("1 2")), false},
    {"Nel", Rule::CellTextOf, QStringLiteral("a\u0085b"), blanked(QStringLiteral("a b")), false},
    {"LineSeparator", Rule::CellTextOf, QStringLiteral("a\u2028b"), blanked(QStringLiteral("a b")), false},
    {"ControlAndTab", Rule::CellTextOf, QStringLiteral("1\u00012\t3"), blanked(QStringLiteral("12 3"), true), false},
    {"CrLfIsOneBlank", Rule::CellTextOf, QStringLiteral("a\r\nb\u2028c"), blanked(QStringLiteral("a b c")), false},
    {"LoneCrAndLf", Rule::CellTextOf, QStringLiteral("a\rb\nc\n\rd"), blanked(QStringLiteral("a b c  d")), false},
    {"DelAndC1Controls", Rule::CellTextOf, QStringLiteral("1\u007f2\u00803\u009f"), dropped(QStringLiteral("123")),
     false},
    {"LoneHighHalf", Rule::CellTextOf, QString(QChar(0xD83D)) + QStringLiteral("x"), dropped(QStringLiteral("x")),
     false},
    {"LoneLowHalf", Rule::CellTextOf, QStringLiteral("x") + QChar(0xDCF0), dropped(QStringLiteral("x")), false},
    {"HighHalfAtTheEnd", Rule::CellTextOf, QStringLiteral("x") + QChar(0xD83D), dropped(QStringLiteral("x")), false},
    {"AtTheLimit", Rule::CellTextOf, QString(256, QLatin1Char('9')), kept(QString(256, QLatin1Char('9'))), true},
    {"OneOverTheLimit", Rule::CellTextOf, QString(257, QLatin1Char('9')), cut(QString(256, QLatin1Char('9'))), false},
    {"FiveMillionCharacters", Rule::CellTextOf, QString(5000000, QLatin1Char('9')), cut(QString(256, QLatin1Char('9'))),
     false},
    {"PairAtTheLimitIsNotSplit", Rule::CellTextOf, QString(255, QLatin1Char('x')) + repeated("\xF0\x9F\x93\xB0", 1),
     cut(QString(255, QLatin1Char('x'))), false},
    {"PairsToTheLimit", Rule::CellTextOf, repeated("\xF0\x9F\x93\xB0", 128), kept(repeated("\xF0\x9F\x93\xB0", 128)),
     true},
    // Controls beyond the limit change nothing: the cell is full.
    {"ControlsAfterAFullCell", Rule::CellTextOf, QString(256, QLatin1Char('9')) + QStringLiteral("\u0001\u0002"),
     dropped(QString(256, QLatin1Char('9'))), false},
    {"BlankAfterAFullCell", Rule::CellTextOf, QString(256, QLatin1Char('9')) + QStringLiteral("\n"),
     cut(QString(256, QLatin1Char('9'))), false},
    {"PastedCrLf", Rule::PastedCellText, QStringLiteral("25\r\n"), kept(QStringLiteral("25")), false},
    {"PastedLf", Rule::PastedCellText, QStringLiteral("25\n"), kept(QStringLiteral("25")), false},
    {"PastedCr", Rule::PastedCellText, QStringLiteral("25\r"), kept(QStringLiteral("25")), false},
    {"PastedTwoLineBreaks", Rule::PastedCellText, QStringLiteral("25\n\n"), blanked(QStringLiteral("25 ")), false},
    {"PastedOnlyALineBreak", Rule::PastedCellText, QStringLiteral("\n"), kept(QString()), false},
    {"PastedTwoLines", Rule::PastedCellText, QStringLiteral("1\n2\n"), blanked(QStringLiteral("1 2")), false},
};

INSTANTIATE_TEST_SUITE_P(Examples, CellRule, ::testing::ValuesIn(CellExamples),
                         [](const auto &Info) { return std::string(Info.param.name); });

// A paste into a cell that keeps some of its text has less room.
TEST(CellRoom, APasteGetsWhatTheCellHasLeft) {
  // The second argument is the room left. It can only lower the limit: room for 1000 still takes
  // 256, and no room gives an empty text marked as cut.
  EXPECT_EQ(CellTextOf(QStringLiteral("12345"), 3), cut(QStringLiteral("123")));
  EXPECT_EQ(CellTextOf(QStringLiteral("12345"), 0), cut(QString()));
  EXPECT_EQ(CellTextOf(QStringLiteral("123"), 3), kept(QStringLiteral("123")));
  EXPECT_EQ(CellTextOf(QString(300, QLatin1Char('1')), 1000), cut(QString(256, QLatin1Char('1'))));
}

TEST(CellNote, SaysWhatWentAndNothingWhenNothingDid) {
  EXPECT_EQ(CellTextNote(kept(QStringLiteral("25")), 3).toStdString(), "");
  // The second argument is the length before taking, and it is shown only when the text was cut.
  // The blanks and controls of the next note are reported without any count.
  EXPECT_EQ(CellTextNote(cut(QString(256, QLatin1Char('9'))), 5000000).toStdString(),
            "Вставлено с изменениями: в ячейку вошло знаков: 256 из 5000000 (она вмещает не больше 256)");
  EXPECT_EQ(CellTextNote(blanked(QStringLiteral("12 3"), true), 6).toStdString(),
            "Вставлено с изменениями: табуляции и переводы строк стали пробелами; управляющие знаки убраны");
}

// The expected reading lists the cells, then how many were dropped for lack of room, cut to the
// cell's limit, and cleaned of characters.
struct RangeExample {
  const char *name;
  QString text;
  int rows, cols;
  TRangeRead read;
};

void PrintTo(const RangeExample &Row, std::ostream *Out) { *Out << Row.name; }

class RangeReading : public ::testing::TestWithParam<RangeExample> {};

TEST_P(RangeReading, ReadsWhatLandsAsTheHeaderShows) {
  const RangeExample &Row = GetParam();
  EXPECT_EQ(ReadRangeText(Row.text, Row.rows, Row.cols), Row.read);
  // The straightforward reader is held to the same examples, so the random test below compares
  // against something checked by hand.
  EXPECT_EQ(ReadRangeTextStraightforward(Row.text, Row.rows, Row.cols), Row.read);
}

// In the first row "3" lies beyond two columns and "5" beyond two rows, which makes two dropped
// cells. A final line break ends a row and does not open another. With no columns the rows still
// appear, empty, and all three cells count as dropped. Carriage returns vanish without counting as
// cleaned, unlike other controls.
const RangeExample RangeExamples[] = {
    {"RowsAndColumnsBeyondAreCounted", QStringLiteral("1\t2\t3\n4\n5\n"), 2, 2, {{{"1", "2"}, {"4"}}, 2, 0, 0}},
    {"ControlsGo", QStringLiteral("a\u0001\tb\r\n"), 4, 99, {{{"a", "b"}}, 0, 0, 1}},
    {"LongCellsAreCut",
     QString(300, QLatin1Char('9')) + QStringLiteral("\t1"),
     4,
     99,
     {{{QString(256, QLatin1Char('9')), "1"}}, 0, 1, 0}},
    {"TabAndLineBreak", QStringLiteral("\t\n"), 4, 99, {{{"", ""}}, 0, 0, 0}},
    {"OnlyALineBreak", QStringLiteral("\n"), 4, 99, {{{""}}, 0, 0, 0}},
    {"Empty", QString(), 4, 99, {}},
    {"OnlyCarriageReturns", QStringLiteral("\r\r"), 4, 99, {}},
    {"CarriageReturnsAnywhere", QStringLiteral("1\r\t\r2\r\n\r3\r\n\r"), 4, 99, {{{"1", "2"}, {"3"}}, 0, 0, 0}},
    {"EmptyLinesAreRows", QStringLiteral("a\n\nb"), 4, 99, {{{"a"}, {""}, {"b"}}, 0, 0, 0}},
    {"NoRowLands", QStringLiteral("1\t2\n3\n"), 0, 5, {{}, 3, 0, 0}},
    {"NoColumnLands", QStringLiteral("1\t2\n3\n"), 4, 0, {{{}, {}}, 3, 0, 0}},
    {"NelInACellIsABlank", QStringLiteral("a\u0085b\tc"), 1, 5, {{{"a b", "c"}}, 0, 0, 1}},
};

INSTANTIATE_TEST_SUITE_P(Examples, RangeReading, ::testing::ValuesIn(RangeExamples),
                         [](const auto &Info) { return std::string(Info.param.name); });

struct RangeOrCell {
  const char *name;
  QString text;
  bool range;
};

void PrintTo(const RangeOrCell &Row, std::ostream *Out) { *Out << Row.name; }

class RangeOrCellText : public ::testing::TestWithParam<RangeOrCell> {};

// This decides between a paste over several cells and a paste into one, so a single value copied
// with its line end must not count as a range.
TEST_P(RangeOrCellText, IsARangeWhenATabOrALineBreakIsLeft) {
  EXPECT_EQ(IsRangeText(GetParam().text), GetParam().range);
}

// Carriage returns are passed over and one final line break is forgiven, so "a\n\r" is a cell, but
// "a\n\n" is a range. A tab makes a range even at the very end.
const RangeOrCell RangesOrCells[] = {
    {"Tab", QStringLiteral("1\t2"), true},
    {"TwoLines", QStringLiteral("1\n2"), true},
    {"FinalCrLf", QStringLiteral("25\r\n"), false},
    {"OnlyALineBreak", QStringLiteral("\n"), false},
    {"TwoFinalBreaks", QStringLiteral("a\n\n"), true},
    {"BreakThenCr", QStringLiteral("a\n\r"), false},
    {"PlainText", QStringLiteral("25"), false},
    {"TabAtTheEnd", QStringLiteral("25\t"), true},
};

INSTANTIATE_TEST_SUITE_P(Examples, RangeOrCellText, ::testing::ValuesIn(RangesOrCells),
                         [](const auto &Info) { return std::string(Info.param.name); });

// A random text of the characters that matter to a range: separators,
// "\r", controls, halves of pairs, and runs long enough to be cut.
QString randomRangeText(std::mt19937_64 &Random) {
  // The two surrogate halves form a valid character when they happen to be drawn in order, and are
  // lone halves otherwise.
  static const char16_t Pieces[] = {u'1', u'x', u'\t', u'\n', u'\r', 0x01, 0x85, 0x2028, 0xD83D, 0xDCF0, u' '};
  // Run gives a one in ten chance of a repeat. Blanks and separators are not repeated, so the long
  // runs go into single cells and can pass the limit of 256, instead of making hundreds of empty
  // rows.
  std::uniform_int_distribution<int> Length(0, 60), Piece(0, static_cast<int>(std::size(Pieces)) - 1), Run(0, 9);
  QString Text;
  const int N = Length(Random);
  for (int i = 0; i < N; ++i) {
    const QChar Ch(Pieces[Piece(Random)]);
    // Now and then a run past the cell's limit.
    Text += Run(Random) == 0 && !Ch.isSpace() ? QString(std::uniform_int_distribution<int>(1, 300)(Random), Ch)
                                              : QString(Ch);
  }
  return Text;
}

TEST(RangeReadingRandom, GivesWhatTheStraightforwardReadingGives) {
  // The seed is printed with a failure, together with the case number. Replaying it needs the
  // order of draws kept: text, then rows, then columns.
  const uint64_t Seed = TestSeed();
  std::mt19937_64 Random(Seed);
  // Sizes start at 0, so ranges where no row or no column can land are drawn as well.
  std::uniform_int_distribution<int> Size(0, 6);
  for (int i = 0; i < 20000; ++i) {
    const QString Text = randomRangeText(Random);
    const int Rows = Size(Random), Cols = Size(Random);
    const TRangeRead Fast = ReadRangeText(Text, Rows, Cols);
    ASSERT_EQ(Fast, ReadRangeTextStraightforward(Text, Rows, Cols))
        << "seed " << Seed << ", case " << i << ", rows " << Rows << ", cols " << Cols << ", text "
        << ::testing::PrintToString(Text);
    // The two readers could agree on a wrong cell, so each cell that lands is also checked against
    // the rule itself.
    for (const auto &Row : Fast.Cells)
      for (const QString &Cell : Row)
        ASSERT_TRUE(IsCellText(Cell)) << "seed " << Seed << ", case " << i;
  }
}

} // namespace
