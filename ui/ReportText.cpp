#include "ui/ReportText.h"

#include "platform/NumberText.h"

#include <algorithm>
#include <cmath>

namespace ReportText {

namespace {

// The two other titles of each title, in title order, as the share columns
// of the price table follow them.
constexpr int FirstOther[TitleCount] = {1, 0, 0};
constexpr int SecondOther[TitleCount] = {2, 2, 1};

QString quoted(int title) { return QStringLiteral("«%1»").arg(titleName(title)); }

QString withSeparator(QString text, char separator) {
  text.replace(QLatin1Char('.'), QLatin1Char(separator));
  return text;
}

} // namespace

QString titleName(int title) {
  static const char *const Names[TitleCount] = {"Известия", "Правда", "SPID-инфо"};
  return title >= 0 && title < TitleCount ? QString::fromUtf8(Names[title]) : QString();
}

QString number(double value, char separator) { return QString::fromStdString(FloatToStr(value, separator)); }

QString money(double value, char separator, int decimals) {
  if (!std::isfinite(value))
    return number(value, separator);
  QString text = QString::number(value, 'f', decimals);
  // A value that rounds to zero is shown without a sign.
  if (text.startsWith(QLatin1Char('-')) && text.toDouble() == 0)
    text.remove(0, 1);
  return withSeparator(text, separator);
}

QString percent(double fraction, char separator) {
  return money(fraction * 100.0, separator, 1) + QStringLiteral(" %");
}

QString warningText(const TInputWarning &warning) {
  const int t = warning.Title;
  switch (warning.Kind) {
  case TWarningKind::SharesAboveOne:
    return QStringLiteral("Доли покупателей %1, переходящих к другим газетам, в сумме больше 1").arg(quoted(t));
  case TWarningKind::SaleNotAbovePurchase:
    return QStringLiteral("Цена продажи %1 не выше цены закупки: проданный экземпляр не приносит прибыли").arg(quoted(t));
  case TWarningKind::HandBackNotBelowPurchase:
    return QStringLiteral("Цена сдачи %1 не ниже цены закупки: запас никогда не убыточен, и лучший план берёт "
                          "наибольший уровень спроса")
        .arg(quoted(t));
  case TWarningKind::NoDemand:
    return QStringLiteral("У газеты %1 все частоты спроса равны 0: её никто не спрашивает").arg(quoted(t));
  case TWarningKind::NegativeValue:
    if (t >= 0 && warning.Level >= 0)
      return QStringLiteral("Отрицательная частота спроса на %1").arg(quoted(t));
    if (warning.Level >= 0)
      return QStringLiteral("Отрицательный уровень спроса");
    return QStringLiteral("Отрицательная цена или доля у %1").arg(quoted(t));
  case TWarningKind::LevelsNotIncreasing:
    return QStringLiteral("Уровень спроса не больше предыдущего: уровни идут не по возрастанию");
  case TWarningKind::SlowSearch:
    return QStringLiteral("Наибольший уровень спроса так велик, что поиск займёт много времени");
  }
  return QString();
}

TWarningCell warningCell(const TStockProblem &problem, const TInputWarning &warning) {
  const int t = warning.Title;
  const int k = warning.Level;
  const bool titleOk = t >= 0 && t < TitleCount;
  const int levels = std::clamp<int32_t>(problem.LevelCount, 0, MaxLevelCount);
  const bool levelOk = k >= 0 && k < levels;
  auto prices = [](int col, int row) { return TWarningCell{TWarningCell::Prices, col, row}; };
  auto demand = [](int col, int row) { return TWarningCell{TWarningCell::Demand, col, row}; };

  switch (warning.Kind) {
  case TWarningKind::SharesAboveOne:
    if (titleOk)
      return prices(4 + FirstOther[t], t + 1);
    break;
  case TWarningKind::SaleNotAbovePurchase:
    if (titleOk)
      return prices(2, t + 1);
    break;
  case TWarningKind::HandBackNotBelowPurchase:
    if (titleOk)
      return prices(3, t + 1);
    break;
  case TWarningKind::NoDemand:
    if (titleOk)
      return demand(1, t + 1);
    break;
  case TWarningKind::NegativeValue:
    if (titleOk && levelOk)
      return demand(k + 1, t + 1);
    if (levelOk)
      return demand(k + 1, 0);
    if (titleOk) {
      // The first negative cell of the title's row, left to right.
      const double values[6] = {problem.PurchasePrice[t],
                                problem.SalePrice[t],
                                problem.ReturnPrice[t],
                                t == 0 ? 0.0 : problem.SwitchShare[t][0],
                                t == 1 ? 0.0 : problem.SwitchShare[t][1],
                                t == 2 ? 0.0 : problem.SwitchShare[t][2]};
      for (int col = 1; col <= 6; ++col)
        if (values[col - 1] < 0)
          return prices(col, t + 1);
      return prices(1, t + 1);
    }
    break;
  case TWarningKind::LevelsNotIncreasing:
    if (levelOk)
      return demand(k + 1, 0);
    break;
  case TWarningKind::SlowSearch: {
    if (levelOk)
      return demand(k + 1, 0);
    // The largest level, found as MaxLevel finds it.
    int at = -1;
    int32_t best = 0;
    for (int i = 0; i < levels; ++i)
      if (problem.Level[i] >= best) {
        best = problem.Level[i];
        at = i;
      }
    if (at >= 0)
      return demand(at + 1, 0);
    break;
  }
  }
  return {};
}

} // namespace ReportText
