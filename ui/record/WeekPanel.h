#pragma once

// The week of a sales record, as the record's window (ui/record/DemandWindow.h)
// and the details window show it: the kinds of day and the recency the
// record is estimated by (WeekChoice), and a week's plans (WeekPlansPanel),
// a plan per kind of day searched on a worker thread (TWeekPlansJob, a
// TWorkerJob) by PlanWeek (model/WeekDemand.h) with the main window's
// prices, shares and limits, exactly as "=" would search for that kind's
// table once it fills the demand table.
//
// The table of a week's plans (WeekPlansRows), a row per kind of day in
// weekday order: the kind, the three stocks of its best plan, its expected
// profit a day (as the result table writes them, with the separator given)
// and the days of that kind in a week; "—" where a kind has no plan. E.g.
// the kinds Mon-Fri, Sat, Sun, with plans (31, 0, 30) earning 45.2992 a
// day, (40, 5, 30) earning 52.5 and (20, 0, 25) earning 30 on Sunday:
//   |             | Запас «Известия» | ... | Прибыль в день | Дней в неделе |
//   | будни       | 31               | ... | 45,2992        | 5             |
//   | суббота     | 40               | ... | 52,5           | 1             |
//   | воскресенье | 20               | ... | 30             | 1             |
// and WeekProfitText: "Ожидаемая прибыль за неделю: 308,996" (5 x 45.2992 +
// 52.5 + 30, PlanWeek's WeekProfit); where a kind has no plan (none within
// the limits, or a search stopped), the text says there is no week's
// profit and which kinds lack a plan.

#include "document/SalesRecordCsv.h"
#include "document/TableLayout.h"
#include "model/PlanLimits.h"
#include "model/StockModel.h"
#include "model/WeekDemand.h"
#include "ui/common/WorkerJob.h"

#include <QString>
#include <QWidget>

#include <exception>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;

// The week of Record shown as View: the grouping asked for where the record
// has dates (all days alike where it has none), recency weights of the
// half-life (none for 0). Raises what EstimateWeek raises.
TWeekDemand WeekOfRecord(const TSalesRecord &Record, const TRecordView &View);
// The grouping in effect for Record: View's where it has dates, else AllDays.
TDayGrouping GroupingInEffect(const TSalesRecord &Record, const TRecordView &View);

// A kind of day in words, in the language in effect.
QString DayKindName(TDayGrouping Grouping, int Kind);

// The rows described above, the caption row first.
std::vector<std::vector<QString>> WeekPlansRows(const TWeekPlans &Plans, TDayGrouping Grouping,
                                                const TTitleNames &Names, char Separator);
QString WeekProfitText(const TWeekPlans &Plans, char Separator);

class TWeekPlansJob : public TWorkerJob {
  Q_OBJECT
public:
  using TWorkerJob::TWorkerJob;
  ~TWeekPlansJob() override;

  // Starts PlanWeek; false, starting nothing, while one runs.
  bool Start(const TStockProblem &Problem, const TPlanLimits &Limits, const TWeekDemand &Week);

signals:
  // On the GUI thread: the plans, or what the search raised.
  void Finished(const TWeekPlans &Plans, std::exception_ptr Error);

private:
  void TaskReturned(std::exception_ptr Error) override;
  std::shared_ptr<TWeekPlans> Result;
};

// The controls of the record's window: "Дни недели: все одинаковы / будни,
// суббота и воскресенье / каждый день недели" and "Недавним дням больший
// вес: полупериод … дней" (whole days from 1 to TRecordView::MaxHalfLifeDays,
// empty for none). Changed comes at once with every choice or keystroke.
class WeekChoice : public QWidget {
  Q_OBJECT
public:
  explicit WeekChoice(QWidget *Parent);

  TRecordView View() const;
  // Shows View; Changed does not come.
  void SetView(const TRecordView &View);
  // Without dates the grouping cannot be chosen: its box is disabled and
  // says why (Reason) in its tooltip; the choice stays for a record that
  // has them.
  void SetDatesAvailable(bool Available, const QString &Reason);

  QComboBox *GroupingBox() const { return grouping_; }
  QLineEdit *HalfLifeEdit() const { return halfLife_; }

signals:
  void Changed();

private:
  QComboBox *grouping_ = nullptr;
  QLineEdit *halfLife_ = nullptr;
};

// A week's plans: the table above, the week's profit and a note. A search
// asked for stops the one that runs; Stop abandons it (the window closing).
class WeekPlansPanel : public QWidget {
  Q_OBJECT
public:
  explicit WeekPlansPanel(QWidget *Parent);
  ~WeekPlansPanel() override;

  // Searches the plans of Week's kinds for Problem within Limits.
  void Plan(const TStockProblem &Problem, const TPlanLimits &Limits, const TWeekDemand &Week, const TTitleNames &Names,
            char Separator);
  // No plans: Reason says why.
  void Clear(const QString &Reason);
  void Stop();
  bool Running() const;

  QTableWidget *Table() const { return table_; }
  QLabel *ProfitLabel() const { return profit_; }
  QLabel *NoteLabel() const { return note_; }
  // The plans last found, none while a search runs or after Clear.
  const std::optional<TWeekPlans> &Plans() const { return plans_; }

signals:
  // A search has ended and its plans are shown.
  void Finished();

private:
  void show(const TWeekPlans &Plans, std::exception_ptr Error);

  TWeekPlansJob *job_ = nullptr;
  QTableWidget *table_ = nullptr;
  QLabel *profit_ = nullptr, *note_ = nullptr;
  std::optional<TWeekPlans> plans_;
  TDayGrouping grouping_ = TDayGrouping::AllDays;
  TTitleNames names_;
  char separator_ = '.';
  // What the search running or shown was asked, so that the same question
  // again (the window refreshed by an edit that changed nothing of it)
  // neither stops nor starts a search.
  struct TAsked {
    TStockProblem Problem;
    TPlanLimits Limits;
    TDayGrouping Grouping;
    std::vector<TWholeDemand> Kinds;
    TTitleNames Names;
    char Separator;
    bool operator==(const TAsked &Other) const;
  };
  std::optional<TAsked> asked_;
};
