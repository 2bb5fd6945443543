#include "document/Translations.h"
#include "document/SlowSearchText.h"

#include "model/PlanReport.h"

QString SlowSearchText(const QLocale &Locale) {
  return LayerText("ReportText",
                   "Наибольший уровень спроса больше %1: с такими уровнями поиск перебирает каждый план и "
                   "займёт годы. Считайте спрос в более крупных единицах (например, в сотнях экземпляров), "
                   "чтобы уровни были не больше %1")
      .arg(Locale.toString(SlowSearchLevel));
}
