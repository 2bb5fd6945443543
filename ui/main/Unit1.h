#pragma once

// The main window: the price, demand and result tables, "+" and "-" for the
// demand table's columns, and "=" for the calculation, between a menu bar
// and a status bar. The tables' cells and captions are the layout's
// (document/TableLayout.h).
//
// TForm1 is one class in several files, one for each of its jobs:
//   Unit1.cpp             the window, its boxes, grids and buttons, the
//                         initial texts, "+" and "-", closing
//   Unit1Menus.cpp        the menus and their actions
//   Unit1Status.cpp       the status bar and the progress of a search
//   Unit1Calculation.cpp  "=": reading the tables, the search, the result
//                         table, and what a file's results are
//   Unit1Results.cpp      what the results box's caption and the status
//                         line say of the results
//   Unit1Titles.cpp       the titles' names in the captions, cells in words
//   Unit1Files.cpp        case files opened from the command line and by drops
//   Unit1Limits.cpp       the plan limits: "Расчёт" -> "Ограничения…"
//   Unit1Details.cpp      the details window, the report, the help page and
//                         the data checks in the status bar

#include "document/CaseFile.h"
#include "document/TableLayout.h"
#include "model/StockModel.h"
#include "widgets/Forms.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <optional>

class CalculationHelpWindow;
class DemandWindow;
class DetailsWindow;
class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QProgressBar;
class QStatusBar;
class QTimer;
class QToolButton;
class TCaseDocument;
class TCaseRecord;
class TRangeCommands;
class TSearchJob;
class TStringGrid;
class TLimits;
class TTitles;
struct TCaseGrids;

class TForm1 : public TForm {
  Q_OBJECT
public:
  explicit TForm1(QWidget *parent = nullptr);
  ~TForm1() override;

  TGroupBox *GroupBox1 = nullptr; // demand
  TStringGrid *demandlist = nullptr;
  TSpeedButton *SpeedButton1 = nullptr; // "+"
  TSpeedButton *SpeedButton2 = nullptr; // "-"
  TGroupBox *GroupBox2 = nullptr;       // prices
  TStringGrid *pricelist = nullptr;
  TGroupBox *GroupBox3 = nullptr; // results
  TStringGrid *resultlist = nullptr;
  TSpeedButton *Button2 = nullptr; // "="

  void FormCreate(TObject *Sender);
  void SpeedButton1Click(TObject *Sender);
  void SpeedButton2Click(TObject *Sender);
  void Button2Click(TObject *Sender);

  // The area between the menu bar and the status bar that holds the three
  // boxes, with the window's 6-pixel border inside it.
  QWidget *Client = nullptr;

  // The design's pixel metrics are for a font whose average character is 5
  // pixels wide; the window's own font may be wider. Scaled() turns a design
  // length into the window's, by the ratio of the two.
  double Scale() const { return scale_; }
  int Scaled(int Design) const;

  // The grid of a table, and the table of a grid (the results' for any
  // other).
  TStringGrid *gridOf(TTable table) const;
  TTable tableOf(const TStringGrid *grid) const;

  // "Файл", "Правка", "Расчёт", "Справка" (Unit1Menus.cpp).
  QMenuBar *menuBar() const { return menuBar_; }
  QMenu *fileMenu = nullptr, *editMenu = nullptr, *calcMenu = nullptr, *helpMenu = nullptr;
  QAction *exitAction = nullptr;
  QAction *cutAction = nullptr, *copyAction = nullptr, *pasteAction = nullptr, *clearAction = nullptr,
          *selectAllAction = nullptr;
  // "Правка" -> "Переименовать газету…": the title of the current cell's
  // row or column, or any other chosen in the dialog.
  QAction *renameAction = nullptr;
  QAction *calculateAction = nullptr, *stopAction = nullptr, *addColumnAction = nullptr, *removeColumnAction = nullptr;
  QAction *aboutAction = nullptr;
  // "Справка" -> "Язык": Русский or English, at once and for the next
  // sessions (ui/settings/Language.h).
  QMenu *languageMenu = nullptr;
  QAction *russianAction = nullptr, *englishAction = nullptr;

  // "Расчёт" -> "Подробности…", "Файл" -> "Сохранить отчёт…" and "Справка"
  // -> "Как считается"; the count of the last calculation's warnings in the
  // status bar, with a warning icon before it while some of them are
  // faults (IsSeriousWarning). Neither shows during a search, nor when the
  // tables could not be read (Unit1Details.cpp).
  QAction *detailsAction = nullptr, *saveReportAction = nullptr, *calculationHelpAction = nullptr;
  QLabel *warningCount = nullptr;
  QLabel *warningIcon = nullptr;
  // Opens (or raises) the details window, on the given tab when not -1.
  DetailsWindow *showDetails(int tab = -1);
  DetailsWindow *detailsWindow() const { return details_; }
  CalculationHelpWindow *showCalculationHelp();

  // "Расчёт" -> "Спрос по истории продаж…" (Unit1Menus.cpp): the window
  // that fills the demand table from the sales record, opened (or raised)
  // with the case's record; it goes when closed.
  QAction *demandAction = nullptr;
  DemandWindow *showDemandWindow();
  DemandWindow *demandWindow() const;
  // The sales record kept with the case (ui/record/CaseRecord.h).
  TCaseRecord *SalesRecord = nullptr;

  // The status line (Unit1Status.cpp): its message, until the next one.
  QStatusBar *statusBar() const { return statusBar_; }
  void showStatus(const QString &text);
  QString statusText() const;
  QLabel *statusLabel() const { return statusLabel_; }

  // Progress of a running search in the status bar, shown once it has run
  // ProgressDelayMs: plans examined, a bar, the time left and a stop button.
  QLabel *progressLabel = nullptr;
  QProgressBar *progressBar = nullptr;
  QToolButton *stopButton = nullptr;
  static constexpr int ProgressDelayMs = 500;
  // A search expected to run longer than this says so.
  static constexpr int LongSearchSeconds = 60;
  // The plans of a search as the progress shows them: grouped digits, or the
  // cube of the plans per title when the count has no 64-bit form.
  static QString planCountText(uint64_t Count, qint64 Side);
  // "осталось около 3 мин" for an estimate in seconds.
  static QString timeLeftText(double Seconds);

  // Makes the cell current in its grid, selects its text, gives the grid the
  // focus and names the cell in words in the status bar (Unit1Titles.cpp).
  void goToCell(TStringGrid *grid, int col, int row);
  // The cell in words, as TableLayout::CellDescription has it with the
  // window's names: «Цены на газету», строка «Правда», столбец «Продажа».
  QString cellDescription(const TStringGrid *grid, int col, int row) const;
  // The titles' names, which every caption and text that names a title
  // asks (ui/main/Titles.h).
  TTitles *Titles = nullptr;
  // The plan limits "=" keeps to (ui/limits/Limits.h), part of the tables'
  // document; "Расчёт" -> "Ограничения…" sets them (Unit1Limits.cpp).
  TLimits *Limits = nullptr;
  QAction *limitsAction = nullptr;
  // Asks for the limits in their dialog and sets them, undoably; false when
  // the dialog is cancelled.
  bool askLimits();
  // Asks for the new name of Title ("Переименовать газету") and gives it,
  // undoably; false when the dialog is cancelled or nothing changes.
  bool askRenameTitle(int Title);

  // The calculation (Unit1Calculation.cpp).
  struct TCalculation {
    TStockProblem Problem; // as read and normalised
    bool HasPlan;          // some plan makes a profit
    // The best plan found; with no plan that makes a profit, ordering
    // nothing (0, 0, 0), which the result table then shows.
    TOrderPlan Plan;
    TPlanOutcome Outcome;
    bool Cancelled; // stopped before every plan was examined
    // Not searched: the plan of a result table that came with the tables
    // from a case file or the kept tables, priced for those tables.
    bool FromFile = false;
    // The plan limits it was searched within (none by default); with them,
    // NoPlanWithin when no plan meets them at all, and AtALoss when every
    // plan that does loses money: Plan is then the best of those.
    TPlanLimits Limits{};
    bool NoPlanWithin = false;
    bool AtALoss = false;
  };
  // What the result table shows: the last "=" that ran to its end or was
  // stopped, or the results that an opened file or the restored tables
  // brought (FromFile) until the next "=".
  const std::optional<TCalculation> &lastCalculation() const { return lastCalculation_; }
  // A price or demand cell, or the demand table's columns, changed since the
  // tables of the last calculation were read.
  bool tablesChangedSinceCalculation() const { return tablesChanged_; }
  bool searchRunning() const;
  // The search "=" started, running on a worker thread while the window
  // stays responsive.
  TSearchJob *Search = nullptr;

  // Gives the window the size and place it had when it was last closed
  // (under Key in the user's settings), fitted into the screen, and keeps
  // them there whenever it closes.
  void RememberPlace(const QString &Key);

  // The tables as a document: case files, the kept tables, undo.
  TCaseDocument *Document = nullptr;
  // Copy, cut, paste, clear and select all on ranges of cells.
  TRangeCommands *Ranges = nullptr;

  // Opens a case file, as "Открыть…" does; a bad file is shown in the
  // error box and leaves the tables as they are (Unit1Files.cpp).
  bool OpenFile(const QString &Path);

signals:
  // lastCalculation() is new: a search ended, or tables with results came
  // from a file (or their opening was undone or redone).
  void calculationFinished();
  void tablesChanged();
  void searchRunningChanged(bool running);

protected:
  // Closing the window asks about unsaved changes to an open file, keeps
  // the tables for the next session and stops a running search.
  void closeEvent(QCloseEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  // A new language: every text of the window said again in it.
  void changeEvent(QEvent *event) override;
  // A case file dropped onto the window, or onto a cell's editor, opens.
  void dragEnterEvent(QDragEnterEvent *event) override;
  void dropEvent(QDropEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  // The window (Unit1.cpp).
  TCaseGrids caseGrids() const;
  // The tables' captions that name no title, from the layout.
  void writeCaptions();
  void fitBoxesToScrollBars();
  void runGuarded(const std::function<void()> &command);

  // The menus (Unit1Menus.cpp).
  // The window's parts, as the constructor builds them (Unit1.cpp): the
  // bars, the boxes with their grids and buttons; the document of the
  // tables and what belongs to it; the design's size and place; what a
  // grid's change does to the window.
  void buildBoxes();
  void buildDocument();
  void placeWindow();
  void connectGrids();

  void buildMenus();
  void buildFileMenu();
  void buildEditMenu();
  void buildCalculationMenu();
  void buildHelpMenu();
  // A command of a menu: its keys (in the window), and what it does,
  // errors shown as every handler's are.
  QAction *addCommand(QMenu *menu, QList<QKeySequence> keys, const std::function<void()> &command);
  // The texts of the window's menus, boxes and buttons in the language now
  // in effect.
  void retranslate();
  // A new language: the texts, the tables' captions, and what the window
  // said of the results and in the status line, all said again.
  void languageChanged();
  // The status line's first words, before anything is calculated.
  static QString startHint();
  void updateActions();
  void showAbout();
  TStringGrid *currentGrid() const;

  // The status bar (Unit1Status.cpp).
  void buildStatusBar();
  void retranslateStatusBar();
  void balanceStatus();
  // The progress of the search that starts now, shown once it has lasted.
  void startProgress();
  void ShowProgress();
  void UpdateProgress();
  void endProgress();

  // "=" (Unit1Calculation.cpp).
  void writeResults(const TOrderPlan &Plan, const TPlanOutcome &Outcome);
  void fitResultColumns();
  void SearchImproved(const TOrderPlan &Plan, const TPlanOutcome &Outcome);
  void SearchFinished(bool Cancelled, std::exception_ptr Error);
  void tablesLoaded();
  void onTablesEdited();

  // What the results are (Unit1Results.cpp).
  enum class TResultsNote {
    Searching,              // a search runs: the best plan so far
    Optimum,                // the best plan for these tables
    Cancelled,              // the best of the plans a stopped search examined
    CancelledWithoutProfit, // a stopped search found no plan with a profit
    NoProfit,               // no plan makes a profit: order nothing
    Overflow,               // the search overflowed: its last plan
    ChangedDuringSearch,    // the results are of the tables as they were
    ChangedAfterSearch,
    FromFile,            // results that came with the tables from a file
    FromFileChanged,     // those, and the tables changed since
    NoResults,           // tables from a file, without results
    NoPlanWithinLimits,  // no plan meets the limits: not an answer
    AtALossWithinLimits, // every plan within the limits loses money: the best of them
  };
  // Says Note in the results box's caption (as far as it fits) and in the
  // status line; Examined is the plans a stopped search examined.
  void noteResults(TResultsNote note, const QString &examined = QString());
  void fitResultsCaption();

  // The titles (Unit1Titles.cpp): the captions that name titles, from
  // Titles, and their columns fitted.
  void showTitleNames();
  // The width a column's title captions need, at most MaxCaptionWidth
  // (design pixels); 0 without one.
  int captionWidth(const TStringGrid *grid, int col) const;
  static constexpr int MaxCaptionWidth = 140;

  // The details (Unit1Details.cpp).
  void buildDetails();
  void retranslateDetails();
  void updateDetails();
  // The last calculation's warnings in the status bar, and the faults the
  // results box caption names; hidden when Shown is false.
  void updateWarnings(bool Shown);

  QMenuBar *menuBar_ = nullptr;
  QStatusBar *statusBar_ = nullptr;
  QLabel *statusLabel_ = nullptr;
  double scale_ = 1;
  TStringGrid *lastGrid_ = nullptr; // the grid whose editor had the focus last
  int boxWidth_ = 0;
  int clientMinHeight_ = 0;
  int boxExtra_ = 0; // what the boxes grew by for their grids' scroll bars
  QTimer *boxFit_ = nullptr;
  QString placeKey_; // where the window keeps its place, if anywhere

  QTimer *progressDelay_ = nullptr; // shows the progress of a search that lasts
  QElapsedTimer searchClock_;

  char ResultSeparator = '.'; // the decimal separator of the running calculation
  std::optional<TCalculation> lastCalculation_;
  std::optional<TCalculation> running_; // the calculation being searched
  bool tablesChanged_ = false;
  bool changedDuringSearch_ = false;
  // The last calculation searched, with the tables' texts it was searched
  // for and its results' texts, and what the window said of it: undoing an
  // opened file that brings those texts back brings the calculation back.
  std::optional<TCalculation> searched_;
  std::optional<TCaseTables> searchedTables_, runningTables_;
  TResultsNote searchedNote_ = TResultsNote::Optimum;
  QString searchedExamined_;

  QString resultsCaption_;
  // The limits of the results shown, which their caption and tooltip name.
  TPlanLimits resultsLimits_;
  void showResultsLimits(const TPlanLimits &limits);
  // What noteResults said last, said again in a new language.
  std::optional<std::pair<TResultsNote, QString>> lastNote_;
  int faultCount_ = 0; // faults in the data of the results shown, while the tables are theirs

  DetailsWindow *details_ = nullptr;
  CalculationHelpWindow *help_ = nullptr;
  QPointer<DemandWindow> demand_;
};

extern TForm1 *Form1;
