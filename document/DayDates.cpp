#include "document/Translations.h"
#include "document/DayDates.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <utility>

namespace {

// The month of a name, 1..12, or 0.
int monthOfName(const QString &Name, bool Genitive) {
  static const std::array<const char16_t *, 12> Russian = {u"января",   u"февраля", u"марта",  u"апреля",
                                                           u"мая",      u"июня",    u"июля",   u"августа",
                                                           u"сентября", u"октября", u"ноября", u"декабря"};
  static const std::array<const char *, 12> English = {"january",   "february", "march",    "april",
                                                       "may",       "june",     "july",     "august",
                                                       "september", "october",  "november", "december"};
  for (std::size_t m = 0; m < 12; ++m) {
    const int Month = static_cast<int>(m) + 1;
    if (Genitive && Name == QStringView(Russian[m]))
      return Month;
    const QLatin1StringView Full(English[m]);
    if (Name == Full || (Name.size() == 3 && Full.startsWith(Name)) || (Month == 9 && Name == u"sept"))
      return Month;
  }
  return 0;
}

std::optional<QDate> dateOf(int Year, int Month, int Day) {
  if (Year < 1 || Year > 9999)
    return std::nullopt;
  const QDate Date(Year, Month, Day);
  if (!Date.isValid())
    return std::nullopt;
  return Date;
}

int yearOf(const QString &Digits) { return Digits.size() == 2 ? 2000 + Digits.toInt() : Digits.toInt(); }

const QRegularExpression &pattern(int Form) {
  static const std::array<QRegularExpression, 5> Patterns = {
      QRegularExpression(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$")),
      QRegularExpression(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{2}|\\d{4})$")),
      QRegularExpression(QStringLiteral("^(\\d{1,2}) (\\p{L}+)\\.? (\\d{4})(?: г\\.?)?$")),
      QRegularExpression(QStringLiteral("^(\\p{L}+)\\.? (\\d{1,2}),? (\\d{4})$")),
      QRegularExpression(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})$"))};
  return Patterns[static_cast<std::size_t>(Form)];
}

QString folded(QStringView Text) { return Text.toString().simplified().toCaseFolded(); }

// A text of digits and marks alone, split without a regular expression
// (a record of 10^6 days is read in a fraction of a second): up to three
// groups of digits with the same mark between them.
struct TNumericText {
  bool Numeric = false; // only digits and marks, blanks around
  QChar Mark;
  int Count = 0; // groups
  int Value[3] = {0, 0, 0};
  int Digits[3] = {0, 0, 0};
};

TNumericText numericText(QStringView Text) {
  TNumericText N;
  Text = Text.trimmed();
  if (Text.isEmpty())
    return N;
  for (const QChar C : Text)
    if (!(C >= u'0' && C <= u'9') && C != u'-' && C != u'.' && C != u'/')
      return N;
  N.Numeric = true;
  int g = 0;
  for (const QChar C : Text) {
    if (C >= u'0' && C <= u'9') {
      if (N.Digits[g] == 4) {
        N.Count = 0; // too many digits for a date's field
        return N;
      }
      N.Value[g] = N.Value[g] * 10 + (C.unicode() - u'0');
      ++N.Digits[g];
      continue;
    }
    if (N.Digits[g] == 0 || g == 2 || (g == 1 && C != N.Mark)) {
      N.Count = 0;
      return N;
    }
    N.Mark = C;
    ++g;
  }
  N.Count = N.Digits[g] == 0 ? 0 : g + 1;
  return N;
}

std::optional<QDate> dateOf(int Year, int Month, int Day);

std::optional<QDate> numericDate(const TNumericText &N, bool SlashDayFirst) {
  if (N.Count != 3)
    return std::nullopt;
  const auto shortYear = [&] { return N.Digits[2] == 2 ? 2000 + N.Value[2] : N.Value[2]; };
  const bool DayMonth = N.Digits[0] <= 2 && N.Digits[1] <= 2 && (N.Digits[2] == 2 || N.Digits[2] == 4);
  if (N.Mark == u'-' && N.Digits[0] == 4 && N.Digits[1] <= 2 && N.Digits[2] <= 2)
    return dateOf(N.Value[0], N.Value[1], N.Value[2]);
  if (N.Mark == u'.' && DayMonth)
    return dateOf(shortYear(), N.Value[1], N.Value[0]);
  if (N.Mark == u'/' && DayMonth)
    return SlashDayFirst ? dateOf(shortYear(), N.Value[1], N.Value[0]) : dateOf(shortYear(), N.Value[0], N.Value[1]);
  return std::nullopt;
}

// The first number of a slash text, or 0 for another text.
int slashFirst(QStringView Text) {
  const TNumericText N = numericText(Text);
  return N.Count == 3 && N.Mark == u'/' && N.Digits[0] <= 2 ? N.Value[0] : 0;
}

} // namespace

std::optional<QDate> DayTextDate(QStringView Text, bool SlashDayFirst) {
  if (Text.size() > 64)
    return std::nullopt;
  if (const TNumericText N = numericText(Text); N.Numeric)
    return numericDate(N, SlashDayFirst);
  const QString T = folded(Text);
  if (QRegularExpressionMatch M = pattern(0).match(T); M.hasMatch())
    return dateOf(M.captured(1).toInt(), M.captured(2).toInt(), M.captured(3).toInt());
  if (QRegularExpressionMatch M = pattern(1).match(T); M.hasMatch())
    return dateOf(yearOf(M.captured(3)), M.captured(2).toInt(), M.captured(1).toInt());
  if (QRegularExpressionMatch M = pattern(2).match(T); M.hasMatch()) {
    const int Month = monthOfName(M.captured(2), true);
    return Month == 0 ? std::nullopt : dateOf(M.captured(3).toInt(), Month, M.captured(1).toInt());
  }
  if (QRegularExpressionMatch M = pattern(3).match(T); M.hasMatch()) {
    const int Month = monthOfName(M.captured(1), false);
    return Month == 0 ? std::nullopt : dateOf(M.captured(3).toInt(), Month, M.captured(2).toInt());
  }
  if (QRegularExpressionMatch M = pattern(4).match(T); M.hasMatch()) {
    const int A = M.captured(1).toInt(), B = M.captured(2).toInt();
    return SlashDayFirst ? dateOf(yearOf(M.captured(3)), B, A) : dateOf(yearOf(M.captured(3)), A, B);
  }
  return std::nullopt;
}

TDayDates ReadDayDates(const std::vector<QStringView> &Texts, const std::vector<int> &Lines, int32_t Rows,
                       bool HasDayColumn) {
  TDayDates Dates;
  const auto N = static_cast<std::size_t>(std::max(Rows, 0));
  const auto undated = [&](QString Reason, bool Fault) {
    Dates.HasDates = false;
    Dates.Reason = std::move(Reason);
    Dates.Fault = Fault;
    Dates.Weekday.assign(N, -1);
    Dates.Age.resize(N);
    for (std::size_t r = 0; r < N; ++r)
      Dates.Age[r] = static_cast<int32_t>(N - 1 - r);
    Dates.OrderNote.clear();
    return Dates;
  };
  if (!HasDayColumn || Texts.size() != N)
    return undated(LayerText("SalesRecordCsv", "в записи нет столбца «День» с датами"), false);
  if (N == 0)
    return undated(LayerText("SalesRecordCsv", "в записи нет ни одного дня"), false);
  bool DayFirst = false;
  for (const QStringView T : Texts)
    DayFirst = DayFirst || slashFirst(T) > 12;
  std::vector<int64_t> Julian(N);
  for (std::size_t r = 0; r < N; ++r) {
    const std::optional<QDate> Date = DayTextDate(Texts[r], DayFirst);
    if (!Date) {
      const QString Shown = Texts[r].trimmed().left(40).toString();
      return undated(
          Shown.isEmpty()
              ? LayerText("SalesRecordCsv", "строка %1: день не указан, а в других строках даты").arg(Lines[r])
              : LayerText("SalesRecordCsv", "строка %1: день «%2» — не дата").arg(Lines[r]).arg(Shown),
          false);
    }
    Julian[r] = Date->toJulianDay();
  }
  // Two rows of one date: the pair whose later row comes first. Dates
  // within a span of a few times the rows are marked in a table, others
  // sorted.
  const auto [Low, High] = std::minmax_element(Julian.begin(), Julian.end());
  const int64_t Oldest = *Low, Newest = *High;
  std::size_t First = N, Second = N;
  if (static_cast<uint64_t>(Newest - Oldest) < 8 * static_cast<uint64_t>(N) + 64) {
    std::vector<int32_t> Seen(static_cast<std::size_t>(Newest - Oldest) + 1, -1);
    for (std::size_t r = 0; r < N && Second == N; ++r) {
      int32_t &At = Seen[static_cast<std::size_t>(Julian[r] - Oldest)];
      if (At >= 0) {
        First = static_cast<std::size_t>(At);
        Second = r;
      }
      At = static_cast<int32_t>(r);
    }
  } else {
    std::vector<std::pair<int64_t, std::size_t>> Sorted(N);
    for (std::size_t r = 0; r < N; ++r)
      Sorted[r] = {Julian[r], r};
    std::sort(Sorted.begin(), Sorted.end());
    for (std::size_t i = 1; i < N; ++i)
      if (Sorted[i].first == Sorted[i - 1].first && Sorted[i].second < Second) {
        // The earliest row of this date pairs with the next row of it.
        std::size_t j = i - 1;
        while (j > 0 && Sorted[j - 1].first == Sorted[i].first)
          --j;
        First = Sorted[j].second;
        Second = Sorted[j + 1].second;
      }
  }
  if (Second < N)
    return undated(LayerText("SalesRecordCsv", "строки %1 и %2: один и тот же день дважды (%3 и %4)")
                       .arg(Lines[First])
                       .arg(Lines[Second])
                       .arg(Texts[First].trimmed().toString(), Texts[Second].trimmed().toString()),
                   true);
  Dates.HasDates = true;
  Dates.Weekday.resize(N);
  Dates.Age.resize(N);
  for (std::size_t r = 0; r < N; ++r) {
    // Julian day 0 was a Monday.
    Dates.Weekday[r] = static_cast<int8_t>(Julian[r] % 7);
    Dates.Age[r] = static_cast<int32_t>(Newest - Julian[r]);
  }
  // In order: oldest first or newest first throughout.
  if (N > 1) {
    const bool Up = Julian[1] > Julian[0];
    for (std::size_t r = 1; r < N; ++r)
      if ((Julian[r] > Julian[r - 1]) != Up) {
        Dates.OrderNote = LayerText("SalesRecordCsv", "даты идут не по порядку: строка %1 (%2) после строки %3 (%4)")
                              .arg(Lines[r])
                              .arg(Texts[r].trimmed().toString())
                              .arg(Lines[r - 1])
                              .arg(Texts[r - 1].trimmed().toString());
        break;
      }
  }
  return Dates;
}
