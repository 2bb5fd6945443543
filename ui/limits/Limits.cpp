#include "ui/limits/Limits.h"

#include "core/Float.h"
#include "core/NumberText.h"

#include <QCoreApplication>

namespace {

QString number(double Value, char Separator) { return QString::fromStdString(FloatToStr(Value, Separator)); }
// A share as a percentage, rounded once from the extended product.
QString percent(double Share, char Separator) {
  return number(StoreDouble(static_cast<long double>(Share) * 100.0L), Separator);
}
QString name(const TTitleNames &Names, int t) { return Names[static_cast<std::size_t>(t)]; }

} // namespace

TLimits::TLimits(QObject *Parent) : QObject(Parent) {}

void TLimits::Set(const TPlanLimits &Limits) {
  if (Limits == limits_)
    return;
  limits_ = Limits;
  emit Changed();
}

QStringList LimitLines(const TPlanLimits &Limits, const TTitleNames &Names, char Separator) {
  const auto set = [&Limits](TLimitKind Kind, int t) { return IsLimitSet(Limits, {Kind, t}); };
  QStringList Lines;
  if (set(TLimitKind::Budget, -1))
    Lines << QCoreApplication::translate("TLimits", "бюджет %1").arg(number(Limits.Budget, Separator));
  if (set(TLimitKind::Space, -1))
    Lines << QCoreApplication::translate("TLimits", "место %1 экз.").arg(Limits.Space);
  for (int t = 0; t < TitleCount; ++t) {
    const bool Min = set(TLimitKind::MinStock, t), Max = set(TLimitKind::MaxStock, t);
    if (Min && Max)
      Lines << QCoreApplication::translate("TLimits", "%1: запас от %2 до %3 экз.")
                   .arg(name(Names, t))
                   .arg(Limits.MinStock[t])
                   .arg(Limits.MaxStock[t]);
    else if (Min)
      Lines << QCoreApplication::translate("TLimits", "%1: запас не меньше %2 экз.")
                   .arg(name(Names, t))
                   .arg(Limits.MinStock[t]);
    else if (Max)
      Lines << QCoreApplication::translate("TLimits", "%1: запас не больше %2 экз.")
                   .arg(name(Names, t))
                   .arg(Limits.MaxStock[t]);
    if (set(TLimitKind::MinFillRate, t))
      Lines << QCoreApplication::translate("TLimits", "%1: уровень обслуживания не меньше %2 %")
                   .arg(name(Names, t), percent(Limits.MinFillRate[t], Separator));
    if (set(TLimitKind::MaxHandBackShare, t))
      Lines << QCoreApplication::translate("TLimits", "%1: сдача не больше %2 % запаса")
                   .arg(name(Names, t), percent(Limits.MaxHandBackShare[t], Separator));
  }
  return Lines;
}

QString LimitName(const TLimitRef &Limit, const TTitleNames &Names) {
  const QString Title = Limit.Title >= 0 && Limit.Title < TitleCount ? name(Names, Limit.Title) : QString();
  switch (Limit.Kind) {
  case TLimitKind::Budget: return QCoreApplication::translate("TLimits", "бюджет");
  case TLimitKind::Space: return QCoreApplication::translate("TLimits", "место");
  case TLimitKind::MinStock: return QCoreApplication::translate("TLimits", "%1: наименьший запас").arg(Title);
  case TLimitKind::MaxStock: return QCoreApplication::translate("TLimits", "%1: наибольший запас").arg(Title);
  case TLimitKind::MinFillRate: return QCoreApplication::translate("TLimits", "%1: уровень обслуживания").arg(Title);
  case TLimitKind::MaxHandBackShare: return QCoreApplication::translate("TLimits", "%1: доля сдачи").arg(Title);
  }
  return {};
}
