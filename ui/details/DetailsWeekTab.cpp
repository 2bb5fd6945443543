// The details window's "План на неделю" tab: where the calculation's demand
// table is the table of a kind of day of the case's sales record split by
// weekday (the record's window filled it so), a plan for each kind of day
// with the calculation's prices, shares and limits, searched on a worker
// (TWeekPlansJob, ui/record/WeekPanel.h), and the week's expected profit.

#include "ui/details/DetailsWindow.h"

#include "document/RangeText.h"
#include "document/SalesRecordCsv.h"
#include "ui/record/CaseRecord.h"
#include "ui/details/DetailsParts.h"
#include "ui/details/ReportText.h"
#include "ui/record/WeekPanel.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace DetailsParts;

namespace {

// Whether two problems have the same demand, to the bit.
bool sameDemand(const TStockProblem &A, const TStockProblem &B) {
  if (A.LevelCount != B.LevelCount)
    return false;
  for (int k = 0; k < A.LevelCount; ++k) {
    if (A.Level[k] != B.Level[k])
      return false;
    for (int t = 0; t < TitleCount; ++t)
      if (A.Frequency[t][k] != B.Frequency[t][k])
        return false;
  }
  return true;
}

} // namespace

void DetailsWindow::buildWeekTab() {
  QVBoxLayout *box = addPage(tr("План на неделю"), weekNote_);
  weekTable_ = new CopyTable(0, 0, tabs_->widget(tabs_->count() - 1));
  weekTable_->setObjectName(QStringLiteral("weekTable"));
  weekTable_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  box->addWidget(weekTable_, 1);
  weekProfit_ = new QLabel(this);
  weekProfit_->setWordWrap(true);
  box->addWidget(weekProfit_);
  // Held by the tab's page, so that the window's own child job is the
  // analysis's.
  weekJob_ = new TWeekPlansJob(weekTable_->parentWidget());
  connect(weekJob_, &TWeekPlansJob::Finished, this, [this](const TWeekPlans &plans, std::exception_ptr error) {
    weekPlans_.reset();
    weekError_.clear();
    if (error) {
      try {
        std::rethrow_exception(error);
      } catch (const std::exception &e) {
        weekError_ = QString::fromStdString(e.what());
      } catch (...) {
      }
    } else {
      weekPlans_ = plans;
    }
    fillWeek();
  });
}

void DetailsWindow::setRecord(const TCaseRecord *record) { record_ = record; }

bool DetailsWindow::weekRunning() const { return weekJob_->Running(); }

void DetailsWindow::startWeek() {
  weekJob_->Abandon();
  week_.reset();
  weekPlans_.reset();
  weekError_.clear();
  weekKind_ = -1;
  if (!shown_ || !record_ || record_->View().Grouping == TDayGrouping::AllDays)
    return;
  const TSalesRecordRead read = ParseSalesRecordText(RangeText(record_->Record()), titleNames());
  if (!read.Record || !read.Record->Dates.HasDates)
    return;
  TWeekDemand week;
  try {
    week = WeekOfRecord(*read.Record, record_->View());
  } catch (const std::exception &) {
    return;
  }
  if (!week.All.HasDays)
    return;
  // The kind of day whose table the calculation's demand is, as "=" read it.
  for (std::size_t k = 0; k < week.Kinds.size() && weekKind_ < 0; ++k)
    if (week.Kinds[k].HasDays && sameDemand(ProblemWithDemand(shown_->Problem, week.Kinds[k].Whole), shown_->Problem))
      weekKind_ = static_cast<int>(k);
  if (weekKind_ < 0)
    return;
  week_ = std::move(week);
  weekJob_->Start(shown_->Problem, shown_->Limits, *week_);
}

void DetailsWindow::fillWeek() {
  weekTable_->clear();
  weekTable_->setRowCount(0);
  weekTable_->setColumnCount(0);
  weekProfit_->clear();
  // A tab of what this calculation has: a demand of a kind of day.
  tabs_->setTabVisible(tabs_->indexOf(weekTable_->parentWidget()), shown_ && week_);
  if (!shown_ || !week_) {
    setNote(weekNote_, tr("План на неделю показывается, когда таблица спроса расчёта заполнена по записи продаж, "
                          "разделённой по дням недели («Расчёт» → «Спрос по истории продаж…»)."));
    return;
  }
  const QString kind = DayKindName(week_->Grouping, weekKind_);
  if (!weekError_.isEmpty()) {
    setNote(weekNote_, tr("Планы на неделю не найдены: %1").arg(weekError_));
    return;
  }
  if (!weekPlans_) {
    setNote(weekNote_, tr("Таблица спроса расчёта — таблица дней вида «%1» записи продаж. Ищутся планы для "
                          "каждого вида дней…")
                           .arg(kind));
    return;
  }
  setNote(weekNote_, tr("Таблица спроса расчёта — таблица дней вида «%1» записи продаж. План каждого вида дней — "
                        "тот, что нашла бы кнопка «=» по таблице спроса этих дней, с ценами, долями и "
                        "ограничениями расчёта.")
                         .arg(kind));
  const auto rows = WeekPlansRows(*weekPlans_, week_->Grouping, titleNames(), shown_->Separator);
  const int cols = static_cast<int>(rows.front().size()) - 1;
  weekTable_->setColumnCount(cols);
  weekTable_->setRowCount(static_cast<int>(rows.size()) - 1);
  QStringList captions, kinds;
  for (int c = 0; c < cols; ++c)
    captions << rows.front()[static_cast<std::size_t>(c) + 1];
  for (std::size_t r = 1; r < rows.size(); ++r) {
    kinds << rows[r].front();
    for (int c = 0; c < cols; ++c) {
      auto *item = new QTableWidgetItem(rows[r][static_cast<std::size_t>(c) + 1]);
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      weekTable_->setItem(static_cast<int>(r) - 1, c, item);
    }
  }
  weekTable_->setHorizontalHeaderLabels(captions);
  weekTable_->setVerticalHeaderLabels(kinds);
  weekProfit_->setText(WeekProfitText(*weekPlans_, shown_->Separator));
}

std::vector<std::vector<QString>> DetailsWindow::recordSummary(QString *kind) const {
  // Only where the calculation's demand is a table of the kept record: all
  // its days', or one kind's.
  if (!shown_ || !record_ || record_->Record().empty())
    return {};
  const TSalesRecordRead read = ParseSalesRecordText(RangeText(record_->Record()), titleNames());
  if (!read.Record)
    return {};
  TWeekDemand week;
  try {
    week = WeekOfRecord(*read.Record, record_->View());
  } catch (const std::exception &) {
    return {};
  }
  const TKindDemand *from = nullptr;
  if (week.All.HasDays && sameDemand(ProblemWithDemand(shown_->Problem, week.All.Whole), shown_->Problem)) {
    from = &week.All;
    if (kind)
      *kind = QString();
  }
  for (std::size_t k = 0; k < week.Kinds.size() && !from; ++k)
    if (week.Kinds[k].HasDays && sameDemand(ProblemWithDemand(shown_->Problem, week.Kinds[k].Whole), shown_->Problem)) {
      from = &week.Kinds[k];
      if (kind)
        *kind = DayKindName(week.Grouping, static_cast<int>(k));
    }
  if (!from)
    return {};
  const char sep = shown_->Separator;
  std::vector<std::vector<QString>> rows{{QString()}};
  for (int t = 0; t < TitleCount; ++t)
    rows.front().push_back(titleName(t));
  std::vector<QString> days{tr("Дней в записи")}, soldOut{tr("Из них весь запас продан")}, tail{tr("Хвост оценки")};
  for (std::size_t t = 0; t < TitleCount; ++t) {
    days.push_back(QString::number(from->Estimate[t].Days));
    soldOut.push_back(QString::number(from->Estimate[t].SoldOutDays));
    tail.push_back(ReportText::percent(from->Estimate[t].TailMass, sep));
  }
  rows.push_back(days);
  rows.push_back(soldOut);
  rows.push_back(tail);
  return rows;
}
