#include "ui/DetailsWindow.h"

#include "platform/Exceptions.h"
#include "platform/Float.h"
#include "platform/Grids.h"
#include "platform/NumberText.h"
#include "ui/ReportText.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QCursor>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineSeries>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QSplitter>
#include <QSvgGenerator>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <map>

using ReportText::titleName;

namespace {

// The size charts are drawn at in the report and in saved pictures.
constexpr int ExportWidth = 900;
constexpr int ExportHeight = 520;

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

QString headerText(const QTableWidget *table, Qt::Orientation orientation, int section) {
  const QTableWidgetItem *header =
      orientation == Qt::Horizontal ? table->horizontalHeaderItem(section) : table->verticalHeaderItem(section);
  return header ? header->text() : QString::number(section + 1);
}

QString cellText(const QTableWidget *table, int row, int col) {
  const QTableWidgetItem *cell = table->item(row, col);
  return cell ? cell->text() : QString();
}

// Tabs and line breaks would break the copied table's shape.
QString flat(QString text) {
  text.replace(QLatin1Char('\t'), QLatin1Char(' '));
  text.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return text;
}

QString htmlTable(const std::vector<std::vector<QString>> &rows, bool headerRow, bool headerCol) {
  QString html = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">");
  for (size_t r = 0; r < rows.size(); ++r) {
    html += QStringLiteral("<tr>");
    for (size_t c = 0; c < rows[r].size(); ++c) {
      const bool head = (headerRow && r == 0) || (headerCol && c == 0);
      const QString tag = head ? QStringLiteral("th") : QStringLiteral("td");
      const QString align = head ? QString() : QStringLiteral(" align=\"right\"");
      html += QStringLiteral("<%1%2>%3</%1>").arg(tag, align, rows[r][c].toHtmlEscaped());
    }
    html += QStringLiteral("</tr>");
  }
  return html + QStringLiteral("</table>");
}

std::vector<std::vector<QString>> widgetRows(const QTableWidget *table) {
  std::vector<std::vector<QString>> rows;
  std::vector<QString> head{QString()};
  for (int c = 0; c < table->columnCount(); ++c)
    head.push_back(headerText(table, Qt::Horizontal, c));
  rows.push_back(head);
  for (int r = 0; r < table->rowCount(); ++r) {
    std::vector<QString> row{headerText(table, Qt::Vertical, r)};
    for (int c = 0; c < table->columnCount(); ++c)
      row.push_back(cellText(table, r, c));
    rows.push_back(row);
  }
  return rows;
}

std::vector<std::vector<QString>> gridRows(const TStringGrid *grid) {
  std::vector<std::vector<QString>> rows;
  for (int r = 0; r < grid->RowCount(); ++r) {
    std::vector<QString> row;
    for (int c = 0; c < grid->ColCount(); ++c)
      row.push_back(QString::fromStdString(grid->GetCell(c, r)));
    rows.push_back(row);
  }
  return rows;
}

// The captions of the three boxes of the main window.
const char *const PricesCaption = "Цены на газету";
const char *const DemandCaption = "Спрос на газету";
const char *const ResultsCaption = "Итоги";

// The demand distribution of a title: the normalised frequencies by level,
// levels in order, equal levels together.
std::vector<std::pair<int32_t, double>> distribution(const TStockProblem &problem, int t) {
  std::map<int32_t, long double> byLevel;
  const int count = std::clamp<int32_t>(problem.LevelCount, 0, MaxLevelCount);
  for (int k = 0; k < count; ++k)
    byLevel[problem.Level[k]] += problem.Frequency[t][k];
  std::vector<std::pair<int32_t, double>> points;
  for (const auto &[level, frequency] : byLevel)
    points.emplace_back(level, static_cast<double>(frequency));
  return points;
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
    view = new QChartView(holder);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(240, 200);
    view->setObjectName(kind == ChartKind::Profit ? QStringLiteral("profitChart") : QStringLiteral("demandChart"));
    box->addWidget(view, 1);
    auto *save = new QPushButton(QStringLiteral("Сохранить график…"), holder);
    save->setToolTip(QStringLiteral("Записать этот график в файл PNG или SVG"));
    connect(save, &QPushButton::clicked, this, [this, kind] { saveChartAsked(kind); });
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
  warningTable_->horizontalHeader()->setStretchLastSection(true);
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

  auto *buttons = new QHBoxLayout;
  reportButton_ = new QPushButton(QStringLiteral("Сохранить отчёт…"), this);
  reportButton_->setToolTip(QStringLiteral("Записать таблицы, подробности и графики в один файл PDF (Ctrl+S)"));
  reportButton_->setShortcut(QKeySequence::Save);
  connect(reportButton_, &QPushButton::clicked, this, &DetailsWindow::askSaveReport);
  buttons->addWidget(reportButton_);
  buttons->addStretch(1);
  auto *close = new QPushButton(QStringLiteral("Закрыть"), this);
  connect(close, &QPushButton::clicked, this, &QWidget::close);
  buttons->addWidget(close);
  layout->addLayout(buttons);

  auto *help = new QAction(this);
  help->setShortcuts(QKeySequence::keyBindings(QKeySequence::HelpContents));
  connect(help, &QAction::triggered, this, &DetailsWindow::helpRequested);
  addAction(help);

  progressTimer_ = new QTimer(this);
  progressTimer_->setInterval(50);
  connect(progressTimer_, &QTimer::timeout, this, &DetailsWindow::updateProgress);

  // Replaces the views' own first charts (setChart hands the old one back).
  clearCalculation();
}

DetailsWindow::~DetailsWindow() { joinWorker(); }

void DetailsWindow::setTables(TStringGrid *prices, TStringGrid *demand, TStringGrid *results) {
  prices_ = prices;
  demand_ = demand;
  results_ = results;
}

void DetailsWindow::setCellNamer(std::function<QString(const TStringGrid *, int, int)> namer) {
  namer_ = std::move(namer);
  fillWarnings();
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
    planNote_->setText(QStringLiteral("Нет расчёта."));
    planTable_->setRowCount(0);
    return;
  }
  if (!shown_->Plan) {
    planNote_->setText(QStringLiteral("Ни один план не приносит прибыли с этими таблицами, поэтому таблица «Итоги» "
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
    planNote_->setText(QStringLiteral("План нельзя разобрать: %1.").arg(QString::fromStdString(e.Message)));
    planTable_->setRowCount(0);
    return;
  }
  planNote_->setText(
      QStringLiteral("План из таблицы «Итоги»: %1, %2 и %3 экз. Количества — средние за день по частотам спроса; "
                     "деньги — в тех же единицах, что цены. Спрос, уходящий от распроданной газеты, предлагается "
                     "целиком каждой из двух других газет. Подсказки строк объясняют каждую строку.")
          .arg(plan.Stock[0])
          .arg(plan.Stock[1])
          .arg(plan.Stock[2]));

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
    warningNote_->setText(QStringLiteral("Нет расчёта."));
    return;
  }
  const std::vector<TInputWarning> &warnings = shown_->Warnings;
  warningTable_->setRowCount(static_cast<int>(warnings.size()));
  for (int r = 0; r < static_cast<int>(warnings.size()); ++r) {
    const ReportText::TWarningCell cell = ReportText::warningCell(shown_->Problem, warnings[size_t(r)]);
    const QString where = cell.Table == ReportText::TWarningCell::None ? QString()
                                                                        : cellName(gridOf(cell.Table), cell.Col, cell.Row);
    const QString tip = QStringLiteral("Двойной щелчок или Enter — перейти к этой ячейке в главном окне");
    warningTable_->setItem(r, 0, item(ReportText::warningText(warnings[size_t(r)]), tip, false));
    warningTable_->setItem(r, 1, item(where, tip, false));
  }
  warningNote_->setText(
      warnings.empty()
          ? QStringLiteral("В данных не замечено ничего необычного.")
          : QStringLiteral("Замечаний: %1. Это допустимые данные, которые, возможно, введены не так, как задумано; "
                           "расчёт они не меняют. Двойной щелчок по замечанию переходит к его ячейке.")
                .arg(warnings.size()));
}

QString DetailsWindow::cellName(const TStringGrid *grid, int col, int row) const {
  if (grid && namer_)
    return namer_(grid, col, row);
  const char *box = grid == prices_ ? PricesCaption : DemandCaption;
  auto caption = [grid](int c, int r) { return grid ? QString::fromStdString(grid->GetCell(c, r)) : QString(); };
  if (grid == demand_ || !grid) {
    const QString rowName = row == 0 ? QStringLiteral("Спрос") : titleName(row - 1);
    return QStringLiteral("«%1», строка «%2», столбец %3").arg(QString::fromUtf8(box), rowName).arg(col);
  }
  return QStringLiteral("«%1», строка «%2», столбец «%3»")
      .arg(QString::fromUtf8(box), caption(0, row), caption(col, 0));
}

TStringGrid *DetailsWindow::gridOf(int table) const {
  return table == ReportText::TWarningCell::Prices ? prices_ : table == ReportText::TWarningCell::Demand ? demand_ : nullptr;
}

void DetailsWindow::activateWarning(int row) {
  if (!shown_ || row < 0 || row >= static_cast<int>(shown_->Warnings.size()))
    return;
  const ReportText::TWarningCell cell = ReportText::warningCell(shown_->Problem, shown_->Warnings[size_t(row)]);
  if (cell.Table != ReportText::TWarningCell::None)
    emit cellActivated(gridOf(cell.Table), cell.Col, cell.Row);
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
  topNote_->setText(QStringLiteral("Идёт поиск лучших планов: проверено %1 из %2.")
                        .arg(locale.toString(job_->Control.Examined()), totalText));
}

void DetailsWindow::fillAnalysis() {
  const char sep = shown_ ? shown_->Separator : '.';
  QStringList columns;
  for (int t = 0; t < TitleCount; ++t)
    columns << QStringLiteral("Запас: %1").arg(titleName(t));
  for (int t = 0; t < TitleCount; ++t)
    columns << QStringLiteral("Прибыль: %1").arg(titleName(t));
  columns << QStringLiteral("Итого") << QStringLiteral("Меньше лучшего на");
  topTable_->clearContents();
  topTable_->setColumnCount(static_cast<int>(columns.size()));
  topTable_->setHorizontalHeaderLabels(columns);
  topTable_->setRowCount(0);

  if (!shown_) {
    topNote_->setText(QStringLiteral("Нет расчёта."));
  } else if (!analysisReady_) {
    topNote_->setText(QStringLiteral("Идёт поиск лучших планов…"));
  } else if (analysis_.Error && analysis_.Top.empty()) {
    QString message = QStringLiteral("ошибка");
    try {
      std::rethrow_exception(analysis_.Error);
    } catch (const std::exception &e) {
      message = QString::fromUtf8(e.what());
    } catch (...) {
    }
    topNote_->setText(QStringLiteral("Поиск остановлен ошибкой: %1.").arg(message));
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
    topNote_->setText(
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
      {QStringLiteral("С переключением"), QStringLiteral("Без переключения"), QStringLiteral("Разница")});
  QStringList rows;
  for (int t = 0; t < TitleCount; ++t)
    rows << QStringLiteral("Запас: %1").arg(titleName(t));
  for (int t = 0; t < TitleCount; ++t)
    rows << QStringLiteral("Прибыль: %1").arg(titleName(t));
  rows << QStringLiteral("Итого");
  noSwitchTable_->setRowCount(static_cast<int>(rows.size()));
  noSwitchTable_->setVerticalHeaderLabels(rows);

  if (!shown_) {
    noSwitchNote_->setText(QStringLiteral("Нет расчёта."));
    noSwitchTable_->setRowCount(0);
    return;
  }
  if (!analysisReady_ || !analysis_.NoSwitchDone) {
    noSwitchNote_->setText(analysisReady_ ? QStringLiteral("Сравнение не получено: поиск остановлен ошибкой.")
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
  noSwitchNote_->setText(note);
}

QChart *DetailsWindow::makeChart(ChartKind kind, int pixels) const {
  auto *chart = new QChart;
  chart->legend()->setAlignment(Qt::AlignBottom);
  chart->setMargins(QMargins(4, 4, 4, 4));
  const char sep = shown_ ? shown_->Separator : '.';
  chart->setLocalizeNumbers(true);
  chart->setLocale(sep == ',' ? QLocale(QLocale::Russian) : QLocale::c());
  auto *x = new QValueAxis(chart);
  auto *y = new QValueAxis(chart);
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  x->setLabelFormat(QStringLiteral("%.0f"));
  y->setLabelFormat(QStringLiteral("%.6g"));

  if (kind == ChartKind::Profit) {
    chart->setTitle(QStringLiteral("Итог, если менять запас одной газеты (другие — как в плане)"));
    x->setTitleText(QStringLiteral("Запас газеты, экз."));
    y->setTitleText(QStringLiteral("Итого, прибыль за день"));
  } else {
    chart->setTitle(QStringLiteral("Распределение спроса"));
    x->setTitleText(QStringLiteral("Спрос, экз. в день"));
    y->setTitleText(QStringLiteral("Доля дней, %"));
  }
  if (!shown_)
    return chart;

  double minX = 0, maxX = 1, minY = 0, maxY = 1;
  bool any = false;
  for (int t = 0; t < TitleCount; ++t) {
    auto *series = new QLineSeries(chart);
    series->setName(titleName(t));
    QList<QPointF> points;
    int marked = -1;
    if (kind == ChartKind::Profit) {
      const std::vector<TCurvePoint> curve = ThinCurve(analysis_.Curve[t], std::max(pixels, 4));
      const int32_t best = analysis_.CurvePlan ? analysis_.CurvePlan->Stock[t] : -1;
      for (const TCurvePoint &point : curve) {
        if (point.Stock == best)
          marked = static_cast<int>(points.size());
        points.append(QPointF(point.Stock, point.Total));
      }
    } else {
      series->setPointsVisible(true);
      for (const auto &[level, frequency] : distribution(shown_->Problem, t))
        points.append(QPointF(level, frequency));
    }
    series->replace(points);
    if (marked >= 0) {
      series->setPointConfiguration(marked, {{QXYSeries::PointConfiguration::Visibility, true},
                                             {QXYSeries::PointConfiguration::Size, 8.0}});
    }
    chart->addSeries(series);
    series->attachAxis(x);
    series->attachAxis(y);
    for (const QPointF &p : points) {
      if (!any) {
        minX = maxX = p.x();
        minY = maxY = p.y();
        any = true;
      }
      minX = std::min(minX, p.x());
      maxX = std::max(maxX, p.x());
      minY = std::min(minY, p.y());
      maxY = std::max(maxY, p.y());
    }
    auto *self = const_cast<DetailsWindow *>(this);
    connect(series, &QXYSeries::hovered, self, [self, series, kind, t](const QPointF &point, bool state) {
      if (!state) {
        QToolTip::hideText();
        return;
      }
      const char s = self->shown_ ? self->shown_->Separator : '.';
      // The nearest point of the curve, not the place on the line.
      QPointF nearest = point;
      qreal distance = -1;
      const QList<QPointF> all = series->points();
      for (const QPointF &p : all) {
        const qreal d = std::abs(p.x() - point.x());
        if (distance < 0 || d < distance) {
          distance = d;
          nearest = p;
        }
      }
      self->hoverText_ =
          kind == ChartKind::Profit
              ? QStringLiteral("%1: запас %2 экз., итого %3")
                    .arg(titleName(t), ReportText::number(nearest.x(), s), ReportText::number(nearest.y(), s))
              : QStringLiteral("%1: спрос %2 экз. в %3 % дней")
                    .arg(titleName(t), ReportText::number(nearest.x(), s), ReportText::number(nearest.y(), s));
      QToolTip::showText(QCursor::pos(), self->hoverText_);
    });
  }
  if (minX == maxX)
    maxX = minX + 1;
  if (minY == maxY)
    maxY = minY + 1;
  const double margin = (maxY - minY) * 0.05;
  x->setRange(minX, maxX);
  y->setRange(kind == ChartKind::Demand ? std::min(0.0, minY) : minY - margin, maxY + margin);
  // Round figures on the axes; the stocks' axis keeps its ends, 0 and the
  // largest level.
  y->applyNiceNumbers();
  if (maxX - minX >= 10) {
    x->setTickType(QValueAxis::TicksDynamic);
    // 1, 2, 5, 10, 20, 50, ... copies: the first that gives at most 10 ticks.
    double step = 1;
    for (int i = 0; (maxX - minX) / step > 10; ++i)
      step *= i % 3 == 1 ? 2.5 : 2;
    x->setTickAnchor(0);
    x->setTickInterval(step);
  }
  return chart;
}

QChartView *DetailsWindow::chartView(ChartKind kind) const {
  return kind == ChartKind::Profit ? profitView_ : demandView_;
}

void DetailsWindow::fillCharts() {
  if (!shown_)
    chartNote_->setText(QStringLiteral("Нет расчёта."));
  else if (!analysisReady_)
    chartNote_->setText(QStringLiteral("Идёт расчёт кривых…"));
  else
    chartNote_->setText(QStringLiteral("Наведите указатель на кривую, чтобы увидеть её значения. Отмечен запас "
                                       "плана, вокруг которого построены кривые."));
  for (ChartKind kind : {ChartKind::Profit, ChartKind::Demand})
    rethin(kind);
}

void DetailsWindow::rethin(ChartKind kind) {
  QChartView *view = chartView(kind);
  int pixels = static_cast<int>(view->chart()->plotArea().width());
  if (pixels <= 0)
    pixels = std::max(view->width() - 80, 4);
  QChart *old = view->chart();
  QChart *chart = makeChart(kind, pixels);
  thinnedTo_[kind == ChartKind::Profit ? 0 : 1] = pixels;
  // The profit curves are thinned again when the plot area changes width.
  if (kind == ChartKind::Profit)
    connect(chart, &QChart::plotAreaChanged, this, [this](const QRectF &area) {
      const int width = static_cast<int>(area.width());
      const int longest = static_cast<int>(std::max({analysis_.Curve[0].size(), analysis_.Curve[1].size(),
                                                     analysis_.Curve[2].size()}));
      if (width > 0 && width != thinnedTo_[0] && longest > std::min(width, thinnedTo_[0]))
        QTimer::singleShot(0, this, [this] { rethin(ChartKind::Profit); });
    });
  view->setChart(chart);
  delete old;
}

void DetailsWindow::closeEvent(QCloseEvent *event) {
  // Nobody waits for the best plans of a closed window.
  stopAnalysis();
  QWidget::closeEvent(event);
}

void DetailsWindow::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

QString DetailsWindow::reportHtml(const QString &profitChart, const QString &demandChart) const {
  const QLocale russian(QLocale::Russian);
  QString html = QStringLiteral("<html><body>");
  html += QStringLiteral("<h1>Проблема запасов: подробности расчёта</h1>");
  html += QStringLiteral("<p>Отчёт составлен %1.</p>")
              .arg(russian.toString(QDateTime::currentDateTime(), QStringLiteral("d MMMM yyyy, HH:mm")).toHtmlEscaped());
  html += QStringLiteral("<p>%1</p>").arg(stateText().toHtmlEscaped());

  auto section = [&html](const QString &title, const QString &body, bool pageBreak = false) {
    html += pageBreak ? QStringLiteral("<h2 style=\"page-break-before: always\">%1</h2>").arg(title.toHtmlEscaped())
                      : QStringLiteral("<h2>%1</h2>").arg(title.toHtmlEscaped());
    html += body;
  };
  auto note = [](const QLabel *label) { return QStringLiteral("<p>%1</p>").arg(label->text().toHtmlEscaped()); };

  if (prices_)
    section(QString::fromUtf8(PricesCaption), htmlTable(gridRows(prices_), true, true));
  if (demand_)
    section(QString::fromUtf8(DemandCaption), htmlTable(gridRows(demand_), false, true));
  if (results_)
    section(QString::fromUtf8(ResultsCaption), htmlTable(gridRows(results_), true, true));
  section(QStringLiteral("Разбор плана"),
          note(planNote_) + (planTable_->rowCount() ? htmlTable(widgetRows(planTable_), true, true) : QString()));
  section(QStringLiteral("Лучшие планы"),
          note(topNote_) + (topTable_->rowCount() ? htmlTable(widgetRows(topTable_), true, true) : QString()), true);
  section(QStringLiteral("Без переключения"),
          note(noSwitchNote_) +
              (noSwitchTable_->rowCount() ? htmlTable(widgetRows(noSwitchTable_), true, true) : QString()));
  std::vector<std::vector<QString>> warnings{{QStringLiteral("Что замечено"), QStringLiteral("Ячейка")}};
  for (int r = 0; r < warningTable_->rowCount(); ++r)
    warnings.push_back({cellText(warningTable_, r, 0), cellText(warningTable_, r, 1)});
  section(QStringLiteral("Проверка данных"),
          note(warningNote_) + (warnings.size() > 1 ? htmlTable(warnings, true, false) : QString()));
  section(QStringLiteral("Графики"),
          note(chartNote_) + QStringLiteral("<p><img src=\"%1\" width=\"600\"></p><p><img src=\"%2\" width=\"600\"></p>")
                                 .arg(profitChart, demandChart),
          true);
  return html + QStringLiteral("</body></html>");
}

namespace {

// Draws a chart at the export size.
template <class Paint> void drawChart(QChart *chart, Paint &&paint) {
  QChartView view(chart);
  view.setRenderHint(QPainter::Antialiasing);
  view.resize(ExportWidth, ExportHeight);
  view.setAttribute(Qt::WA_DontShowOnScreen);
  view.show();
  QApplication::processEvents();
  paint(view);
}

QString fileError(const QFile &file) {
  return QStringLiteral("Не удалось записать файл «%1»: %2").arg(file.fileName(), file.errorString());
}

} // namespace

void DetailsWindow::fillReport(QTextDocument &document) {
  QImage images[2];
  for (ChartKind kind : {ChartKind::Profit, ChartKind::Demand})
    drawChart(makeChart(kind, ExportWidth - 120), [&](QChartView &view) {
      images[kind == ChartKind::Profit ? 0 : 1] = view.grab().toImage();
    });

  document.setDefaultFont(QFont(QStringLiteral("Liberation Sans"), 9));
  const QString profitName = QStringLiteral("chart://profit"), demandName = QStringLiteral("chart://demand");
  document.addResource(QTextDocument::ImageResource, QUrl(profitName), images[0]);
  document.addResource(QTextDocument::ImageResource, QUrl(demandName), images[1]);
  document.setHtml(reportHtml(profitName, demandName));
}

bool DetailsWindow::saveReport(const QString &path, QString *error) {
  QTextDocument document;
  fillReport(document);

  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    if (error)
      *error = fileError(file);
    return false;
  }
  {
    QPdfWriter writer(&file);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    writer.setTitle(QStringLiteral("Подробности расчёта"));
    writer.setCreator(QStringLiteral("zapas"));
    document.print(&writer);
  }
  file.close();
  if (file.error() != QFileDevice::NoError) {
    if (error)
      *error = fileError(file);
    return false;
  }
  return true;
}

bool DetailsWindow::saveChart(ChartKind kind, const QString &path, QString *error) {
  const bool svg = path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive);
  bool ok = true;
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    if (error)
      *error = fileError(file);
    return false;
  }
  drawChart(makeChart(kind, ExportWidth - 120), [&](QChartView &view) {
    if (svg) {
      QSvgGenerator generator;
      generator.setOutputDevice(&file);
      generator.setSize(view.size());
      generator.setViewBox(QRect(QPoint(0, 0), view.size()));
      generator.setTitle(view.chart()->title());
      QPainter painter(&generator);
      view.render(&painter);
    } else {
      ok = view.grab().toImage().save(&file, "PNG");
    }
  });
  file.close();
  if (!ok || file.error() != QFileDevice::NoError) {
    if (error)
      *error = ok ? fileError(file) : QStringLiteral("Не удалось записать рисунок в файл «%1».").arg(path);
    return false;
  }
  return true;
}

namespace {

QString askFileName(QWidget *parent, const QString &caption, const QString &name, const QStringList &filters,
                    const QString &suffix) {
  QFileDialog dialog(parent, caption);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilters(filters);
  dialog.setDefaultSuffix(suffix);
  dialog.selectFile(name);
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString &filter) {
    dialog.setDefaultSuffix(filter.contains(QStringLiteral("*.svg")) ? QStringLiteral("svg") : QStringLiteral("png"));
  });
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return QString();
  return dialog.selectedFiles().first();
}

} // namespace

void DetailsWindow::askSaveReport() {
  if (!shown_)
    return;
  const QString date = QDate::currentDate().toString(Qt::ISODate);
  const QString path = askFileName(this, QStringLiteral("Сохранить отчёт"), QStringLiteral("Отчёт %1.pdf").arg(date),
                                   {QStringLiteral("Документ PDF (*.pdf)")}, QStringLiteral("pdf"));
  if (path.isEmpty())
    return;
  QString error;
  if (!saveReport(path, &error))
    QMessageBox::warning(this, windowTitle(), error);
}

void DetailsWindow::saveChartAsked(ChartKind kind) {
  const QString name = kind == ChartKind::Profit ? QStringLiteral("Прибыль.png") : QStringLiteral("Спрос.png");
  const QString path = askFileName(this, QStringLiteral("Сохранить график"), name,
                                   {QStringLiteral("Рисунок PNG (*.png)"), QStringLiteral("Рисунок SVG (*.svg)")},
                                   QStringLiteral("png"));
  if (path.isEmpty())
    return;
  QString error;
  if (!saveChart(kind, path, &error))
    QMessageBox::warning(this, windowTitle(), error);
}
