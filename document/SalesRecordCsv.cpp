#include "document/Translations.h"
#include "document/SalesRecordCsv.h"

#include "core/Texts.h"

#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <limits>
#include <utility>
#include <variant>

namespace {

constexpr std::size_t Titles = TitleCount;

// Thrown inside the reader only: the phrase, and where.
struct Fault {
  QString Text;
  int Line = 0, Column = 0;
};

// More header fields than a spreadsheet has columns are refused: a line of
// nothing but separators would otherwise make a field of each.
constexpr qsizetype MaxColumns = 16384;

// Long texts quoted in a message are cut.
QString quoted(QStringView Text) {
  constexpr qsizetype Most = 40;
  if (Text.size() <= Most)
    return LayerText("SalesRecordCsv", "«%1»").arg(Text);
  return LayerText("SalesRecordCsv", "«%1…»").arg(Text.left(Most));
}

QString at(int Line, int Column) { return LayerText("SalesRecordCsv", "строка %1, столбец %2").arg(Line).arg(Column); }

// ------------------------------------------------------------------ fields

// A field of a record: its text is Text[Begin, Begin + Length), or the
// scratch text's when it held doubled quotes.
struct TField {
  qsizetype Begin = 0, Length = 0;
  bool InScratch = false;
};

class TTokenizer {
public:
  TTokenizer(QStringView AText, QChar ASeparator) : Text(AText), Separator(ASeparator) {}

  // Reads the next record into Fields, at most Most of them; of those
  // beyond, the first that is not empty (after trimming) goes to Extra
  // (its column from 0, or -1). False at the end of the text.
  bool Next(std::vector<TField> &Fields, qsizetype Most, qsizetype &Extra) {
    Fields.clear();
    Scratch.clear();
    Extra = -1;
    if (Pos >= Text.size())
      return false;
    StartLine = Line;
    for (qsizetype Column = 0;; ++Column) {
      const TField F = ReadField(static_cast<int>(std::min<qsizetype>(Column, std::numeric_limits<int>::max())));
      if (Column < Most)
        Fields.push_back(F);
      else if (Extra < 0 && !View(F).trimmed().isEmpty())
        Extra = Column;
      if (Pos >= Text.size())
        return true;
      const QChar C = Text[Pos++];
      if (C == Separator)
        continue;
      if (C == u'\r' && Pos < Text.size() && Text[Pos] == u'\n')
        ++Pos;
      ++Line;
      return true;
    }
  }

  QStringView View(const TField &F) const {
    return F.InScratch ? QStringView(Scratch).mid(F.Begin, F.Length) : Text.mid(F.Begin, F.Length);
  }
  // The line the last record read began on, from 1.
  int RecordLine() const { return StartLine; }

private:
  bool AtFieldEnd() const {
    if (Pos >= Text.size())
      return true;
    const QChar C = Text[Pos];
    return C == Separator || C == u'\r' || C == u'\n';
  }

  TField ReadField(int Column) {
    if (Pos < Text.size() && Text[Pos] == u'"')
      return ReadQuoted(Column);
    const qsizetype Begin = Pos;
    while (!AtFieldEnd())
      ++Pos;
    return {Begin, Pos - Begin, false};
  }

  // From the opening quote to the lone closing one; a doubled quote inside
  // stands for one, and then the text goes to the scratch.
  TField ReadQuoted(int Column) {
    const int QuoteLine = Line;
    ++Pos;
    const qsizetype Begin = Pos;
    qsizetype ScratchBegin = -1;
    for (;;) {
      const qsizetype Quote = Text.indexOf(u'"', Pos);
      if (Quote < 0)
        throw Fault{LayerText("SalesRecordCsv", "%1: кавычка, которой начинается поле, не закрыта")
                        .arg(at(QuoteLine, Column + 1)),
                    QuoteLine, Column + 1};
      for (qsizetype i = Pos; i < Quote; ++i)
        if (Text[i] == u'\n' || (Text[i] == u'\r' && (i + 1 >= Text.size() || Text[i + 1] != u'\n')))
          ++Line;
      if (Quote + 1 < Text.size() && Text[Quote + 1] == u'"') {
        if (ScratchBegin < 0) {
          ScratchBegin = Scratch.size();
          Scratch += Text.mid(Begin, Quote + 1 - Begin);
        } else {
          Scratch += Text.mid(Pos, Quote + 1 - Pos);
        }
        Pos = Quote + 2;
        continue;
      }
      TField F = ScratchBegin < 0 ? TField{Begin, Quote - Begin, false} : TField{};
      if (ScratchBegin >= 0) {
        Scratch += Text.mid(Pos, Quote - Pos);
        F = {ScratchBegin, Scratch.size() - ScratchBegin, true};
      }
      Pos = Quote + 1;
      if (!AtFieldEnd())
        throw Fault{LayerText("SalesRecordCsv",
                              "%1: после закрывающей кавычки поля идёт %2, а не разделитель; кавычка внутри "
                              "поля пишется двумя кавычками")
                        .arg(at(Line, Column + 1), quoted(Text.mid(Pos, 1))),
                    Line, Column + 1};
      return F;
    }
  }

  QStringView Text;
  QChar Separator;
  qsizetype Pos = 0;
  int Line = 1, StartLine = 1;
  QString Scratch;
};

// ------------------------------------------------------------------ header

enum class TKind { Ignored, Day, Delivered, Sold, Unknown };

struct TColumn {
  TKind Kind = TKind::Ignored;
  int Title = -1;
  QString Name; // as the header writes it, trimmed
};

QString folded(QStringView Text) { return Text.toString().simplified().toCaseFolded(); }

class THeaderNames {
public:
  explicit THeaderNames(const TTitleNames &Names) : Given(Names) {
    for (std::size_t t = 0; t < Titles; ++t) {
      Folded[t] = folded(Names[t]);
      // Both languages' words, whichever the window speaks.
      Numbered[t][0] = QStringLiteral("газета %1").arg(t + 1);
      Numbered[t][1] = QStringLiteral("title %1").arg(t + 1);
    }
  }

  TColumn Classify(QStringView Raw) const {
    TColumn C;
    C.Name = Raw.trimmed().toString();
    const QString Name = folded(Raw);
    if (Name.isEmpty())
      return C;
    for (const char16_t *Day : {u"день", u"дата", u"day", u"date"})
      if (Name == QStringView(Day)) {
        C.Kind = TKind::Day;
        return C;
      }
    C.Kind = TKind::Unknown;
    qsizetype Split = Name.lastIndexOf(u':');
    if (Split < 0)
      Split = Name.lastIndexOf(u' ');
    if (Split < 0)
      return C;
    const QString Title = Name.left(Split).trimmed(), What = Name.mid(Split + 1).trimmed();
    TKind Kind = TKind::Unknown;
    for (const char16_t *Word : {u"завезено", u"получено", u"delivered"})
      if (What == QStringView(Word))
        Kind = TKind::Delivered;
    for (const char16_t *Word : {u"продано", u"sold"})
      if (What == QStringView(Word))
        Kind = TKind::Sold;
    if (Kind == TKind::Unknown || Title.isEmpty())
      return C;
    for (std::size_t t = 0; t < Titles && C.Title < 0; ++t)
      if (Title == Folded[t])
        C.Title = static_cast<int>(t);
    for (std::size_t t = 0; t < Titles && C.Title < 0; ++t)
      if (Title == Numbered[t][0] || Title == Numbered[t][1])
        C.Title = static_cast<int>(t);
    if (C.Title >= 0)
      C.Kind = Kind;
    return C;
  }

  // The names the header may hold, for a message.
  QString Expected() const {
    QStringList Names{LayerText("SalesRecordCsv", "«День»")};
    for (const QString &Title : Given)
      Names << LayerText("SalesRecordCsv", "«%1: завезено»").arg(Title)
            << LayerText("SalesRecordCsv", "«%1: продано»").arg(Title);
    return LayerText("SalesRecordCsv", "ожидаются %1 (или «Газета 1: завезено» и так далее)")
        .arg(Names.join(QStringLiteral(", ")));
  }

  const TTitleNames &Given;

private:
  QString Folded[TitleCount];
  QString Numbered[TitleCount][2];
};

bool allEmpty(const TTokenizer &Tokens, const std::vector<TField> &Fields, qsizetype Extra) {
  if (Extra >= 0)
    return false;
  return std::all_of(Fields.begin(), Fields.end(), [&](const TField &F) { return Tokens.View(F).trimmed().isEmpty(); });
}

// ----------------------------------------------------------------- figures

bool isDigit(QChar C) { return C >= u'0' && C <= u'9'; }
// The blanks that group digits by three: a space, a no-break space, a thin
// space and a narrow no-break space.
bool isGroupBlank(QChar C) { return C == u' ' || C == QChar(0x00A0) || C == QChar(0x2009) || C == QChar(0x202F); }
bool isMark(QChar C) { return C == u'.' || C == u','; }

// The model's words for a day's fault, translated.
QString dayFaultText(TDayFault Fault, const TSalesDay &Day) {
  const QString Pattern = LayerText("DemandHistory", DayFaultPattern(Fault));
  if (Fault == TDayFault::NegativeDelivered)
    return Pattern.arg(Day.Delivered);
  if (Fault == TDayFault::NegativeSold)
    return Pattern.arg(Day.Sold);
  return Pattern.arg(Day.Sold).arg(Day.Delivered);
}

enum class TFigureFault { None, NotANumber, Fraction, TooLarge, Ambiguous };

// A figure's text as read: the fault, and for a message the digits read
// as a whole number and as a fraction (of an ambiguous text), or the first
// character that has no place in a number.
struct TFigure {
  TFigureFault Fault = TFigureFault::None;
  int32_t Value = 0;
  QString Whole, Decimal;
  QChar Stray;
};

// A whole number of copies, or what is wrong with the text.
TFigure readFigure(QStringView Raw) {
  const QStringView T = Raw.trimmed();
  TFigure Result;
  const auto fail = [&](TFigureFault Fault) {
    Result.Fault = Fault;
    if (Fault == TFigureFault::NotANumber)
      for (const QChar C : T)
        if (!isDigit(C) && !isGroupBlank(C) && !isMark(C) && C != u'-' && C != u'+') {
          Result.Stray = C;
          break;
        }
    return Result;
  };
  qsizetype i = 0;
  const bool Negative = i < T.size() && T[i] == u'-';
  if (i < T.size() && (T[i] == u'-' || T[i] == u'+'))
    ++i;
  int64_t Value = 0;
  bool Large = false;
  QString Digits;
  auto digit = [&](QChar C) {
    Digits += C;
    Value = Value * 10 + (C.unicode() - u'0');
    if (Value > 2147483648LL) {
      Large = true;
      Value = 2147483648LL;
    }
  };
  qsizetype Lead = 0;
  while (i < T.size() && isDigit(T[i])) {
    digit(T[i++]);
    ++Lead;
  }
  if (Lead == 0)
    return fail(TFigureFault::NotANumber);
  // Groups of three after one kind of mark (blanks, or points, or commas),
  // when the first group holds at most three.
  enum { NoGroups, Blanks, Point, Comma } Groups = NoGroups;
  int GroupCount = 0;
  QString LastGroup;
  while (Lead <= 3 && i + 3 < T.size() && (isGroupBlank(T[i]) || isMark(T[i])) && isDigit(T[i + 1]) &&
         isDigit(T[i + 2]) && isDigit(T[i + 3]) && (i + 4 >= T.size() || !isDigit(T[i + 4]))) {
    const auto Kind = isGroupBlank(T[i]) ? Blanks : T[i] == u'.' ? Point : Comma;
    if (Groups != NoGroups && Kind != Groups)
      break;
    Groups = Kind;
    ++GroupCount;
    LastGroup = T.mid(i + 1, 3).toString();
    for (qsizetype k = 1; k <= 3; ++k)
      digit(T[i + k]);
    i += 4;
  }
  // The decimal part, after the mark that does not group.
  bool Fraction = false, HasDecimals = false;
  if (i < T.size() && isMark(T[i]) && !(Groups == Point && T[i] == u'.') && !(Groups == Comma && T[i] == u',')) {
    ++i;
    const qsizetype First = i;
    while (i < T.size() && isDigit(T[i]))
      Fraction = T[i++] != u'0' || Fraction;
    if (i == First)
      return fail(TFigureFault::NotANumber);
    HasDecimals = true;
  }
  if (i != T.size())
    return fail(TFigureFault::NotANumber);
  // One group after a point or a comma, nothing after it: the mark may
  // group or part the decimals, and the two readings differ.
  if ((Groups == Point || Groups == Comma) && GroupCount == 1 && !HasDecimals && Value != 0) {
    QString Decimals = LastGroup;
    while (Decimals.endsWith(u'0'))
      Decimals.chop(1);
    const QString Sign = Negative ? QStringLiteral("-") : QString();
    while (Digits.size() > 4 && Digits.startsWith(u'0'))
      Digits.remove(0, 1);
    Result.Whole = Sign + Digits;
    Result.Decimal = Sign + Digits.left(Digits.size() - 3) +
                     (Decimals.isEmpty() ? QString() : QString(Groups == Point ? u'.' : u',') + Decimals);
    return fail(TFigureFault::Ambiguous);
  }
  if (Fraction)
    return fail(TFigureFault::Fraction);
  if (Negative)
    Value = -Value;
  if (Large || Value > std::numeric_limits<int32_t>::max())
    return fail(TFigureFault::TooLarge);
  Result.Value = static_cast<int32_t>(Value);
  return Result;
}

// What is wrong with a figure's text, the phrase after its column.
QString figureFaultText(const TFigure &Figure, QStringView Raw) {
  const QString Text = quoted(Raw.trimmed());
  switch (Figure.Fault) {
  case TFigureFault::Fraction:
    return LayerText("SalesRecordCsv", "%1 — дробное число, а экземпляры считаются целыми").arg(Text);
  case TFigureFault::TooLarge:
    return LayerText("SalesRecordCsv", "%1 — слишком большое число (больше 2147483647)").arg(Text);
  case TFigureFault::Ambiguous:
    return LayerText("SalesRecordCsv", "%1 — то ли %2 (знак между разрядами), то ли %3 (знак перед дробной частью); "
                                       "запишите число без этого знака или с пробелом между разрядами")
        .arg(Text, Figure.Whole, Figure.Decimal);
  case TFigureFault::NotANumber:
  case TFigureFault::None: break;
  }
  if (!Figure.Stray.isNull())
    return LayerText("SalesRecordCsv", "%1 — не число экземпляров (в нём знак U+%2)")
        .arg(Text)
        .arg(QStringLiteral("%1").arg(Figure.Stray.unicode(), 4, 16, QLatin1Char('0')).toUpper());
  return LayerText("SalesRecordCsv", "%1 — не число экземпляров").arg(Text);
}

// -------------------------------------------------------------- the reader

// The header row under one separator: the columns, and where the first
// line that is not empty is.
struct THeader {
  std::vector<TColumn> Columns;
  int Line = 0;
  qsizetype Unknown = -1; // the first column of no known name, or -1
  bool TooWide = false;
  bool Numbers = false; // every name reads as a number
};

THeader readHeader(QStringView Text, QChar Separator, const THeaderNames &Names) {
  TTokenizer Tokens(Text, Separator);
  std::vector<TField> Fields;
  qsizetype Extra = -1;
  THeader H;
  while (Tokens.Next(Fields, MaxColumns, Extra)) {
    if (allEmpty(Tokens, Fields, Extra))
      continue;
    H.Line = Tokens.RecordLine();
    H.TooWide = Extra >= 0;
    H.Numbers = true;
    for (const TField &F : Fields) {
      TColumn C = Names.Classify(Tokens.View(F));
      if (C.Kind == TKind::Unknown && H.Unknown < 0)
        H.Unknown = static_cast<qsizetype>(H.Columns.size());
      H.Numbers = H.Numbers && (C.Kind == TKind::Ignored || readFigure(Tokens.View(F)).Fault == TFigureFault::None);
      H.Columns.push_back(std::move(C));
    }
    return H;
  }
  return H;
}

// The header row and the separator it is read under: the first under which
// every name is known; if none, the one that splits the header row into
// the most fields, to say what is wrong with it. A separator under which
// the header row cannot even be split (a quote closed before a character
// that is no separator under it) is passed over; if none splits it, the
// first one's fault is the answer.
std::pair<QChar, THeader> readHeaderRow(QStringView Text, const THeaderNames &Names) {
  const QChar Candidates[] = {u'\t', u';', u','};
  QChar Separator;
  THeader Header;
  std::optional<Fault> FirstFault;
  for (const QChar C : Candidates) {
    THeader H;
    try {
      H = readHeader(Text, C, Names);
    } catch (const Fault &F) {
      if (!FirstFault)
        FirstFault = F;
      continue;
    }
    if (H.Line == 0)
      throw Fault{LayerText("SalesRecordCsv", "запись пуста: в ней нет ни строки"), 0, 0};
    if (H.Unknown < 0 && !H.TooWide) {
      Separator = C;
      Header = std::move(H);
      break;
    }
    if (Separator.isNull() || H.Columns.size() > Header.Columns.size()) {
      Header = std::move(H);
      Header.Unknown = Header.Unknown < 0 ? 0 : Header.Unknown;
      Separator = C;
    }
  }
  if (Separator.isNull())
    throw *FirstFault;
  return {Separator, std::move(Header)};
}

// Refuses a header row too wide, or with a column it does not know.
void refuseHeaderFaults(const THeader &Header, const THeaderNames &Names) {
  const int HeaderLine = Header.Line;
  if (Header.TooWide)
    throw Fault{
        LayerText("SalesRecordCsv", "строка %1: в заголовке больше %2 столбцов").arg(HeaderLine).arg(MaxColumns),
        HeaderLine, 0};
  if (Header.Unknown >= 0) {
    const auto Column = static_cast<int>(Header.Unknown) + 1;
    if (Header.Numbers)
      throw Fault{LayerText("SalesRecordCsv", "строка %1 — не заголовок: в ней числа, а не названия столбцов; %2")
                      .arg(HeaderLine)
                      .arg(Names.Expected()),
                  HeaderLine, 1};
    if (Header.Columns.size() == 1)
      throw Fault{LayerText("SalesRecordCsv",
                            "%1: неизвестный столбец %2 (поля разделяются табуляцией, точкой с запятой или "
                            "запятой); %3")
                      .arg(at(HeaderLine, 1), quoted(Header.Columns[0].Name), Names.Expected()),
                  HeaderLine, 1};
    throw Fault{LayerText("SalesRecordCsv", "%1: неизвестный столбец %2; %3")
                    .arg(at(HeaderLine, Column), quoted(Header.Columns[static_cast<std::size_t>(Header.Unknown)].Name),
                         Names.Expected()),
                HeaderLine, Column};
  }
}

// Where each column is: the day's, and each title's two.
struct TRecordColumns {
  int DayColumn = -1;
  int Delivered[TitleCount] = {-1, -1, -1}, Sold[TitleCount] = {-1, -1, -1};
};

// Each column once; a title's two together; some title's at all. Sets
// Record's HasColumns and HasDayColumn.
TRecordColumns recordColumns(const THeader &Header, const THeaderNames &Names, const TTitleNames &TitleNames,
                             TSalesRecord &Record) {
  const int HeaderLine = Header.Line;
  TRecordColumns Where;
  int &DayColumn = Where.DayColumn;
  int *Delivered = Where.Delivered, *Sold = Where.Sold;
  for (std::size_t k = 0; k < Header.Columns.size(); ++k) {
    const TColumn &C = Header.Columns[k];
    int *Slot = C.Kind == TKind::Day         ? &DayColumn
                : C.Kind == TKind::Delivered ? &Delivered[C.Title]
                : C.Kind == TKind::Sold      ? &Sold[C.Title]
                                             : nullptr;
    if (Slot == nullptr)
      continue;
    const int Column = static_cast<int>(k) + 1;
    if (*Slot >= 0)
      throw Fault{LayerText("SalesRecordCsv", "%1: столбец %2 уже есть (столбец %3 %4)")
                      .arg(at(HeaderLine, Column), quoted(C.Name))
                      .arg(*Slot + 1)
                      .arg(quoted(Header.Columns[static_cast<std::size_t>(*Slot)].Name)),
                  HeaderLine, Column};
    *Slot = static_cast<int>(k);
  }
  for (std::size_t t = 0; t < Titles; ++t) {
    const QString &Title = TitleNames[t];
    if ((Delivered[t] < 0) != (Sold[t] < 0)) {
      const int Has = std::max(Delivered[t], Sold[t]);
      throw Fault{
          LayerText("SalesRecordCsv", "%1: есть столбец %2, но нет столбца «%3: %4»")
              .arg(at(HeaderLine, Has + 1), quoted(Header.Columns[static_cast<std::size_t>(Has)].Name), Title,
                   Delivered[t] < 0 ? LayerText("SalesRecordCsv", "завезено") : LayerText("SalesRecordCsv", "продано")),
          HeaderLine, Has + 1};
    }
    Record.HasColumns[t] = Delivered[t] >= 0;
  }
  if (std::none_of(Record.HasColumns.begin(), Record.HasColumns.end(), [](bool B) { return B; }))
    throw Fault{LayerText("SalesRecordCsv", "строка %1: нет столбцов ни одной газеты; %2")
                    .arg(HeaderLine)
                    .arg(Names.Expected()),
                HeaderLine, 0};
  Record.HasDayColumn = DayColumn >= 0;

  return Where;
}

// The day rows after the header, into Record; Lines gets each day's line.
void readDays(QStringView Text, QChar Separator, const THeader &Header, const TRecordColumns &Where,
              const TSalesRecordBounds &Bounds, TSalesRecord &Record, std::vector<int> &Lines) {
  const int HeaderLine = Header.Line;
  const int DayColumn = Where.DayColumn;
  const int *Delivered = Where.Delivered, *Sold = Where.Sold;
  const int32_t MaxRows = std::clamp(Bounds.MaxRows, 0, SalesRecordCsv::MaxRows);
  TTokenizer Tokens(Text, Separator);
  std::vector<TField> Fields;
  qsizetype Extra = -1;
  const auto Width = static_cast<qsizetype>(Header.Columns.size());
  while (Tokens.Next(Fields, Width, Extra))
    if (Tokens.RecordLine() == HeaderLine)
      break;
  while (Tokens.Next(Fields, Width, Extra)) {
    if (allEmpty(Tokens, Fields, Extra))
      continue;
    const int Line = Tokens.RecordLine();
    if (Record.RowCount == MaxRows)
      throw Fault{LayerText("SalesRecordCsv", "строка %1: в записи больше %2 дней").arg(Line).arg(MaxRows), Line, 0};
    if (Extra >= 0)
      throw Fault{LayerText("SalesRecordCsv", "%1: поле за последним столбцом заголовка")
                      .arg(at(Line, static_cast<int>(Extra) + 1)),
                  Line, static_cast<int>(Extra) + 1};
    auto columnAt = [&](int k) {
      return QStringLiteral("%1 (%2)").arg(at(Line, k + 1), quoted(Header.Columns[static_cast<std::size_t>(k)].Name));
    };
    auto field = [&](int k) -> std::optional<QStringView> {
      if (k >= static_cast<int>(Fields.size()))
        return std::nullopt;
      return Tokens.View(Fields[static_cast<std::size_t>(k)]);
    };
    const int32_t Row = Record.RowCount;
    for (std::size_t t = 0; t < Titles; ++t) {
      if (!Record.HasColumns[t])
        continue;
      const int Columns[2] = {Delivered[t], Sold[t]};
      std::optional<QStringView> Texts[2] = {field(Columns[0]), field(Columns[1])};
      for (int j = 0; j < 2; ++j)
        if (!Texts[j])
          throw Fault{LayerText("SalesRecordCsv", "%1: поля нет (полей в строке %2, столбцов в заголовке %3)")
                          .arg(columnAt(Columns[j]))
                          .arg(Fields.size())
                          .arg(Width),
                      Line, Columns[j] + 1};
      const bool Empty[2] = {Texts[0]->trimmed().isEmpty(), Texts[1]->trimmed().isEmpty()};
      if (Empty[0] && Empty[1])
        continue;
      for (int j = 0; j < 2; ++j)
        if (Empty[j])
          throw Fault{
              LayerText("SalesRecordCsv", "%1: поле пусто, а в %2 — %3; если за день нет записи, оставьте пустыми оба")
                  .arg(columnAt(Columns[j]), quoted(Header.Columns[static_cast<std::size_t>(Columns[1 - j])].Name),
                       quoted(Texts[1 - j]->trimmed())),
              Line, Columns[j] + 1};
      int32_t Figures[2] = {0, 0};
      for (int j = 0; j < 2; ++j) {
        const TFigure F = readFigure(*Texts[j]);
        if (F.Fault != TFigureFault::None)
          throw Fault{QStringLiteral("%1: %2").arg(columnAt(Columns[j]), figureFaultText(F, *Texts[j])), Line,
                      Columns[j] + 1};
        Figures[j] = F.Value;
      }
      const TSalesDay Day{Figures[0], Figures[1]};
      if (const TDayFault F = CheckSalesDay(Day); F != TDayFault::None) {
        const int k = F == TDayFault::NegativeDelivered ? Columns[0] : Columns[1];
        throw Fault{QStringLiteral("%1: %2").arg(columnAt(k), dayFaultText(F, Day)), Line, k + 1};
      }
      Record.Days[t].push_back(Day);
      Record.Row[t].push_back(Row);
    }
    if (Record.HasDayColumn) {
      if (const auto Day = field(DayColumn))
        Record.DayTexts += *Day;
      Record.DayEnd.push_back(Record.DayTexts.size());
    }
    Lines.push_back(Line);
    ++Record.RowCount;
  }
}

// The days' dates, from the day column's texts.
void readDates(const std::vector<int> &Lines, TSalesRecord &Record) {
  std::vector<QStringView> DayTexts;
  if (Record.HasDayColumn) {
    DayTexts.reserve(Record.DayEnd.size());
    qsizetype Begin = 0;
    for (const qsizetype End : Record.DayEnd) {
      DayTexts.push_back(QStringView(Record.DayTexts).mid(Begin, End - Begin));
      Begin = End;
    }
  }
  Record.Dates = ReadDayDates(DayTexts, Lines, Record.RowCount, Record.HasDayColumn);
}

TSalesRecord read(QStringView Text, const TTitleNames &TitleNames, const TSalesRecordBounds &Bounds) {
  if (Text.startsWith(QChar(0xFEFF)))
    Text = Text.mid(1);
  const THeaderNames Names(TitleNames);
  const auto [Separator, Header] = readHeaderRow(Text, Names);
  refuseHeaderFaults(Header, Names);
  TSalesRecord Record;
  const TRecordColumns Where = recordColumns(Header, Names, TitleNames, Record);
  std::vector<int> Lines;
  readDays(Text, Separator, Header, Where, Bounds, Record, Lines);
  readDates(Lines, Record);
  return Record;
}

// The first line longer than Most characters (lines end in "\n", "\r\n"
// or a lone "\r", as the reader counts them), or 0; Length is its length.
int longLine(QStringView Text, qsizetype Most, qsizetype &Length) {
  int Line = 1;
  qsizetype Begin = 0;
  for (qsizetype i = 0; i <= Text.size(); ++i) {
    const bool End = i == Text.size();
    if (!End && Text[i] != u'\n' && Text[i] != u'\r')
      continue;
    Length = i - Begin;
    if (Length > Most)
      return Line;
    if (End)
      return 0;
    if (Text[i] == u'\r' && i + 1 < Text.size() && Text[i + 1] == u'\n')
      ++i;
    ++Line;
    Begin = i + 1;
  }
  return 0;
}

// ---------------------------------------------------------------- encodings

// Where a byte of a file stands: its line (from 1) and its byte in the
// line (from 1), lines ending as the reader counts them.
struct TBytePlace {
  int Line = 1;
  qsizetype Byte = 1;
};

TBytePlace placeOf(const QByteArray &Data, qsizetype At) {
  TBytePlace P;
  qsizetype Begin = 0;
  for (qsizetype i = 0; i < At; ++i)
    if (Data[i] == '\n' || (Data[i] == '\r' && (i + 1 >= Data.size() || Data[i + 1] != '\n'))) {
      ++P.Line;
      Begin = i + 1;
    }
  P.Byte = At - Begin + 1;
  return P;
}

// How a file's bytes read as UTF-8: the sequences of more than one byte
// that are well formed, the bytes that are not part of one, and the first
// of those.
struct TUtf8Scan {
  qsizetype Sequences = 0, Invalid = 0, FirstInvalid = -1;
};

TUtf8Scan scanUtf8(const QByteArray &Data) {
  TUtf8Scan Scan;
  const auto *B = reinterpret_cast<const unsigned char *>(Data.constData());
  const qsizetype N = Data.size();
  auto in = [&](qsizetype i, unsigned Lo, unsigned Hi) { return i < N && B[i] >= Lo && B[i] <= Hi; };
  for (qsizetype i = 0; i < N;) {
    const unsigned C = B[i];
    qsizetype Length = 0;
    if (C < 0x80)
      Length = 1;
    else if (C >= 0xC2 && C <= 0xDF)
      Length = in(i + 1, 0x80, 0xBF) ? 2 : 0;
    else if (C >= 0xE0 && C <= 0xEF) {
      const unsigned Lo = C == 0xE0 ? 0xA0 : 0x80, Hi = C == 0xED ? 0x9F : 0xBF;
      Length = in(i + 1, Lo, Hi) && in(i + 2, 0x80, 0xBF) ? 3 : 0;
    } else if (C >= 0xF0 && C <= 0xF4) {
      const unsigned Lo = C == 0xF0 ? 0x90 : 0x80, Hi = C == 0xF4 ? 0x8F : 0xBF;
      Length = in(i + 1, Lo, Hi) && in(i + 2, 0x80, 0xBF) && in(i + 3, 0x80, 0xBF) ? 4 : 0;
    }
    if (Length == 0) {
      if (Scan.FirstInvalid < 0)
        Scan.FirstInvalid = i;
      ++Scan.Invalid;
      ++i;
      continue;
    }
    Scan.Sequences += Length > 1 ? 1 : 0;
    i += Length;
  }
  return Scan;
}

QString byteHex(const QByteArray &Data, qsizetype At) {
  return QStringLiteral("%1").arg(static_cast<unsigned char>(Data[At]), 2, 16, QLatin1Char('0')).toUpper();
}

// UTF-16 after its byte order mark, the mark kept as U+FEFF; the fault
// names the line of the first code unit that does not pair, or of the end
// when a byte is left over.
std::variant<QString, TSalesRecordRead> decodeUtf16(const QByteArray &Data, bool Little) {
  QString Text;
  Text.reserve(Data.size() / 2);
  const auto *B = reinterpret_cast<const unsigned char *>(Data.constData());
  const qsizetype Units = Data.size() / 2;
  int Line = 1;
  const auto say = [&](const QString &What) {
    return TSalesRecordRead{
        std::nullopt, QStringLiteral("%1: %2").arg(LayerText("SalesRecordCsv", "строка %1").arg(Line), What), Line, 0};
  };
  for (qsizetype u = 0; u < Units; ++u) {
    const char16_t C = Little ? static_cast<char16_t>(B[2 * u] | B[2 * u + 1] << 8)
                              : static_cast<char16_t>(B[2 * u] << 8 | B[2 * u + 1]);
    const bool High = C >= 0xD800 && C <= 0xDBFF, Low = C >= 0xDC00 && C <= 0xDFFF;
    if (Low || (High && u + 1 >= Units))
      return say(LayerText("SalesRecordCsv", "половина пары UTF-16 без второй половины: файл повреждён"));
    if (High) {
      const qsizetype n = u + 1;
      const char16_t D = Little ? static_cast<char16_t>(B[2 * n] | B[2 * n + 1] << 8)
                                : static_cast<char16_t>(B[2 * n] << 8 | B[2 * n + 1]);
      if (D < 0xDC00 || D > 0xDFFF)
        return say(LayerText("SalesRecordCsv", "половина пары UTF-16 без второй половины: файл повреждён"));
      Text += QChar(C);
      Text += QChar(D);
      ++u;
      continue;
    }
    if (C == u'\n' || (C == u'\r' && !(u + 1 < Units && (Little ? B[2 * u + 2] == '\n' && B[2 * u + 3] == 0
                                                                : B[2 * u + 2] == 0 && B[2 * u + 3] == '\n'))))
      ++Line;
    Text += QChar(C);
  }
  if (Data.size() % 2 != 0)
    return say(LayerText("SalesRecordCsv", "в конце файла лишний байт: в кодировке UTF-16 (по метке в начале файла) "
                                           "байтов чётное число, и файл, должно быть, обрезан"));
  return Text;
}

TSalesRecordRead readOrSay(QStringView Text, const TTitleNames &Names, const TSalesRecordBounds &Bounds) {
  if (Bounds.MaxLineLength > 0) {
    qsizetype Length = 0;
    if (const int Line = longLine(Text, Bounds.MaxLineLength, Length); Line > 0)
      return {std::nullopt,
              LayerText("SalesRecordCsv", "строка %1: в ней %2 знаков, а строка записи — не больше %3")
                  .arg(Line)
                  .arg(Length)
                  .arg(Bounds.MaxLineLength),
              Line, 0};
  }
  try {
    return {read(Text, Names, Bounds), {}, 0, 0};
  } catch (const Fault &F) {
    return {std::nullopt, F.Text, F.Line, F.Column};
  }
}
} // namespace

QString TSalesRecord::DayText(int32_t Row) const {
  if (!HasDayColumn || Row < 0 || static_cast<std::size_t>(Row) >= DayEnd.size())
    return {};
  const qsizetype Begin = Row == 0 ? 0 : DayEnd[static_cast<std::size_t>(Row) - 1];
  return DayTexts.mid(Begin, DayEnd[static_cast<std::size_t>(Row)] - Begin);
}

TDatedRecord DatedRecordOf(const TSalesRecord &Record) {
  TDatedRecord Dated;
  for (std::size_t t = 0; t < Titles; ++t) {
    Dated[t].reserve(Record.Days[t].size());
    for (std::size_t i = 0; i < Record.Days[t].size(); ++i) {
      const auto Row = static_cast<std::size_t>(Record.Row[t][i]);
      const bool Known = Row < Record.Dates.Weekday.size() && Row < Record.Dates.Age.size();
      Dated[t].push_back({Record.Days[t][i], Known ? Record.Dates.Weekday[Row] : -1,
                          Known ? Record.Dates.Age[Row] : Record.RowCount - 1 - Record.Row[t][i]});
    }
  }
  return Dated;
}

TSalesRecordRead ParseSalesRecordText(QStringView Text, const TTitleNames &Names, const TSalesRecordBounds &Bounds) {
  if (Text.size() > SalesRecordCsv::MaxFileSize)
    return {std::nullopt,
            LayerText("SalesRecordCsv", "текст записи больше %1")
                .arg(QString::fromStdString(ByteSizeText(SalesRecordCsv::MaxFileSize))),
            0, 0};
  return readOrSay(Text, Names, Bounds);
}

TSalesRecordRead ParseSalesRecord(const QByteArray &Data, const TTitleNames &Names, const TSalesRecordBounds &Bounds) {
  if (Data.size() > SalesRecordCsv::MaxFileSize)
    return {std::nullopt,
            LayerText("SalesRecordCsv", "файл больше %1, а запись продаж за миллион дней занимает около 30 МБ")
                .arg(QString::fromStdString(ByteSizeText(SalesRecordCsv::MaxFileSize))),
            0, 0};
  // A byte order mark stays in the text, as U+FEFF, for the reader to drop
  // as it drops one that starts a pasted text.
  if (Data.startsWith("\xFF\xFE") || Data.startsWith("\xFE\xFF")) {
    auto Decoded = decodeUtf16(Data, Data.startsWith("\xFF\xFE"));
    if (auto *Fault = std::get_if<TSalesRecordRead>(&Decoded))
      return std::move(*Fault);
    return readOrSay(std::get<QString>(Decoded), Names, Bounds);
  }
  const TUtf8Scan Scan = scanUtf8(Data);
  const bool Marked = Data.startsWith("\xEF\xBB\xBF");
  if (Scan.Invalid > 0 && (Marked || Scan.Sequences > Scan.Invalid)) {
    const TBytePlace At = placeOf(Data, Scan.FirstInvalid);
    return {std::nullopt,
            LayerText("SalesRecordCsv", "строка %1, байт %2: байт %3 не из кодировки UTF-8, хотя %4 (неверных "
                                        "байтов в файле: %5); сохраните файл в UTF-8 заново")
                .arg(At.Line)
                .arg(At.Byte)
                .arg(byteHex(Data, Scan.FirstInvalid), Marked
                                                           ? LayerText("SalesRecordCsv", "файл начинается её меткой")
                                                           : LayerText("SalesRecordCsv", "остальной текст файла в ней"))
                .arg(Scan.Invalid),
            At.Line, 0};
  }
  QString Text;
  if (Scan.Invalid == 0) {
    QStringDecoder Utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    Text = Utf8(Data);
  } else {
    QStringDecoder Cyrillic("windows-1251", QStringDecoder::Flag::Stateless);
    if (!Cyrillic.isValid())
      return {std::nullopt, LayerText("SalesRecordCsv", "текст файла не в кодировке UTF-8"), 0, 0};
    Text = Cyrillic(Data);
    if (Cyrillic.hasError())
      return {std::nullopt, LayerText("SalesRecordCsv", "текст файла ни в кодировке UTF-8, ни в Windows-1251"), 0, 0};
  }
  return readOrSay(Text, Names, Bounds);
}

bool IsSalesRecordHeader(const std::vector<QString> &Cells, const TTitleNames &Names) {
  const THeaderNames Header(Names);
  bool Title = false;
  for (const QString &Cell : Cells) {
    const TColumn C = Header.Classify(Cell);
    if (C.Kind == TKind::Unknown)
      return false;
    Title = Title || C.Kind == TKind::Delivered || C.Kind == TKind::Sold;
  }
  return Title;
}

QString RenamedColumnName(const QString &Name, const TTitleNames &Before, const TTitleNames &After) {
  const TColumn Was = THeaderNames(Before).Classify(Name);
  if (Was.Kind != TKind::Delivered && Was.Kind != TKind::Sold)
    return Name;
  const TColumn Now = THeaderNames(After).Classify(Name);
  if (Now.Kind == Was.Kind && Now.Title == Was.Title)
    return Name;
  const QString Raw = Name.trimmed();
  qsizetype Split = Raw.lastIndexOf(u':');
  if (Split < 0)
    Split = Raw.lastIndexOf(u' ');
  // Classify found the split, so there is one; the blanks before it go
  // with the old name.
  while (Split > 0 && Raw[Split - 1].isSpace())
    --Split;
  return After[static_cast<std::size_t>(Was.Title)] + Raw.mid(Split);
}
