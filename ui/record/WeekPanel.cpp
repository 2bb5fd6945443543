#include "ui/record/WeekPanel.h"

#include "core/Exceptions.h"
#include "document/Translations.h"
#include "ui/details/ReportText.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <cstring>
#include <limits>

TDayGrouping GroupingInEffect(const TSalesRecord &Record, const TRecordView &View) {
  return Record.Dates.HasDates ? View.Grouping : TDayGrouping::AllDays;
}

TWeekDemand WeekOfRecord(const TSalesRecord &Record, const TRecordView &View) {
  const double HalfLife =
      View.HalfLifeDays > 0 ? static_cast<double>(View.HalfLifeDays) : std::numeric_limits<double>::infinity();
  return EstimateWeek(DatedRecordOf(Record), GroupingInEffect(Record, View), HalfLife);
}

QString DayKindName(TDayGrouping Grouping, int Kind) { return LayerText("WeekDemand", DayKindText(Grouping, Kind)); }

std::vector<std::vector<QString>> WeekPlansRows(const TWeekPlans &Plans, TDayGrouping Grouping,
                                                const TTitleNames &Names, char Separator) {
  std::vector<std::vector<QString>> Rows;
  std::vector<QString> &Caption = Rows.emplace_back();
  Caption.push_back(QCoreApplication::translate("WeekPanel", "Дни"));
  for (const QString &Name : Names)
    Caption.push_back(QCoreApplication::translate("WeekPanel", "Запас «%1»").arg(Name));
  Caption.push_back(QCoreApplication::translate("WeekPanel", "Прибыль в день"));
  Caption.push_back(QCoreApplication::translate("WeekPanel", "Дней в неделе"));
  const QString None = QStringLiteral("—");
  for (std::size_t g = 0; g < Plans.Kinds.size(); ++g) {
    const TKindPlan &Plan = Plans.Kinds[g];
    std::vector<QString> &Row = Rows.emplace_back();
    Row.push_back(DayKindName(Grouping, static_cast<int>(g)));
    const bool Has = Plan.Answer.Best && !Plan.Answer.Stopped;
    for (int t = 0; t < TitleCount; ++t)
      Row.push_back(Has ? ReportText::number(Plan.Answer.Best->Plan.Stock[t], Separator) : None);
    Row.push_back(Has ? ReportText::number(Plan.ProfitPerDay, Separator) : None);
    Row.push_back(QString::number(Plan.DaysInWeek));
  }
  return Rows;
}

QString WeekProfitText(const TWeekPlans &Plans, char Separator) {
  if (Plans.WeekProfit)
    return QCoreApplication::translate("WeekPanel", "Ожидаемая прибыль за неделю: %1")
        .arg(ReportText::number(*Plans.WeekProfit, Separator));
  QStringList NoPlan;
  for (std::size_t g = 0; g < Plans.Kinds.size(); ++g)
    if (Plans.Kinds[g].Answer.Kind == TAnswerKind::NoPlan)
      NoPlan << QString::number(g + 1);
  if (!NoPlan.isEmpty())
    return QCoreApplication::translate("WeekPanel", "Прибыли за неделю нет: ни один план не укладывается в ограничения "
                                                    "(строк таблицы: %1)")
        .arg(NoPlan.size());
  return QCoreApplication::translate("WeekPanel", "Прибыли за неделю нет: поиск планов остановлен");
}

TWeekPlansJob::~TWeekPlansJob() { Abandon(); }

bool TWeekPlansJob::Start(const TStockProblem &Problem, const TPlanLimits &Limits, const TWeekDemand &Week) {
  if (Running())
    return false;
  auto R = std::make_shared<TWeekPlans>();
  Result = R;
  return StartTask([Problem, Limits, Week, R](TSearchControl &Control, const TPost &) {
    *R = PlanWeek(Problem, Limits, Week, Control);
  });
}

void TWeekPlansJob::TaskReturned(std::exception_ptr Error) { emit Finished(*Result, Error); }

WeekChoice::WeekChoice(QWidget *Parent) : QWidget(Parent) {
  auto *Layout = new QGridLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  auto *GroupingLabel = new QLabel(tr("Дни недели:"), this);
  grouping_ = new QComboBox(this);
  grouping_->addItem(tr("все одинаковы"), static_cast<int>(TDayGrouping::AllDays));
  grouping_->addItem(tr("будни, суббота и воскресенье"), static_cast<int>(TDayGrouping::WeekdaysSaturdaySunday));
  grouping_->addItem(tr("каждый день недели"), static_cast<int>(TDayGrouping::EachWeekday));
  GroupingLabel->setBuddy(grouping_);
  auto *HalfLabel = new QLabel(tr("Недавним дням больший вес: полупериод"), this);
  halfLife_ = new QLineEdit(this);
  halfLife_->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[1-9][0-9]{0,3}")), halfLife_));
  halfLife_->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("99999")) + 16);
  halfLife_->setToolTip(tr("Через столько дней день весит вдвое меньше самого нового; пусто — все дни равны"));
  HalfLabel->setBuddy(halfLife_);
  auto *DaysLabel = new QLabel(tr("дней"), this);
  for (QLabel *Label : {GroupingLabel, HalfLabel, DaysLabel})
    Label->setTextFormat(Qt::PlainText);
  HalfLabel->setWordWrap(true);
  // Two rows, so that the controls fit beside the tabs in a narrow window.
  Layout->addWidget(GroupingLabel, 0, 0);
  Layout->addWidget(grouping_, 0, 1, 1, 3, Qt::AlignLeft);
  Layout->addWidget(HalfLabel, 1, 0, 1, 2);
  Layout->addWidget(halfLife_, 1, 2);
  Layout->addWidget(DaysLabel, 1, 3);
  Layout->setColumnStretch(1, 1);
  connect(grouping_, &QComboBox::currentIndexChanged, this, &WeekChoice::Changed);
  connect(halfLife_, &QLineEdit::textChanged, this, &WeekChoice::Changed);
}

TRecordView WeekChoice::View() const {
  TRecordView View;
  View.Grouping = static_cast<TDayGrouping>(grouping_->currentData().toInt());
  bool Ok = false;
  const int Days = halfLife_->text().toInt(&Ok);
  View.HalfLifeDays = Ok && Days >= 1 && Days <= TRecordView::MaxHalfLifeDays ? Days : 0;
  return View;
}

void WeekChoice::SetView(const TRecordView &View) {
  const QSignalBlocker Blocking(this);
  const QSignalBlocker BlockingBox(grouping_), BlockingEdit(halfLife_);
  grouping_->setCurrentIndex(grouping_->findData(static_cast<int>(View.Grouping)));
  halfLife_->setText(View.HalfLifeDays > 0 ? QString::number(View.HalfLifeDays) : QString());
}

void WeekChoice::SetDatesAvailable(bool Available, const QString &Reason) {
  grouping_->setEnabled(Available);
  grouping_->setToolTip(Available ? QString() : Reason);
}

WeekPlansPanel::WeekPlansPanel(QWidget *Parent)
    : QWidget(Parent), job_(new TWeekPlansJob(this)), table_(new QTableWidget(this)), profit_(new QLabel(this)),
      note_(new QLabel(this)) {
  auto *Layout = new QVBoxLayout(this);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->verticalHeader()->hide();
  table_->setSelectionMode(QAbstractItemView::NoSelection);
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  for (QLabel *Label : {profit_, note_}) {
    Label->setWordWrap(true);
    Label->setTextFormat(Qt::PlainText);
    Label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  }
  Layout->addWidget(note_);
  Layout->addWidget(table_, 1);
  Layout->addWidget(profit_);
  connect(job_, &TWeekPlansJob::Finished, this, &WeekPlansPanel::show);
}

WeekPlansPanel::~WeekPlansPanel() = default;

bool WeekPlansPanel::Running() const { return job_->Running(); }

void WeekPlansPanel::Stop() { job_->Abandon(); }

bool WeekPlansPanel::TAsked::operator==(const TAsked &Other) const {
  // The problem holds no padding: its bits are its figures.
  return std::memcmp(&Problem, &Other.Problem, sizeof Problem) == 0 && Limits == Other.Limits &&
         Grouping == Other.Grouping && Kinds == Other.Kinds && Names == Other.Names && Separator == Other.Separator;
}

void WeekPlansPanel::Clear(const QString &Reason) {
  asked_.reset();
  job_->Abandon();
  plans_.reset();
  table_->clear();
  table_->setRowCount(0);
  table_->setColumnCount(0);
  profit_->clear();
  note_->setText(Reason);
}

void WeekPlansPanel::Plan(const TStockProblem &Problem, const TPlanLimits &Limits, const TWeekDemand &Week,
                          const TTitleNames &Names, char Separator) {
  TAsked Asked{Problem, Limits, Week.Grouping, {}, Names, Separator};
  for (const TKindDemand &Kind : Week.Kinds)
    Asked.Kinds.push_back(Kind.HasDays ? Kind.Whole : TWholeDemand{});
  if (asked_ && *asked_ == Asked && (job_->Running() || plans_))
    return;
  Clear(tr("Ищутся лучшие планы для каждого вида дней, как их нашла бы кнопка «=» по таблице спроса этих дней…"));
  asked_ = std::move(Asked);
  grouping_ = Week.Grouping;
  names_ = Names;
  separator_ = Separator;
  job_->Start(Problem, Limits, Week);
}

void WeekPlansPanel::show(const TWeekPlans &Plans, std::exception_ptr Error) {
  if (Error) {
    QString Text;
    try {
      std::rethrow_exception(Error);
    } catch (const std::exception &E) {
      Text = QString::fromStdString(E.what());
    } catch (...) {
    }
    note_->setText(tr("Планы на неделю не найдены: %1").arg(Text));
    emit Finished();
    return;
  }
  plans_ = Plans;
  const std::vector<std::vector<QString>> Rows = WeekPlansRows(Plans, grouping_, names_, separator_);
  const int Cols = static_cast<int>(Rows.front().size());
  table_->setColumnCount(Cols);
  table_->setRowCount(static_cast<int>(Rows.size()) - 1);
  QStringList Captions;
  for (const QString &Caption : Rows.front())
    Captions << Caption;
  table_->setHorizontalHeaderLabels(Captions);
  for (std::size_t r = 1; r < Rows.size(); ++r)
    for (int c = 0; c < Cols; ++c) {
      auto *Item = new QTableWidgetItem(Rows[r][static_cast<std::size_t>(c)]);
      if (c > 0)
        Item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      table_->setItem(static_cast<int>(r) - 1, c, Item);
    }
  profit_->setText(WeekProfitText(Plans, separator_));
  note_->setText(tr("План каждого вида дней — тот, что нашла бы кнопка «=», если заполнить таблицу спроса "
                    "таблицей этих дней, с ценами, долями и ограничениями главного окна."));
  emit Finished();
}
