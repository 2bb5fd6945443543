#include "ui/DetailsWindow.h"

#include "core/Exceptions.h"
#include "core/Float.h"
#include "platform/Grids.h"
#include "core/NumberText.h"
#include "ui/DetailsParts.h"
#include "ui/ReportText.h"
#include "ui/Titles.h"
#include "ui/UserSettings.h"

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

using namespace DetailsParts;

namespace {

const QString PlaceKey = QStringLiteral("details");
// The property of a note's label that holds the note without its on-screen
// hint.
const char *const NoteProperty = "reportText";

// A read-only table whose cells copy as tab-separated text.
class CopyTable : public QTableWidget {
public:
  CopyTable(int rows, int cols, QWidget *parent) : QTableWidget(rows, cols, parent) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setAlternatingRowColors(true);
    horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *copy = new QAction(QStringLiteral("Копировать"), this);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    connect(copy, &QAction::triggered, this, [this] { QApplication::clipboard()->setText(tableText(this)); });
    addAction(copy);
  }
};

QTableWidgetItem *item(const QString &text, const QString &tip = QString(), bool number = true) {
  auto *cell = new QTableWidgetItem(text);
  if (number)
    cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  if (!tip.isEmpty())
    cell->setToolTip(tip);
  return cell;
}

// The plan's breakdown, row by row.
enum class TRowKind { Copies, Money, Rate, Profit };
struct TPlanRow {
  const char *Caption;
  const char *Tip;
  TRowKind Kind;
};
constexpr TPlanRow PlanRows[] = {
    {"Заказать, экз.", "Сколько экземпляров газеты заказать на день по этому плану.", TRowKind::Copies},
    {"Спрос своих покупателей, экз.",
     "Сколько экземпляров в среднем спрашивают покупатели, пришедшие именно за этой газетой (по частотам спроса).",
     TRowKind::Copies},
    {"Продано своим покупателям, экз.", "Сколько экземпляров в среднем покупают покупатели, пришедшие за этой газетой.",
     TRowKind::Copies},
    {"Не хватило своим покупателям, экз.",
     "Сколько покупателей этой газеты в среднем уходят ни с чем, потому что газета распродана.", TRowKind::Copies},
    {"Уходят к другим газетам, экз.",
     "Спрос переключения: сколько из не получивших газету берут вместо неё другую (их число умножено на среднее двух "
     "долей переключения). Этот спрос предлагается целиком каждой из двух других газет, а не делится между ними.",
     TRowKind::Copies},
    {"Продано перешедшим покупателям, экз.",
     "Сколько оставшихся экземпляров в среднем покупают покупатели, не нашедшие другую газету: спрос переключения "
     "обеих других газет, но не больше остатка.",
     TRowKind::Copies},
    {"Сдано обратно, экз.", "Сколько непроданных экземпляров в среднем остаётся и сдаётся по цене сдачи.",
     TRowKind::Copies},
    {"Спрос удовлетворён", "Доля спроса своих покупателей, которую покрывает запас: продано своим / спрос.",
     TRowKind::Rate},
    {"Выручка от продаж", "Проданные экземпляры (своим и перешедшим покупателям) по цене продажи.", TRowKind::Money},
    {"Затраты на закупку", "Все заказанные экземпляры по цене закупки: они оплачиваются, даже если не проданы.",
     TRowKind::Money},
    {"Выручка от сдачи", "Сданные экземпляры по цене сдачи.", TRowKind::Money},
    {"Прибыль", "Выручка от продаж − затраты на закупку + выручка от сдачи; те же числа, что в таблице «Итоги».",
     TRowKind::Profit},
};
constexpr int PlanRowCount = static_cast<int>(sizeof(PlanRows) / sizeof(PlanRows[0]));

double planValue(const TTitleReport &title, const TOrderPlan &plan, int t, int row) {
  switch (row) {
  case 0:
    return plan.Stock[t];
  case 1:
    return title.Demand;
  case 2:
    return title.Sold;
  case 3:
    return title.Unmet;
  case 4:
    return title.SwitchingAway;
  case 5:
    return title.Extra;
  case 6:
    return title.HandedBack;
  case 7:
    return title.FillRate;
  case 8:
    return title.Revenue;
  case 9:
    return title.Cost;
  case 10:
    return title.HandBackMoney;
  default:
    return title.Profit;
  }
}

} // namespace

QString tableText(const QTableWidget *table) {
  // The selected rectangle, or the whole table when nothing is selected. A
  // single cell copies as its text; more cells come with their captions.
  int top = 0, left = 0, bottom = table->rowCount() - 1, right = table->columnCount() - 1;
  const QList<QTableWidgetSelectionRange> ranges = table->selectedRanges();
  if (!ranges.isEmpty()) {
    top = bottom = ranges.first().topRow();
    left = right = ranges.first().leftColumn();
    for (const QTableWidgetSelectionRange &range : ranges) {
      top = std::min(top, range.topRow());
      left = std::min(left, range.leftColumn());
      bottom = std::max(bottom, range.bottomRow());
      right = std::max(right, range.rightColumn());
    }
  }
  if (top == bottom && left == right && !ranges.isEmpty())
    return flat(cellText(table, top, left));

  QStringList lines;
  QStringList head{QString()};
  for (int c = left; c <= right; ++c)
    head << flat(headerText(table, Qt::Horizontal, c));
  lines << head.join(QLatin1Char('\t'));
  for (int r = top; r <= bottom; ++r) {
    QStringList line{flat(headerText(table, Qt::Vertical, r))};
    for (int c = left; c <= right; ++c)
      line << flat(cellText(table, r, c));
    lines << line.join(QLatin1Char('\t'));
  }
  return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

DetailsWindow::DetailsWindow(QWidget *parent) : QWidget(parent, Qt::Window) {
  setWindowTitle(QStringLiteral("Подробности расчёта"));
  setAttribute(Qt::WA_DeleteOnClose, false);
  resize(980, 640);

  auto *layout = new QVBoxLayout(this);
  state_ = new QLabel(this);
  state_->setWordWrap(true);
  state_->setObjectName(QStringLiteral("state"));
  layout->addWidget(state_);

  tabs_ = new QTabWidget(this);
  layout->addWidget(tabs_, 1);

  auto page = [this](const QString &title, QLabel *&note) {
    auto *widget = new QWidget(tabs_);
    auto *box = new QVBoxLayout(widget);
    note = new QLabel(widget);
    note->setWordWrap(true);
    box->addWidget(note);
    tabs_->addTab(widget, title);
    return box;
  };

  QVBoxLayout *planBox = page(QStringLiteral("План"), planNote_);
  planTable_ = new CopyTable(PlanRowCount, TitleCount + 1, this);
  planTable_->setObjectName(QStringLiteral("planTable"));
  planBox->addWidget(planTable_, 1);

  QVBoxLayout *topBox = page(QStringLiteral("Лучшие планы"), topNote_);
  topTable_ = new CopyTable(0, 2 * TitleCount + 2, this);
  topTable_->setObjectName(QStringLiteral("topTable"));
  topBox->addWidget(topTable_, 1);
  stopButton_ = new QPushButton(QStringLiteral("Прервать"), this);
  stopButton_->setToolTip(QStringLiteral("Остановить поиск: будут показаны лучшие из проверенных планов"));
  stopButton_->hide();
  connect(stopButton_, &QPushButton::clicked, this, &DetailsWindow::stopAnalysis);
  topBox->addWidget(stopButton_, 0, Qt::AlignLeft);

  QVBoxLayout *noSwitchBox = page(QStringLiteral("Без переключения"), noSwitchNote_);
  noSwitchTable_ = new CopyTable(2 * TitleCount + 1, 3, this);
  noSwitchTable_->setObjectName(QStringLiteral("noSwitchTable"));
  noSwitchBox->addWidget(noSwitchTable_, 1);

  QVBoxLayout *chartBox = page(QStringLiteral("Графики"), chartNote_);
  auto *splitter = new QSplitter(Qt::Horizontal, this);
  chartBox->addWidget(splitter, 1);
  auto addChart = [this, splitter](ChartKind kind, QChartView *&view) {
    auto *holder = new QWidget(splitter);
    auto *box = new QVBoxLayout(holder);
    box->setContentsMargins(0, 0, 0, 0);
    view = makeChartView(
        holder, [this, kind](QChart *chart, const QPointF &place) { hoverAt(kind, chart, place); });
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(240, 200);
    view->setObjectName(kind == ChartKind::Profit ? QStringLiteral("profitChart") : QStringLiteral("demandChart"));
    box->addWidget(view, 1);
    auto *save = new QPushButton(QStringLiteral("Сохранить график…"), holder);
    save->setToolTip(QStringLiteral("Записать этот график в файл PNG или SVG"));
    connect(save, &QPushButton::clicked, this, [this, kind] { askSaveChart(kind); });
    box->addWidget(save, 0, Qt::AlignLeft);
    splitter->addWidget(holder);
  };
  addChart(ChartKind::Profit, profitView_);
  addChart(ChartKind::Demand, demandView_);

  QVBoxLayout *warningBox = page(QStringLiteral("Проверка данных"), warningNote_);
  warningTable_ = new CopyTable(0, 2, this);
  warningTable_->setObjectName(QStringLiteral("warningTable"));
  warningTable_->setSelectionBehavior(QAbstractItemView::SelectRows);
  warningTable_->setHorizontalHeaderLabels({QStringLiteral("Что замечено"), QStringLiteral("Ячейка")});
  // The cell column as wide as its texts, the warnings in the rest of the
  // width, wrapped at their words where they are longer.
  warningTable_->setWordWrap(true);
  warningTable_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  connect(warningTable_, &QTableWidget::itemActivated, this,
          [this](QTableWidgetItem *cell) { activateWarning(cell->row()); });
  warningBox->addWidget(warningTable_, 1);

  // Each table and chart is named after its tab for assistive technology.
  planTable_->setAccessibleName(QStringLiteral("Разбор плана"));
  topTable_->setAccessibleName(QStringLiteral("Лучшие планы"));
  noSwitchTable_->setAccessibleName(QStringLiteral("Без переключения"));
  warningTable_->setAccessibleName(QStringLiteral("Проверка данных"));
  profitView_->setAccessibleName(QStringLiteral("График прибыли"));
  demandView_->setAccessibleName(QStringLiteral("Распределение спроса"));

  // The window's keys: each means here what it means in the main window,
  // and no key means two things.
  saveReportAction_ = new QAction(QStringLiteral("Сохранить отчёт…"), this);
  saveReportAction_->setShortcut(saveReportKey());
  connect(saveReportAction_, &QAction::triggered, this, &DetailsWindow::askSaveReport);
  addAction(saveReportAction_);
  auto *closeAction = new QAction(QStringLiteral("Закрыть"), this);
  closeAction->setShortcuts(QKeySequence::keyBindings(QKeySequence::Cancel));
  connect(closeAction, &QAction::triggered, this, &QWidget::close);
  addAction(closeAction);
  auto *help = new QAction(QStringLiteral("Как считается"), this);
  help->setShortcuts(QKeySequence::keyBindings(QKeySequence::HelpContents));
  connect(help, &QAction::triggered, this, &DetailsWindow::helpRequested);
  addAction(help);

  auto *buttons = new QHBoxLayout;
  reportButton_ = new QPushButton(saveReportAction_->text(), this);
  reportButton_->setToolTip(QStringLiteral("Записать таблицы, подробности и графики в один файл PDF (%1)")
                                .arg(saveReportKey().toString(QKeySequence::NativeText)));
  connect(reportButton_, &QPushButton::clicked, saveReportAction_, &QAction::trigger);
  buttons->addWidget(reportButton_);
  buttons->addStretch(1);
  auto *close = new QPushButton(closeAction->text(), this);
  close->setToolTip(QStringLiteral("Закрыть окно (%1)").arg(closeAction->shortcut().toString(QKeySequence::NativeText)));
  connect(close, &QPushButton::clicked, closeAction, &QAction::trigger);
  buttons->addWidget(close);
  layout->addLayout(buttons);

  progressTimer_ = new QTimer(this);
  progressTimer_->setInterval(50);
  connect(progressTimer_, &QTimer::timeout, this, &DetailsWindow::updateProgress);

  // Replaces the views' own first charts (setChart hands the old one back).
  clearCalculation();
}

DetailsWindow::~DetailsWindow() {
  // The program ends with the window open: its place is kept all the same.
  if (isVisible())
    keepPlace();
  joinWorker();
}

void DetailsWindow::setTables(TStringGrid *prices, TStringGrid *demand, TStringGrid *results) {
  prices_ = prices;
  demand_ = demand;
  results_ = results;
}

void DetailsWindow::setTitles(const TTitles *titles) {
  if (titles_)
    disconnect(titles_, nullptr, this, nullptr);
  titles_ = titles;
  // A renamed title shows at once; the analysis goes on as it was.
  if (titles_)
    connect(titles_, &TTitles::Changed, this, [this] {
      fillPlan();
      fillWarnings();
      fillAnalysis();
    });
  fillPlan();
  fillWarnings();
  fillAnalysis();
}

TTitleNames DetailsWindow::titleNames() const { return titles_ ? titles_->Names() : BuiltInTitleNames(); }

QString DetailsWindow::titleName(int title) const {
  return title >= 0 && title < TitleNameCount ? titleNames()[size_t(title)] : QString();
}

void DetailsWindow::clearCalculation() {
  joinWorker();
  shown_.reset();
  tablesChanged_ = false;
  fromFile_ = false;
  analysis_ = TAnalysis{};
  analysisReady_ = false;
  updateState();
  fillPlan();
  fillAnalysis();
  fillWarnings();
}

void DetailsWindow::showCalculation(const TStockProblem &problem, const std::optional<TOrderPlan> &plan,
                                    bool cancelled) {
  joinWorker();
  TShown shown;
  shown.Problem = problem;
  shown.Plan = plan;
  shown.Cancelled = cancelled;
  shown.Separator = DecimalSeparator();
  shown.Warnings = CheckProblem(problem);
  shown_ = std::move(shown);
  tablesChanged_ = false;
  fromFile_ = false;
  analysis_ = TAnalysis{};
  analysisReady_ = false;
  updateState();
  fillPlan();
  fillWarnings();
  startAnalysis();
  fillAnalysis();
}

void DetailsWindow::setTablesChanged(bool changed) {
  tablesChanged_ = changed && shown_.has_value();
  updateState();
}

void DetailsWindow::setResultsFromFile(bool fromFile) {
  fromFile_ = fromFile && shown_.has_value();
  updateState();
}

QString DetailsWindow::stateText() const { return state_->text(); }

void DetailsWindow::updateState() {
  QString text;
  if (!shown_) {
    text = QStringLiteral("Расчёта ещё не было: нажмите «=» в главном окне, и здесь появятся его подробности.");
  } else {
    text = shown_->Cancelled
               ? QStringLiteral("Последний расчёт был прерван: показан лучший из проверенных планов, а не лучший из всех.")
               : QStringLiteral("Подробности последнего расчёта.");
    if (fromFile_)
      text = QStringLiteral("Итоги взяты из файла и не пересчитаны: здесь разобран план из таблицы итогов, а не "
                            "найденный поиском; нажмите «=», чтобы найти лучший.");
    if (tablesChanged_)
      text += QStringLiteral(" Таблицы изменены после этого расчёта: подробности относятся к прежним таблицам; "
                             "нажмите «=», чтобы пересчитать.");
  }
  state_->setText(text);
  const bool warn = !shown_ || shown_->Cancelled || tablesChanged_ || fromFile_;
  state_->setStyleSheet(warn ? QStringLiteral("font-weight: bold") : QString());
  reportButton_->setEnabled(shown_.has_value());
  saveReportAction_->setEnabled(shown_.has_value());
}

void DetailsWindow::fillPlan() {
  QStringList columns;
  for (int t = 0; t < TitleCount; ++t)
    columns << titleName(t);
  columns << QStringLiteral("Итого");
  planTable_->clearContents();
  planTable_->setColumnCount(TitleCount + 1);
  planTable_->setHorizontalHeaderLabels(columns);
  planTable_->setRowCount(PlanRowCount);
  for (int r = 0; r < PlanRowCount; ++r) {
    auto *header = new QTableWidgetItem(QString::fromUtf8(PlanRows[r].Caption));
    header->setToolTip(QString::fromUtf8(PlanRows[r].Tip));
    planTable_->setVerticalHeaderItem(r, header);
  }

  if (!shown_) {
    setNote(planNote_, QStringLiteral("Нет расчёта."));
    planTable_->setRowCount(0);
    return;
  }
  if (!shown_->Plan) {
    setNote(planNote_, QStringLiteral("Ни один план не приносит прибыли с этими таблицами, поэтому таблица «Итоги» "
                                      "не изменилась. Лучшие из планов с прибылью 0 и меньше — на вкладке «Лучшие планы»."));
    planTable_->setRowCount(0);
    return;
  }

  const TOrderPlan &plan = *shown_->Plan;
  const char sep = shown_->Separator;
  TPlanReport report;
  try {
    report = ReportPlan(shown_->Problem, plan);
  } catch (const Exception &e) {
    setNote(planNote_, QStringLiteral("План нельзя разобрать: %1.").arg(QString::fromStdString(e.Message)));
    planTable_->setRowCount(0);
    return;
  }
  setNote(planNote_,
          QStringLiteral("План из таблицы «Итоги»: %1, %2 и %3 экз. Количества — средние за день по частотам спроса; "
                         "деньги — в тех же единицах, что цены. Спрос, уходящий от распроданной газеты, предлагается "
                         "целиком каждой из двух других газет.")
              .arg(plan.Stock[0])
              .arg(plan.Stock[1])
              .arg(plan.Stock[2]),
          QStringLiteral("Подсказки строк объясняют каждую строку."));

  for (int r = 0; r < PlanRowCount; ++r) {
    const TRowKind kind = PlanRows[r].Kind;
    const QString tip = QString::fromUtf8(PlanRows[r].Tip);
    auto text = [&](double value) {
      switch (kind) {
      case TRowKind::Copies:
        return ReportText::copies(value, sep);
      case TRowKind::Profit:
        return ReportText::number(value, sep);
      case TRowKind::Money:
        return ReportText::money(value, sep);
      case TRowKind::Rate:
        return ReportText::percent(value, sep);
      }
      return QString();
    };
    long double sum = 0;
    for (int t = 0; t < TitleCount; ++t) {
      const double value = planValue(report.Title[t], plan, t, r);
      sum += value;
      planTable_->setItem(r, t, item(text(value), tip));
    }
    double total = 0;
    if (kind == TRowKind::Profit) {
      total = report.Total;
    } else if (kind == TRowKind::Rate) {
      long double demand = 0, sold = 0;
      for (const TTitleReport &title : report.Title) {
        demand += title.Demand;
        sold += title.Sold;
      }
      total = demand > 0 ? static_cast<double>(sold / demand) : 0.0;
    } else {
      total = static_cast<double>(sum);
    }
    planTable_->setItem(r, TitleCount, item(text(total), tip));
  }
}

void DetailsWindow::fillWarnings() {
  warningTable_->clearContents();
  if (!shown_) {
    warningTable_->setRowCount(0);
    setNote(warningNote_, QStringLiteral("Нет расчёта."));
    return;
  }
  const std::vector<TInputWarning> &warnings = shown_->Warnings;
  warningTable_->setRowCount(static_cast<int>(warnings.size()));
  for (int r = 0; r < static_cast<int>(warnings.size()); ++r) {
    const std::optional<TTableCell> cell = ReportText::warningCell(shown_->Problem, warnings[size_t(r)]);
    const QString where = cell ? TableLayout::CellDescription(*cell, titleNames()) : QString();
    const QString tip = QStringLiteral("Двойной щелчок или Enter — перейти к этой ячейке в главном окне");
    warningTable_->setItem(r, 0, item(ReportText::warningText(warnings[size_t(r)], titleNames()), tip, false));
    warningTable_->setItem(r, 1, item(where, tip, false));
  }
  if (warnings.empty())
    setNote(warningNote_, QStringLiteral("В данных не замечено ничего необычного."));
  else
    setNote(warningNote_,
            QStringLiteral("Замечаний: %1. Это допустимые данные, которые, возможно, введены не так, как задумано; "
                           "расчёт они не меняют.")
                .arg(warnings.size()),
            QStringLiteral("Двойной щелчок по замечанию переходит к его ячейке."));
}

TStringGrid *DetailsWindow::gridOf(TTable table) const {
  switch (table) {
  case TTable::Prices:
    return prices_;
  case TTable::Demand:
    return demand_;
  case TTable::Results:
    break;
  }
  return results_;
}

void DetailsWindow::activateWarning(int row) {
  if (!shown_ || row < 0 || row >= static_cast<int>(shown_->Warnings.size()))
    return;
  if (const std::optional<TTableCell> cell = ReportText::warningCell(shown_->Problem, shown_->Warnings[size_t(row)]))
    emit cellActivated(gridOf(cell->Table), cell->Col, cell->Row);
}

void DetailsWindow::startAnalysis() {
  job_ = std::make_shared<TJob>();
  std::shared_ptr<TJob> job = job_;
  const TStockProblem problem = shown_->Problem;
  const std::optional<TOrderPlan> plan = shown_->Plan;
  worker_ = std::thread([job, problem, plan] {
    TAnalysis result;
    try {
      result.Top = SearchTopPlans(problem, 10, &job->Control);
      result.TopStopped = job->Control.Stopped();

      std::optional<TRankedPlan> best;
      SearchBestPlan(
          WithoutSwitching(problem),
          [&best](const TOrderPlan &p, const TPlanOutcome &o) { best = TRankedPlan{p, o}; }, job->Control);
      result.NoSwitch = best;
      result.NoSwitchStopped = job->Control.Stopped();
      result.NoSwitchDone = true;

      result.CurvePlan = plan;
      if (!result.CurvePlan && !result.Top.empty())
        result.CurvePlan = result.Top.front().Plan;
      // Every point the model gives; the chart thins them to its width.
      if (result.CurvePlan)
        for (int t = 0; t < TitleCount; ++t)
          result.Curve[t] = ProfitCurve(problem, *result.CurvePlan, t, std::numeric_limits<int>::max());
    } catch (...) {
      result.Error = std::current_exception();
    }
    // The window's timer picks the result up: nothing but the lock passes
    // between the threads.
    std::lock_guard<std::mutex> lock(job->Lock);
    job->Result = std::move(result);
    job->Done = true;
  });
  progressTimer_->start();
  stopButton_->show();
}

void DetailsWindow::stopAnalysis() {
  if (job_)
    job_->Control.RequestStop();
}

void DetailsWindow::joinWorker() {
  if (!worker_.joinable())
    return;
  job_->Control.RequestStop();
  worker_.join();
  progressTimer_->stop();
  stopButton_->hide();
}

void DetailsWindow::analysisDone() {
  {
    std::lock_guard<std::mutex> lock(job_->Lock);
    if (!job_->Done)
      return;
    analysis_ = std::move(job_->Result);
  }
  worker_.join();
  progressTimer_->stop();
  stopButton_->hide();
  analysisReady_ = true;
  fillAnalysis();
  emit analysisFinished();
}

void DetailsWindow::updateProgress() {
  if (!job_ || !worker_.joinable())
    return;
  analysisDone();
  if (!worker_.joinable())
    return;
  const QLocale locale;
  const uint64_t total = job_->Control.Total();
  const QString totalText = total == UINT64_MAX ? QStringLiteral("более 1,8·10¹⁹") : locale.toString(total);
  setNote(topNote_, QStringLiteral("Идёт поиск лучших планов: проверено %1 из %2.")
                        .arg(locale.toString(job_->Control.Examined()), totalText));
}

void DetailsWindow::fillAnalysis() {
  const char sep = shown_ ? shown_->Separator : '.';
  QStringList columns;
  for (int t = 0; t < TitleCount; ++t)
    columns << QStringLiteral("Запас:\n%1").arg(titleName(t));
  for (int t = 0; t < TitleCount; ++t)
    columns << QStringLiteral("Прибыль:\n%1").arg(titleName(t));
  // Captions over two lines, so that the columns are as narrow as their
  // figures and the table fits the window.
  columns << QStringLiteral("Итого") << QStringLiteral("Меньше\nлучшего на");
  topTable_->clearContents();
  topTable_->setColumnCount(static_cast<int>(columns.size()));
  topTable_->setHorizontalHeaderLabels(columns);
  topTable_->setRowCount(0);

  if (!shown_) {
    setNote(topNote_, QStringLiteral("Нет расчёта."));
  } else if (!analysisReady_) {
    setNote(topNote_, QStringLiteral("Идёт поиск лучших планов…"));
  } else if (analysis_.Error && analysis_.Top.empty()) {
    QString message = QStringLiteral("ошибка");
    try {
      std::rethrow_exception(analysis_.Error);
    } catch (const std::exception &e) {
      message = QString::fromUtf8(e.what());
    } catch (...) {
    }
    setNote(topNote_, QStringLiteral("Поиск остановлен ошибкой: %1.").arg(message));
  } else {
    const std::vector<TRankedPlan> &top = analysis_.Top;
    topTable_->setRowCount(static_cast<int>(top.size()));
    for (int r = 0; r < static_cast<int>(top.size()); ++r) {
      const TRankedPlan &ranked = top[size_t(r)];
      for (int t = 0; t < TitleCount; ++t) {
        topTable_->setItem(r, t, item(ReportText::number(ranked.Plan.Stock[t], sep)));
        topTable_->setItem(r, TitleCount + t, item(ReportText::number(ranked.Outcome.Profit[t], sep)));
      }
      topTable_->setItem(r, 2 * TitleCount, item(ReportText::number(ranked.Outcome.Total, sep)));
      const double behind =
          StoreDouble(static_cast<long double>(top.front().Outcome.Total) - static_cast<long double>(ranked.Outcome.Total));
      topTable_->setItem(r, 2 * TitleCount + 1, item(ReportText::money(behind, sep)));
    }
    setNote(topNote_,
            (analysis_.TopStopped ? QStringLiteral("Поиск прерван: лучшие из проверенных планов. ")
                              : QStringLiteral("Лучшие планы из всех, что перебирает «=». ")) +
        QStringLiteral("Прибыль и итог — как в таблице «Итоги»; отставание от лучшего — с 4 знаками."));
  }
  fillNoSwitch();
  fillCharts();
}

void DetailsWindow::fillNoSwitch() {
  const char sep = shown_ ? shown_->Separator : '.';
  noSwitchTable_->clearContents();
  noSwitchTable_->setHorizontalHeaderLabels(
      {QStringLiteral("С\nпереключением"), QStringLiteral("Без\nпереключения"), QStringLiteral("Разница")});
  QStringList rows;
  for (int t = 0; t < TitleCount; ++t)
    rows << QStringLiteral("Запас: %1").arg(titleName(t));
  for (int t = 0; t < TitleCount; ++t)
    rows << QStringLiteral("Прибыль: %1").arg(titleName(t));
  rows << QStringLiteral("Итого");
  noSwitchTable_->setRowCount(static_cast<int>(rows.size()));
  noSwitchTable_->setVerticalHeaderLabels(rows);

  if (!shown_) {
    setNote(noSwitchNote_, QStringLiteral("Нет расчёта."));
    noSwitchTable_->setRowCount(0);
    return;
  }
  if (!analysisReady_ || !analysis_.NoSwitchDone) {
    setNote(noSwitchNote_, analysisReady_ ? QStringLiteral("Сравнение не получено: поиск остановлен ошибкой.")
                                          : QStringLiteral("Идёт поиск лучшего плана без переключения…"));
    noSwitchTable_->setRowCount(0);
    return;
  }

  std::optional<TPlanOutcome> with;
  if (shown_->Plan) {
    try {
      with = EvaluatePlan(shown_->Problem, *shown_->Plan);
    } catch (const Exception &) {
    }
  }
  const std::optional<TRankedPlan> &without = analysis_.NoSwitch;
  const QString none = QStringLiteral("—");
  for (int t = 0; t < TitleCount; ++t) {
    noSwitchTable_->setItem(t, 0, item(with ? ReportText::number(shown_->Plan->Stock[t], sep) : none));
    noSwitchTable_->setItem(t, 1, item(without ? ReportText::number(without->Plan.Stock[t], sep) : none));
  }
  auto money = [&](int row, double a, double b, bool haveA, bool haveB) {
    noSwitchTable_->setItem(row, 0, item(haveA ? ReportText::number(a, sep) : none));
    noSwitchTable_->setItem(row, 1, item(haveB ? ReportText::number(b, sep) : none));
    const double difference = StoreDouble(static_cast<long double>(haveA ? a : 0.0) - (haveB ? b : 0.0));
    noSwitchTable_->setItem(row, 2, item(ReportText::money(difference, sep)));
    return difference;
  };
  for (int t = 0; t < TitleCount; ++t)
    money(TitleCount + t, with ? with->Profit[t] : 0, without ? without->Outcome.Profit[t] : 0, with.has_value(),
          without.has_value());
  const double worth =
      money(2 * TitleCount, with ? with->Total : 0, without ? without->Outcome.Total : 0, with.has_value(),
            without.has_value());

  QString note = QStringLiteral("Лучший план, если бы никто из не получивших газету не брал другую (все доли "
                                "переключения 0), и его итог. ");
  if (!without)
    note += QStringLiteral("Без переключения ни один план не приносит прибыли; его итог считается равным 0. ");
  note += QStringLiteral("Переключение покупателей стоит при этих таблицах %1 в день: на столько итог с ним больше.")
              .arg(ReportText::money(worth, sep));
  if (shown_->Cancelled || analysis_.NoSwitchStopped)
    note += QStringLiteral(" Расчёт был прерван, поэтому планы — лучшие из проверенных.");
  setNote(noSwitchNote_, note);
}

void DetailsWindow::closeEvent(QCloseEvent *event) {
  // Nobody waits for the best plans of a closed window.
  stopAnalysis();
  keepPlace();
  QWidget::closeEvent(event);
}

void DetailsWindow::showEvent(QShowEvent *event) {
  // The first time the size and place kept, then each time within the
  // screen, which may have changed meanwhile.
  if (!placed_)
    RestoreWindowPlace(this, PlaceKey);
  else
    FitIntoScreen(this);
  placed_ = true;
  QWidget::showEvent(event);
}

void DetailsWindow::keepPlace() const {
  if (placed_)
    KeepWindowPlace(this, PlaceKey);
}

void DetailsWindow::setNote(QLabel *label, const QString &text, const QString &hint) {
  label->setProperty(NoteProperty, text);
  label->setText(hint.isEmpty() ? text : text + QLatin1Char(' ') + hint);
}

QString DetailsWindow::noteText(const QLabel *label) {
  const QVariant text = label->property(NoteProperty);
  return text.isValid() ? text.toString() : label->text();
}

