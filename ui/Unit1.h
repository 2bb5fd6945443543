#pragma once

// The main window: the price, demand and result tables, "+" and "-" for the
// demand table's columns, and "=" for the calculation.

#include "platform/Forms.h"

#include <exception>

class QProgressDialog;
class TCaseDocument;
class TRangeCommands;
class QTimer;
class TSearchJob;
class TStringGrid;
struct TOrderPlan;
struct TPlanOutcome;

class TForm1 : public TForm {
  Q_OBJECT
public:
  explicit TForm1(QWidget *parent = nullptr);
  ~TForm1() override;

  static constexpr int MaxDemandColumns = 100;
  static constexpr int MinDemandColumns = 3;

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

  // The search "=" started, running on a worker thread while the window
  // stays responsive.
  TSearchJob *Search = nullptr;
  // Shown when a search lasts longer than ProgressDelayMs: how far it has
  // got, and a way to cancel it (its button, or Esc).
  QProgressDialog *Progress = nullptr;
  static constexpr int ProgressDelayMs = 500;

  // The results box caption while it shows the best of the plans examined
  // by a cancelled search, not the optimum.
  static const char *const CancelledCaption;

  // The tables as a document: case files, the kept tables, undo.
  TCaseDocument *Document = nullptr;
  // Copy, cut, paste, clear and select all on ranges of cells.
  TRangeCommands *Ranges = nullptr;

  // Opens a case file, as "Открыть…" does; a bad file is shown in the
  // error box and leaves the tables as they are.
  bool OpenFile(const QString &Path);

protected:
  // Closing the window asks about unsaved changes to an open file, keeps
  // the tables for the next session and cancels a running search.
  void closeEvent(QCloseEvent *event) override;
  // A case file dropped onto the window opens.
  void dragEnterEvent(QDragEnterEvent *event) override;
  void dropEvent(QDropEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void SearchImproved(const TOrderPlan &Plan, const TPlanOutcome &Outcome);
  void SearchFinished(bool Cancelled, std::exception_ptr Error);
  void ShowProgress();
  void UpdateProgress();

  char ResultSeparator = '.'; // the decimal separator of the running calculation
  QTimer *ProgressTimer = nullptr;
};

extern TForm1 *Form1;
