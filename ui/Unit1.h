#pragma once

// The main window: the price, demand and result tables, "+" and "-" for the
// demand table's columns, and "=" for the calculation.

#include "platform/Forms.h"

#include <exception>

class QProgressDialog;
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

protected:
  // Closing the window cancels a running search.
  void closeEvent(QCloseEvent *event) override;

private:
  void SearchImproved(const TOrderPlan &Plan, const TPlanOutcome &Outcome);
  void SearchFinished(bool Cancelled, std::exception_ptr Error);
  void ShowProgress();
  void UpdateProgress();

  char ResultSeparator = '.'; // the decimal separator of the running calculation
  QTimer *ProgressTimer = nullptr;
};

extern TForm1 *Form1;
