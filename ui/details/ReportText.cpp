#include "ui/details/ReportText.h"

#include <QCoreApplication>

#include "core/NumberText.h"

#include "document/SlowSearchText.h"
#include "ui/settings/Language.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <string>

namespace ReportText {

namespace {

QString quotedName(const TTitleNames &names, int title) {
  return QCoreApplication::translate("ReportText", "«%1»")
      .arg(title >= 0 && title < TitleNameCount ? names[size_t(title)] : QString());
}

QString withSeparator(QString text, char separator) {
  text.replace(QLatin1Char('.'), QLatin1Char(separator));
  return text;
}

} // namespace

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

QString kopecks(double value, char separator) {
  if (!std::isfinite(value) || std::abs(value) >= 1e15)
    return number(value, separator);
  // The exact text, read digit by digit: "-12.3456" or "1.5E-7".
  const std::string exact = FloatToStr(value, '.');
  if (exact.find('E') != std::string::npos)
    return withSeparator(QStringLiteral("0.00"), separator); // below 0.0001
  const bool negative = exact.front() == '-';
  const std::string digits = negative ? exact.substr(1) : exact;
  const size_t point = digits.find('.');
  const std::string whole = digits.substr(0, point);
  std::string fraction = point == std::string::npos ? std::string() : digits.substr(point + 1);
  fraction.resize(3, '0');
  long long cents = std::stoll(whole) * 100 + (fraction[0] - '0') * 10 + (fraction[1] - '0');
  if (fraction[2] >= '5')
    ++cents;
  QString text = QStringLiteral("%1%2%3%4")
                     .arg(negative && cents != 0 ? QStringLiteral("-") : QString())
                     .arg(cents / 100)
                     .arg(QLatin1Char(separator))
                     .arg(cents % 100, 2, 10, QLatin1Char('0'));
  return text;
}

QString copies(double value, char separator) {
  if (!std::isfinite(value) || std::abs(value) >= 1e15)
    return number(value, separator);
  QString text = money(value, separator, 4);
  while (text.endsWith(QLatin1Char('0')))
    text.chop(1);
  if (text.endsWith(QLatin1Char(separator)))
    text.chop(1);
  return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
}

QString percent(double fraction, char separator) {
  return money(fraction * 100.0, separator, 1) + QStringLiteral(" %");
}

QString warningText(const TInputWarning &warning, const TTitleNames &names) {
  const int t = warning.Title;
  const auto quoted = [&names](int title) { return quotedName(names, title); };
  switch (warning.Kind) {
  case TWarningKind::SharesAboveOne:
    return QCoreApplication::translate("ReportText",
                                       "Доли покупателей %1, переходящих к другим газетам, в сумме больше 1")
        .arg(quoted(t));
  case TWarningKind::SaleNotAbovePurchase:
    return QCoreApplication::translate("ReportText",
                                       "Цена продажи %1 не выше цены закупки: проданный экземпляр не приносит прибыли")
        .arg(quoted(t));
  case TWarningKind::HandBackNotBelowPurchase:
    return QCoreApplication::translate(
               "ReportText", "Цена сдачи %1 не ниже цены закупки: запас никогда не убыточен, и лучший план берёт "
                             "наибольший уровень спроса")
        .arg(quoted(t));
  case TWarningKind::NoDemand:
    return QCoreApplication::translate("ReportText", "У газеты %1 все частоты спроса равны 0: её никто не спрашивает")
        .arg(quoted(t));
  case TWarningKind::NegativeValue:
    switch (warning.Field) {
    case TWarningField::PurchasePrice:
      return QCoreApplication::translate("ReportText", "Отрицательная цена закупки %1").arg(quoted(t));
    case TWarningField::SalePrice:
      return QCoreApplication::translate("ReportText", "Отрицательная цена продажи %1").arg(quoted(t));
    case TWarningField::ReturnPrice:
      return QCoreApplication::translate("ReportText", "Отрицательная цена сдачи %1").arg(quoted(t));
    case TWarningField::SwitchShare:
      return QCoreApplication::translate("ReportText", "Отрицательная доля покупателей %1, переходящих к %2")
          .arg(quoted(t), quoted(warning.Other));
    case TWarningField::Level: return QCoreApplication::translate("ReportText", "Отрицательный уровень спроса");
    case TWarningField::Frequency:
      return QCoreApplication::translate("ReportText", "Отрицательная частота спроса на %1").arg(quoted(t));
    case TWarningField::None: break;
    }
    return QCoreApplication::translate("ReportText", "Отрицательное число в таблицах");
  case TWarningKind::LevelsNotIncreasing:
    return QCoreApplication::translate("ReportText",
                                       "Уровень спроса не больше предыдущего: уровни идут не по возрастанию");
  case TWarningKind::SlowSearch: return SlowSearchText(LanguageLocale());
  case TWarningKind::LargeTail:
    return QCoreApplication::translate("ReportText",
                                       "Спрос на %1 оценён по записи продаж, в которой газета часто кончалась: "
                                       "насколько спрос был больше наибольших продаж, запись сказать не может")
        .arg(quoted(t));
  }
  return QString();
}

std::optional<TTableCell> warningCell(const TStockProblem &problem, const TInputWarning &warning) {
  using namespace TableLayout;
  const int t = warning.Title;
  const int k = warning.Level;
  const bool titleOk = t >= 0 && t < TitleCount;
  const bool levelOk = k >= 0 && k < std::clamp<int32_t>(problem.LevelCount, 0, MaxLevelCount);
  switch (warning.Field) {
  case TWarningField::PurchasePrice:
    if (titleOk)
      return PriceCell(t, Purchase);
    break;
  case TWarningField::SalePrice:
    if (titleOk)
      return PriceCell(t, Sale);
    break;
  case TWarningField::ReturnPrice:
    if (titleOk)
      return PriceCell(t, HandBack);
    break;
  case TWarningField::SwitchShare:
    if (titleOk && warning.Other >= 0 && warning.Other < TitleCount && warning.Other != t)
      return ShareCell(t, warning.Other);
    break;
  case TWarningField::Level:
    if (levelOk)
      return LevelCell(k);
    break;
  case TWarningField::Frequency:
    // A whole row (Level -1) is shown by its first cell.
    if (titleOk)
      return FrequencyCell(t, levelOk ? k : 0);
    break;
  case TWarningField::None: break;
  }
  return std::nullopt;
}

} // namespace ReportText
