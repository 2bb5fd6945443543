#pragma once

// The plan limits in the window: the one place that holds them. "=" keeps
// its plan within them, the results' caption and tooltip name them, the
// details window and the report explain what they cost, and the case files
// keep them (document/PlanLimitsJson.h).

#include "document/TitleNames.h"
#include "model/PlanLimits.h"

#include <QObject>
#include <QString>
#include <QStringList>

class TLimits : public QObject {
  Q_OBJECT

public:
  // With no limits.
  explicit TLimits(QObject *Parent = nullptr);

  const TPlanLimits &Value() const { return limits_; }
  bool IsSet() const { return HasLimits(limits_); }
  // Limits must keep to CheckLimits; Changed comes when they differ from
  // the limits held.
  void Set(const TPlanLimits &Limits);

signals:
  void Changed();

private:
  TPlanLimits limits_;
};

// Each limit that is set, as a line in words, in the order of the dialog,
// with the titles' names and numbers written with Separator:
//   "бюджет 45.5", "место 60 экз.", "Известия: запас от 5 до 40 экз.",
//   "Правда: уровень обслуживания не меньше 90 %",
//   "SPID-инфо: сдача не больше 5 % запаса"
QStringList LimitLines(const TPlanLimits &Limits, const TTitleNames &Names, char Separator);

// A limit by name, with a title's name where it has one:
//   {Budget, -1} -> "бюджет", {MinFillRate, 1} -> "Правда: уровень обслуживания"
QString LimitName(const TLimitRef &Limit, const TTitleNames &Names);
