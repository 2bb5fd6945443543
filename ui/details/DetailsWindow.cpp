#include "ui/details/DetailsWindow.h"

#include "ui/details/DetailsAnalysis.h"
#include "ui/details/DetailsParts.h"
#include "ui/main/Titles.h"
#include "ui/settings/UserSettings.h"

#include "core/NumberText.h"

#include <QAction>
#include <QChartView>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace DetailsParts;

namespace {

const QString PlaceKey = QStringLiteral("details");
// The property of a note's label that holds the note without its on-screen
// hint.
const char *const NoteProperty = "reportText";

} // namespace

DetailsWindow::DetailsWindow(QWidget *parent) : QWidget(parent, Qt::Window) {
  setAttribute(Qt::WA_DeleteOnClose, false);
  resize(980, 640);

  auto *layout = new QVBoxLayout(this);
  state_ = new QLabel(this);
  state_->setWordWrap(true);
  state_->setObjectName(QStringLiteral("state"));
  layout->addWidget(state_);

  tabs_ = new QTabWidget(this);
  layout->addWidget(tabs_, 1);

  // The tabs, each with its note above it, and each table and chart named
  // after its tab for assistive technology.
  buildPlanTab();
  buildTopTab();
  buildNoSwitchTab();
  buildChartsTab();
  buildWarningsTab();
  buildLimitsTab();
  buildWeekTab();
  buildDaysTab();
  buildRangesTab();

  // The window's keys: each means here what it means in the main window,
  // and no key means two things.
  saveReportAction_ = new QAction(this);
  saveReportAction_->setShortcut(saveReportKey());
  connect(saveReportAction_, &QAction::triggered, this, &DetailsWindow::askSaveReport);
  addAction(saveReportAction_);
  closeAction_ = new QAction(this);
  QAction *closeAction = closeAction_;
  closeAction->setShortcuts(QKeySequence::keyBindings(QKeySequence::Cancel));
  connect(closeAction, &QAction::triggered, this, &QWidget::close);
  addAction(closeAction);
  helpAction_ = new QAction(this);
  QAction *help = helpAction_;
  help->setShortcuts(QKeySequence::keyBindings(QKeySequence::HelpContents));
  connect(help, &QAction::triggered, this, &DetailsWindow::helpRequested);
  addAction(help);

  auto *buttons = new QHBoxLayout;
  reportButton_ = new QPushButton(this);
  connect(reportButton_, &QPushButton::clicked, saveReportAction_, &QAction::trigger);
  buttons->addWidget(reportButton_);
  buttons->addStretch(1);
  closeButton_ = new QPushButton(this);
  QPushButton *close = closeButton_;
  connect(close, &QPushButton::clicked, closeAction, &QAction::trigger);
  buttons->addWidget(close);
  layout->addLayout(buttons);

  analysisJob_ = new TAnalysisJob(this);
  connect(analysisJob_, &TAnalysisJob::Progressed, this, &DetailsWindow::showAnalysisProgress);
  connect(analysisJob_, &TAnalysisJob::Finished, this, &DetailsWindow::analysisDone);

  // Replaces the views' own first charts (setChart hands the old one back).
  clearCalculation();
  retranslate();
}

void DetailsWindow::retranslate() {
  setWindowTitle(tr("Подробности расчёта"));
  const QString titles[] = {tr("План"),           tr("Лучшие планы"),    tr("Без переключения"),
                            tr("Графики"),        tr("Проверка данных"), tr("Ограничения"),
                            tr("План на неделю"), tr("День за днём"),    tr("Устойчивость плана")};
  for (int i = 0; i < tabs_->count() && i < int(std::size(titles)); ++i)
    tabs_->setTabText(i, titles[i]);
  // The tab bar names its scroll buttons once, as it is made, in Qt's own
  // words: they are named again here in the words of the language now in
  // effect (a context given by name, Qt's translation's and not the
  // program's).
  static const char *const TabBarContext = "QTabBar";
  for (QToolButton *button : tabs_->tabBar()->findChildren<QToolButton *>()) {
    if (button->objectName() == QStringLiteral("ScrollLeftButton"))
      button->setAccessibleName(QCoreApplication::translate(TabBarContext, "Scroll Left"));
    else if (button->objectName() == QStringLiteral("ScrollRightButton"))
      button->setAccessibleName(QCoreApplication::translate(TabBarContext, "Scroll Right"));
  }
  planTable_->setAccessibleName(tr("Разбор плана"));
  topTable_->setAccessibleName(titles[1]);
  topDaysTable_->setAccessibleName(tr("Лучшие планы по дням"));
  noSwitchTable_->setAccessibleName(titles[2]);
  warningTable_->setAccessibleName(titles[4]);
  limitsTable_->setAccessibleName(titles[5]);
  daysTable_->setAccessibleName(titles[6]);
  daysView_->setAccessibleName(tr("График итога одного дня"));
  retranslateRanges();
  warningTable_->setHorizontalHeaderLabels({tr("Что замечено"), tr("Ячейка")});
  stopButton_->setText(tr("Прервать"));
  stopButton_->setToolTip(tr("Остановить поиск: будут показаны лучшие из проверенных планов"));
  profitView_->setAccessibleName(tr("График прибыли"));
  demandView_->setAccessibleName(tr("Распределение спроса"));
  for (QPushButton *save : chartSaveButtons_) {
    save->setText(tr("Сохранить график…"));
    save->setToolTip(tr("Записать этот график в файл PNG или SVG"));
  }
  saveReportAction_->setText(tr("Сохранить отчёт…"));
  closeAction_->setText(tr("Закрыть"));
  helpAction_->setText(tr("Как считается"));
  reportButton_->setText(saveReportAction_->text());
  reportButton_->setToolTip(tr("Записать таблицы, подробности и графики в один файл PDF (%1)")
                                .arg(saveReportKey().toString(QKeySequence::NativeText)));
  closeButton_->setText(closeAction_->text());
  closeButton_->setToolTip(tr("Закрыть окно (%1)").arg(closeAction_->shortcut().toString(QKeySequence::NativeText)));
}

void DetailsWindow::changeEvent(QEvent *event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::LanguageChange)
    return;
  // The texts built in, then every table, note and chart filled again; a
  // running analysis goes on, and its results come as before.
  retranslate();
  updateState();
  fillPlan();
  fillWarnings();
  fillAnalysis();
}

QVBoxLayout *DetailsWindow::addPage(const QString &title, QLabel *&note) {
  auto *widget = new QWidget(tabs_);
  auto *box = new QVBoxLayout(widget);
  note = new QLabel(widget);
  note->setWordWrap(true);
  box->addWidget(note);
  tabs_->addTab(widget, title);
  return box;
}

DetailsWindow::~DetailsWindow() {
  // The program ends with the window open: its place is kept all the same.
  if (isVisible())
    keepPlace();
  abandonAnalysis();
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
  abandonAnalysis();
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

void DetailsWindow::showCalculation(const TStockProblem &problem, const std::optional<TOrderPlan> &plan, bool cancelled,
                                    const TPlanLimits &limits) {
  abandonAnalysis();
  TShown shown;
  shown.Problem = problem;
  shown.Plan = plan;
  shown.Cancelled = cancelled;
  shown.Separator = DecimalSeparator();
  shown.Warnings = CheckProblem(problem);
  shown.Limits = limits;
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
    text = tr("Расчёта ещё не было: нажмите «=» в главном окне, и здесь появятся его подробности.");
  } else {
    text = shown_->Cancelled
               ? tr("Последний расчёт был прерван: показан лучший из проверенных планов, а не лучший из всех.")
               : tr("Подробности последнего расчёта.");
    if (fromFile_)
      text = tr("Итоги взяты из файла и не пересчитаны: здесь разобран план из таблицы итогов, а не "
                "найденный поиском; нажмите «=», чтобы найти лучший.");
    if (tablesChanged_)
      text += tr(" Таблицы изменены после этого расчёта: подробности относятся к прежним таблицам; "
                 "нажмите «=», чтобы пересчитать.");
  }
  state_->setText(text);
  const bool warn = !shown_ || shown_->Cancelled || tablesChanged_ || fromFile_;
  state_->setStyleSheet(warn ? QStringLiteral("font-weight: bold") : QString());
  reportButton_->setEnabled(shown_.has_value());
  saveReportAction_->setEnabled(shown_.has_value());
}

bool DetailsWindow::analysisRunning() const { return analysisJob_->Running(); }

void DetailsWindow::startAnalysis() {
  analysisJob_->Start(shown_->Problem, shown_->Plan, shown_->Limits);
  startWeek();
  stopButton_->show();
}

void DetailsWindow::stopAnalysis() {
  // The week's plans are part of the analysis the button stops.
  analysisJob_->Cancel();
  weekJob_->Cancel();
}

void DetailsWindow::abandonAnalysis() {
  analysisJob_->Abandon();
  weekJob_->Abandon();
  stopButton_->hide();
}

void DetailsWindow::analysisDone(const TAnalysis &result) {
  analysis_ = result;
  stopButton_->hide();
  analysisReady_ = true;
  fillAnalysis();
  emit analysisFinished();
}

void DetailsWindow::fillAnalysis() {
  fillTop();
  fillNoSwitch();
  fillCharts();
  fillLimits();
  fillDays();
  fillRanges();
  fillWeek();
}

void DetailsWindow::closeEvent(QCloseEvent *event) {
  // Nobody waits for the best plans of a closed window, and nothing of them
  // comes to it.
  abandonAnalysis();
  keepPlace();
  QWidget::closeEvent(event);
}

void DetailsWindow::showEvent(QShowEvent *event) {
  PlaceAsShown(this, PlaceKey, placed_);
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
