#pragma once

// "Расчёт" -> "Спрос по истории продаж…": the seller's record of days
// (delivered and sold copies of each title) typed into a grid, pasted from a
// spreadsheet or read from a CSV file; per title what it says (days, days
// sold out, mean sales, the estimated mean demand, the tail) and a chart of
// the sales taken as demand beside the estimate (model/DemandHistory.h);
// and "Заполнить таблицу спроса", which puts the estimates into the main
// window's demand table (model/DemandTable.h) as one undoable step and keeps
// the record with the case. "Отмена" changes nothing.
//
// A record whose day column holds dates may be split into kinds of day
// (WeekChoice, ui/record/WeekPanel.h: all days alike; weekdays, Saturday and
// Sunday; each weekday) and weigh its recent days more (a half-life in
// days): each applies at once, and what the window shows and fills is the
// kind of day chosen below the tabs (by default the kind of the day after
// the record's newest date), as EstimateWeek (model/WeekDemand.h) gives it.
// Each title's figures say whether its demand differs by weekday (the
// log-rank test's verdict and p-value) and how many days each kind has, a
// kind of too few taking the estimate of all days. The tab "План на
// неделю" searches a plan per kind of day on a worker with the main
// window's prices, shares and limits (WeekPlansPanel), again at every
// change and stopped when the window closes. The view is kept with the
// record (TCaseRecord::View). Each title has a tab
// beside the grid, its chart drawn as the details window's demand chart
// (ui/details/DetailsParts.h, makeStemChart); a tab's page scrolls where the window
// is too small for it. The window keeps its size and place (and whether it
// is maximised) within the screen's free area, as the other windows do
// (ui/settings/UserSettings.h); Esc and its close button close it, asking first
// when what was typed would be lost.
//
// The grid is the record's text: row r is line r of the record (the header
// row is line 1), column c its column c, so that a fault the reader names
// by line and column is the cell at (c, r), which becomes current. Its
// caption column numbers the lines, its caption row the columns. A range
// pasted into the first cell (the header row's first) is a whole record
// and replaces the grid's, and so is one whose first row is a header row
// (IsSalesRecordHeader) wherever it lands, except that days under the
// grid's own header go below its days; elsewhere a range fills cells as in
// the main tables.
// Either way the grid grows for it (up to MaxDays days and
// CaseFile::MaxRecordColumns columns). The window has undo of its own for
// its pastes, cuts and files read, which its "Отмена" drops with the rest.
//
// A CSV file is read as document/SalesRecordCsv.h reads one, within
// MaxFileSize bytes, MaxDays days and lines of MaxLineLength characters,
// opened as the case
// files are (document/RegularFile.h); what it holds is shown in the
// grid as the window writes a record: the day column if it has one, then
// each title's delivered and sold copies under its name in the window.

#include "document/CaseFile.h"
#include "document/SalesRecordCsv.h"
#include "model/DemandTable.h"
#include "model/WeekDemand.h"

#include <QDialog>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <utility>

class QChart;
class QComboBox;
class QChartView;
class QPointF;
class QTabWidget;
class QLabel;
class QPushButton;
class QTimer;
class QUndoStack;
class TCaseRecord;
class TRangeCommands;
class TStringGrid;
class TTitles;
class WeekChoice;
class WeekPlansPanel;

class DemandWindow : public QDialog {
  Q_OBJECT
public:
  // What the window fills: the main window's demand grid, on its undo
  // stack, and the case's record; the titles name the columns.
  struct TTarget {
    TStringGrid *Demand = nullptr;
    QUndoStack *Stack = nullptr;
    TCaseRecord *Record = nullptr;
    TTitles *Titles = nullptr;
    // Says in the main window's status bar what the fill did, and that it
    // was undone; called from the undo stack, after this window has gone.
    std::function<void(const QString &)> ShowStatus;
    // The main window's tables as "=" reads them: their prices, shares and
    // limits price the week's plans. None: no week's plans.
    std::function<TCaseTables()> Tables;
  };

  // With the case's record in the grid, or the expected headers alone.
  DemandWindow(QWidget *Parent, const TTarget &Target);
  ~DemandWindow() override;

  // The days the grid holds below its header row.
  static constexpr int MaxDays = CaseFile::MaxRecordRows - 1;
  // Empty rows kept below the last that holds a text, for typing.
  static constexpr int SpareRows = 20;
  // A file's lines are at most this many characters: a line of the grid,
  // 16 cells of 256 characters, quoted with every quote doubled, is within
  // it. A file of longer lines, or of more than MaxDays days, is refused
  // before the reader goes further (a header line of 50 MB, or 10^7 days,
  // is not read through on the window's thread).
  static constexpr qsizetype MaxLineLength = 16 * 1024;
  // A larger file is refused unread: MaxDays days, each with a day text of
  // a full cell, take less than half of it.
  static constexpr qsizetype MaxFileSize = 16 * 1024 * 1024;
  // The least size the window takes, and its parts: at it, every text
  // reads whole and each title's chart has room for its legend and axes.
  static constexpr int MinimumWidth = 760, MinimumHeight = 500;
  static constexpr int MinGridWidth = 300, MinGridHeight = 150;
  static constexpr int MinChartWidth = 340, MinChartHeight = 230;

  TStringGrid *Grid() const { return grid_; }
  QPushButton *FillButton() const { return fill_; }
  QPushButton *CancelButton() const { return cancel_; }
  QPushButton *OpenButton() const { return open_; }
  // What cannot be read, a file's fault, or what a merge of levels did.
  QLabel *NoteLabel() const { return note_; }
  // Title t's figures in words, and its chart.
  QLabel *FiguresLabel(int Title) const { return figures_[static_cast<std::size_t>(Title)]; }
  QChartView *Chart(int Title) const { return charts_[static_cast<std::size_t>(Title)]; }
  // A tab per title: its figures and chart.
  QTabWidget *TitleTabs() const { return titleTabs_; }
  // The kinds of day and the recency; the kind shown and filled; the
  // week's plans; what the dates say (none, or out of order).
  WeekChoice *Week() const { return week_; }
  QComboBox *KindBox() const { return kindBox_; }
  WeekPlansPanel *WeekPlans() const { return plans_; }
  QLabel *DatesLabel() const { return dates_; }
  // The week the record gives as it was last read, if it has days.
  const std::optional<TWeekDemand> &WeekDemand() const { return weekDemand_; }
  // What the chart's read-out said last: the stem nearest to the pointer.
  QString HoverText() const { return hoverText_; }

  // Reads the grid now and shows what it says; false when it cannot be
  // read (the note says why, and the faulty cell becomes current) or holds
  // no day. Runs by itself soon after every change.
  bool Refresh();
  // Reads the CSV file at Path into the grid (undoably, in the window);
  // false, with the note saying why, when it cannot be read.
  bool OpenFile(const QString &Path);
  // Puts a record pasted as Text into the grid, replacing what it held
  // (undoably, in the window); false when Text is no range.
  bool PasteRecord(const QString &Text);
  // Reads the grid and fills the demand table from it, then closes; false,
  // filling nothing, when the record cannot be read.
  bool Fill();

  // The grid's texts as the case keeps them: the header row and the day
  // rows up to the last that holds a text, as wide as the widest.
  TTextBlock GridRecord() const;
  // Whether the grid differs from the record it opened with: closing then
  // loses what was typed.
  bool HasUnfilledChanges() const;

public slots:
  // Closes the window, asking first when that would lose what was typed
  // (HasUnfilledChanges): Esc and the window's close button come here;
  // "Отмена" closes without asking.
  void reject() override;
  void done(int Result) override;

signals:
  void StatusMessage(const QString &Text);

protected:
  // Ctrl+V in the first cell pastes a whole record (PasteRecord), and so
  // does a range whose first row is a header row, in any cell
  // (pasteWithHeader); Esc in a cell closes the window (reject).
  bool eventFilter(QObject *Watched, QEvent *Event) override;
  // The size and place kept, the screen's free area fitted into.
  void showEvent(QShowEvent *Event) override;

private:
  void openWithDialog();
  void setGridRecord(const TTextBlock &Record);
  // The changes that make the grid show Record, as one undoable step.
  void pushGridRecord(const QString &CommandText, const TTextBlock &Record);
  void numberLinesAndColumns();
  void keepSpareRows();
  QString gridText() const;
  void showTitle(int Title);
  void hoverAt(int Title, QChart *Chart, const QPointF &Place);
  bool startsWithHeader(const QString &Text) const;
  // A range with its header row: days under the grid's own header go below
  // its days, any other record replaces the grid's.
  void pasteWithHeader(const QString &Text);
  QString mergeNote() const;
  TTextBlock recordOf(const TSalesRecord &Record) const;
  // The kinds of day of the grouping in effect in the kind box, the kind of
  // the next day chosen when the grouping changed.
  void updateKinds();
  int shownKind() const;
  QString weekWords(int Title) const;
  void planWeek();

  TTarget target_;
  TStringGrid *grid_ = nullptr;
  QUndoStack *stack_ = nullptr;
  TRangeCommands *ranges_ = nullptr;
  QTimer *refresh_ = nullptr;
  QLabel *headers_ = nullptr;
  QTabWidget *titleTabs_ = nullptr;
  QString hoverText_;
  bool placed_ = false;
  // The grid's record when the window opened.
  TTextBlock opened_;
  // The cell the reader named when the grid could not be read (column,
  // row).
  std::optional<std::pair<int, int>> faultCell_;
  QLabel *note_ = nullptr;
  std::array<QLabel *, TitleCount> figures_{};
  std::array<QChartView *, TitleCount> charts_{};
  QPushButton *fill_ = nullptr, *cancel_ = nullptr, *open_ = nullptr;
  int numberedRows_ = 0, numberedCols_ = 0;

  // What the grid said when last read.
  std::optional<TSalesRecord> record_;
  std::array<TDemandEstimate, TitleCount> estimates_{}, sales_{};
  std::optional<TDemandTable> table_;
  // The table in whole numbers that "Заполнить таблицу спроса" writes: the
  // one owner of what the window says of the levels and of what it fills.
  std::optional<TWholeDemand> whole_;

  WeekChoice *week_ = nullptr;
  QComboBox *kindBox_ = nullptr;
  WeekPlansPanel *plans_ = nullptr;
  QLabel *dates_ = nullptr;
  std::optional<TWeekDemand> weekDemand_;
  // The grouping the kind box lists the kinds of.
  std::optional<TDayGrouping> listed_;
};
