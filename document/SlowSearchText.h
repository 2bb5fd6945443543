#pragma once

// What the data check says of a largest level that makes the search take
// years (TWarningKind::SlowSearch, model/PlanReport.h): why, and what to
// do. The window's warning and the batch's refusal of such a case both
// say it. Locale writes the level:
//
//   SlowSearchText(QLocale(QLocale::Russian))
//     -> "Наибольший уровень спроса больше 262 143: с такими уровнями поиск перебирает каждый план и займёт
//         годы. Считайте спрос в более крупных единицах (например, в сотнях экземпляров), чтобы уровни были
//         не больше 262 143"

#include <QLocale>
#include <QString>

QString SlowSearchText(const QLocale &Locale);
