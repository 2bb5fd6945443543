// What the main window says of its results: the results box's caption
// (as far as the box is wide enough) and the status line.

#include "ui/main/Unit1.h"

#include "core/NumberText.h"
#include "document/TableLayout.h"
#include "ui/limits/Limits.h"
#include "ui/main/Titles.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QStringList>

namespace {

// The results box's caption without a note: the table's, and whether the
// results are within limits.
QString plainCaption(const TPlanLimits &limits) {
  const QString plain = TableLayout::TableCaption(TTable::Results);
  return HasLimits(limits) ? QCoreApplication::translate("TForm1", "%1 с ограничениями").arg(plain) : plain;
}

} // namespace

void TForm1::showResultsLimits(const TPlanLimits &limits) {
  resultsLimits_ = limits;
  const QStringList lines = LimitLines(limits, Titles->Names(), DecimalSeparator());
  GroupBox3->setToolTip(lines.isEmpty() ? QString() : tr("Ограничения плана:\n%1").arg(lines.join(QLatin1Char('\n'))));
}

void TForm1::noteResults(TResultsNote note, const QString &examined) {
  const QString plain = plainCaption(resultsLimits_);
  const QString fromFile = tr("%1 из файла, не пересчитаны").arg(plain);
  const QString earlier = tr("%1 прежних таблиц").arg(plain);
  QString caption = plain, status;
  switch (note) {
  case TResultsNote::Searching:
    caption = tr("%1: идёт поиск, лучший из проверенных планов").arg(plain);
    status = tr("Идёт поиск: в итогах лучший из планов, проверенных до сих пор");
    break;
  case TResultsNote::Optimum:
    status = HasLimits(resultsLimits_) ? tr("Расчёт окончен: в итогах лучший план в пределах ограничений")
                                       : tr("Расчёт окончен: в итогах лучший план для этих таблиц");
    break;
  case TResultsNote::Cancelled:
    caption = tr("%1: поиск прерван, лучший из проверенных планов").arg(plain);
    status = tr("Поиск прерван: в итогах лучший из %1 проверенных планов").arg(examined);
    break;
  case TResultsNote::CancelledWithoutProfit:
    caption = tr("%1: поиск прерван, прибыльных планов не найдено").arg(plain);
    status = tr("Поиск прерван: ни один из %1 проверенных планов не приносит прибыли; в итогах план без заказа")
                 .arg(examined);
    break;
  case TResultsNote::NoProfit:
    caption = tr("%1: ни один план не приносит прибыли").arg(plain);
    status = tr("Ни один план не приносит прибыли с этими таблицами: лучше ничего не заказывать");
    break;
  case TResultsNote::Overflow: status = tr("Поиск остановлен переполнением: в итогах последний найденный план"); break;
  case TResultsNote::ChangedDuringSearch:
    caption = earlier;
    status = tr("Таблицы изменены во время поиска: итоги относятся к прежним таблицам");
    break;
  case TResultsNote::ChangedAfterSearch:
    caption = earlier;
    status = tr("Таблицы изменены после расчёта: итоги относятся к прежним таблицам");
    break;
  case TResultsNote::FromFile:
    caption = fromFile;
    status = tr("Итоги взяты из файла и не пересчитаны: «=» найдёт лучший план для этих таблиц");
    break;
  case TResultsNote::FromFileChanged:
    caption = fromFile;
    status = tr("Таблицы изменены: итоги из файла относятся к прежним таблицам");
    break;
  case TResultsNote::NoResults: status = tr("Таблицы взяты из файла: нажмите «=», чтобы найти лучший план"); break;
  case TResultsNote::NoPlanWithinLimits:
    caption = tr("%1: не ответ — ни один план не укладывается в ограничения").arg(plain);
    status = tr("Ни один план не укладывается в ограничения: ослабьте их («Расчёт» → «Ограничения…»)");
    break;
  case TResultsNote::AtALossWithinLimits:
    caption = tr("%1: все планы в пределах ограничений убыточны").arg(plain);
    status = tr("В пределах ограничений каждый план убыточен: в итогах наименее убыточный из них");
    break;
  }
  resultsCaption_ = caption;
  lastNote_ = {note, examined};
  fitResultsCaption();
  showStatus(status);
}

void TForm1::fitResultsCaption() {
  // The longest caption that the box is wide enough for; the status bar
  // says the same in any case. A fault in the data is named before
  // anything else is given up.
  QStringList captions;
  const QString plain = plainCaption(resultsLimits_);
  if (faultCount_ > 0) {
    if (resultsCaption_ != plain)
      captions << tr("%1; в данных ошибка").arg(resultsCaption_);
    captions << tr("%1: в данных ошибка").arg(plain);
  }
  captions << resultsCaption_ << plain;
  const QFontMetrics metrics(GroupBox3->font());
  for (const QString &caption : captions)
    if (caption == plain || metrics.horizontalAdvance(caption) + Scaled(24) <= GroupBox3->width()) {
      GroupBox3->SetCaption(caption);
      return;
    }
}
