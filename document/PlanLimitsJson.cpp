#include "document/Translations.h"
#include "document/PlanLimitsJson.h"

#include <QJsonArray>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstdint>
#include <limits>

namespace {

struct Fault {
  QString Text;
};

// A whole number from 0 to Max, or a fault naming the member.
int64_t wholeNumber(const QJsonValue &Value, double Max, const QString &Name) {
  const double V = Value.toDouble();
  if (!Value.isDouble() || std::floor(V) != V || V < 0 || V > Max)
    throw Fault{LayerText("PlanLimitsJson", "%1 — не целое число от 0 до %2").arg(Name).arg(static_cast<qint64>(Max))};
  return static_cast<int64_t>(V);
}

// A share from 0 to 1, or a fault naming the member.
double share(const QJsonValue &Value, const QString &Name) {
  const double V = Value.toDouble();
  if (!Value.isDouble() || !(V >= 0 && V <= 1))
    throw Fault{LayerText("PlanLimitsJson", "%1 — не доля от 0 до 1").arg(Name)};
  return V;
}

// Each title's entry of the array member Name, null or absent for none.
template <class TRead> void perTitle(const QJsonObject &Object, const char *Name, TRead &&Read) {
  const QJsonValue Value = Object.value(QLatin1String(Name));
  if (Value.isUndefined() || Value.isNull())
    return;
  if (!Value.isArray() || Value.toArray().size() != TitleCount)
    throw Fault{
        LayerText("PlanLimitsJson", "%1 — не список из трёх чисел (null — без ограничения)").arg(QLatin1String(Name))};
  const QJsonArray Array = Value.toArray();
  for (int t = 0; t < TitleCount; ++t)
    if (!Array.at(t).isNull())
      Read(t, Array.at(t), LayerText("PlanLimitsJson", "%1 газеты %2").arg(QLatin1String(Name)).arg(t + 1));
}

template <class T>
void writePerTitle(QJsonObject &Object, const char *Name, const T (&Values)[TitleCount], const TPlanLimits &Limits,
                   TLimitKind Kind) {
  QJsonArray Array;
  bool Any = false;
  for (int t = 0; t < TitleCount; ++t) {
    if (IsLimitSet(Limits, {Kind, t})) {
      Array.append(static_cast<double>(Values[t]));
      Any = true;
    } else {
      Array.append(QJsonValue::Null);
    }
  }
  if (Any)
    Object.insert(QLatin1String(Name), Array);
}

TPlanLimits read(const QJsonValue &Value) {
  using namespace PlanLimitsJson;
  if (!Value.isObject())
    throw Fault{LayerText("PlanLimitsJson", "ограничения — не объект JSON")};
  const QJsonObject Object = Value.toObject();
  // A member not known is most likely a limit misspelt: ignoring it would
  // give a plan that breaks the limit meant.
  for (auto It = Object.begin(); It != Object.end(); ++It)
    if (std::none_of(std::begin(LimitKindNames), std::end(LimitKindNames),
                     [&](const char *Name) { return It.key() == QLatin1String(Name); }))
      throw Fault{LayerText("PlanLimitsJson", "неизвестное ограничение «%1»: ожидаются %2")
                      .arg(It.key(), PlanLimitsJsonNames())};
  TPlanLimits Limits;
  const QJsonValue BudgetValue = Object.value(QLatin1String(Budget));
  if (!BudgetValue.isUndefined() && !BudgetValue.isNull()) {
    const double V = BudgetValue.toDouble();
    if (!BudgetValue.isDouble() || !(V >= 0))
      throw Fault{LayerText("PlanLimitsJson", "бюджет %1 — не число от 0").arg(QLatin1String(Budget))};
    Limits.Budget = V;
  }
  const QJsonValue SpaceValue = Object.value(QLatin1String(Space));
  if (!SpaceValue.isUndefined() && !SpaceValue.isNull())
    Limits.Space = wholeNumber(SpaceValue, static_cast<double>(MaxSpaceLimit),
                               LayerText("PlanLimitsJson", "место %1").arg(QLatin1String(Space)));
  perTitle(Object, MinStock, [&](int t, const QJsonValue &V, const QString &Name) {
    Limits.MinStock[t] = static_cast<int32_t>(wholeNumber(V, MaxStockLimit, Name));
  });
  perTitle(Object, MaxStock, [&](int t, const QJsonValue &V, const QString &Name) {
    Limits.MaxStock[t] = static_cast<int32_t>(wholeNumber(V, MaxStockLimit, Name));
  });
  perTitle(Object, MinFillRate,
           [&](int t, const QJsonValue &V, const QString &Name) { Limits.MinFillRate[t] = share(V, Name); });
  perTitle(Object, MaxHandBackShare,
           [&](int t, const QJsonValue &V, const QString &Name) { Limits.MaxHandBackShare[t] = share(V, Name); });
  const TLimitsCheck Check = CheckLimits(Limits);
  if (Check.Fault != TLimitsFault::None)
    throw Fault{LimitsFaultText(Check)};
  return Limits;
}

} // namespace

QString PlanLimitsJsonNames() {
  QStringList Names;
  for (const char *Name : LimitKindNames)
    Names << QLatin1String(Name);
  return Names.join(QStringLiteral(", "));
}

QJsonObject PlanLimitsToJson(const TPlanLimits &Limits) {
  using namespace PlanLimitsJson;
  QJsonObject Object;
  if (IsLimitSet(Limits, {TLimitKind::Budget, -1}))
    Object.insert(QLatin1String(Budget), Limits.Budget);
  if (IsLimitSet(Limits, {TLimitKind::Space, -1}))
    Object.insert(QLatin1String(Space), static_cast<double>(Limits.Space));
  writePerTitle(Object, MinStock, Limits.MinStock, Limits, TLimitKind::MinStock);
  writePerTitle(Object, MaxStock, Limits.MaxStock, Limits, TLimitKind::MaxStock);
  writePerTitle(Object, MinFillRate, Limits.MinFillRate, Limits, TLimitKind::MinFillRate);
  writePerTitle(Object, MaxHandBackShare, Limits.MaxHandBackShare, Limits, TLimitKind::MaxHandBackShare);
  return Object;
}

TPlanLimitsRead PlanLimitsFromJson(const QJsonValue &Value) {
  try {
    return {read(Value), {}};
  } catch (const Fault &F) {
    return {std::nullopt, F.Text};
  }
}

QString LimitsFaultText(const TLimitsCheck &Check) {
  const int Title = Check.Title + 1;
  switch (Check.Fault) {
  case TLimitsFault::None: break;
  case TLimitsFault::NegativeBudget: return LayerText("PlanLimitsJson", "бюджет меньше 0");
  case TLimitsFault::NegativeSpace: return LayerText("PlanLimitsJson", "место меньше 0");
  case TLimitsFault::NegativeStock: return LayerText("PlanLimitsJson", "у газеты %1 запас меньше 0").arg(Title);
  case TLimitsFault::MinAboveMax:
    return LayerText("PlanLimitsJson", "у газеты %1 наименьший запас больше наибольшего").arg(Title);
  case TLimitsFault::FillRateOutside:
    return LayerText("PlanLimitsJson", "у газеты %1 уровень обслуживания вне пределов 0..100 %").arg(Title);
  case TLimitsFault::HandBackOutside:
    return LayerText("PlanLimitsJson", "у газеты %1 доля сдачи вне пределов 0..100 %").arg(Title);
  }
  return {};
}
