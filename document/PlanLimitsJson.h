#pragma once

// The plan limits (model/PlanLimits.h) as a JSON object, as the case file's
// member "limits" and the command-line solver hold them. The members are
// the model's names; each is optional, and one left out, or an entry null,
// is no limit:
//
//   {"Budget": 45.5}                          -> Budget 45.5, nothing else
//   {"Space": 60, "MinStock": [null, 5, null]} -> Space 60, MinStock 0, 5, 0
//   {"MinFillRate": [0.9, null, null],
//    "MaxHandBackShare": [null, null, 0.05]}  -> title 0 serves 90 % of its own
//                                                customers, title 2 hands back
//                                                at most 5 % of its stock
//   {}                                        -> no limits
//   {"Budget": -1}                            -> refused: "бюджет Budget — не число от 0"
//   {"MinStock": [5, 0, 0], "MaxStock": [4, null, null]}
//                                             -> refused: "у газеты 1 наименьший запас
//                                                больше наибольшего"
//   {"Space": 1.5}                            -> refused: "место Space — не целое число …"
//   {"budget": 20}                            -> refused: "неизвестное ограничение «budget»: ожидаются
//                                                Budget, Space, MinStock, MaxStock, MinFillRate,
//                                                MaxHandBackShare"
//
// Budget is a number of at least 0; Space and the stocks whole numbers (of
// at most 2^53 and 2147483647: MaxSpaceLimit and MaxStockLimit);
// MinFillRate and MaxHandBackShare shares from 0 to 1. A member the reader
// does not know is refused, in a case file as on a line: it is most likely
// a limit misspelt, and a limit ignored gives a plan that breaks it without
// a word (a later kind of limit comes with a new case file version, which
// this reader refuses anyway). The writer
// writes only the limits that are set, each array whole (null for a title
// without the limit), and reads back what it writes.

#include "model/PlanLimits.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace PlanLimitsJson {
// The members' names: the model's (LimitKindName).
inline constexpr const char *Budget = LimitKindName(TLimitKind::Budget);
inline constexpr const char *Space = LimitKindName(TLimitKind::Space);
inline constexpr const char *MinStock = LimitKindName(TLimitKind::MinStock);
inline constexpr const char *MaxStock = LimitKindName(TLimitKind::MaxStock);
inline constexpr const char *MinFillRate = LimitKindName(TLimitKind::MinFillRate);
inline constexpr const char *MaxHandBackShare = LimitKindName(TLimitKind::MaxHandBackShare);
} // namespace PlanLimitsJson

struct TPlanLimitsRead {
  std::optional<TPlanLimits> Limits;
  QString Error; // a Russian phrase without a final period
};

// The members' names, as the messages list them: "Budget, Space, MinStock,
// MaxStock, MinFillRate, MaxHandBackShare".
QString PlanLimitsJsonNames();

// The limits that are set, as an object (empty for no limits).
QJsonObject PlanLimitsToJson(const TPlanLimits &Limits);
// Reads and checks an object as above (CheckLimits holds for what it
// gives); anything that is not such an object is refused with what is
// wrong.
TPlanLimitsRead PlanLimitsFromJson(const QJsonValue &Value);

// What CheckLimits finds, in Russian, naming the title (1..3) where there
// is one; empty for None.
QString LimitsFaultText(const TLimitsCheck &Check);
