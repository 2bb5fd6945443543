#pragma once

// Runs one best-plan search on a worker thread (a TWorkerJob) and hands its
// improvements to the GUI thread. The window stays responsive while the
// search runs, and the search can be cancelled at any time. Improvements
// reach the GUI thread at most once every DeliveryIntervalMs (the newest of
// them), so that a search whose improvements never stop leaves the GUI
// thread idle.

#include "model/PlanLimits.h"
#include "model/StockModel.h"
#include "ui/common/WorkerJob.h"

#include <QtGlobal>

#include <exception>
#include <memory>
#include <optional>

class QTimer;

class TSearchJob : public TWorkerJob {
  Q_OBJECT

public:
  explicit TSearchJob(QObject *parent = nullptr);
  static constexpr int DeliveryIntervalMs = 100;
  // Cancels a running search and waits for the worker.
  ~TSearchJob() override;

  // Starts a search of Problem, a copy of which the job keeps. Does nothing
  // while a search is running.
  void Start(const TStockProblem &Problem);
  // The same within Limits: the answer of the calculation
  // (AnswerCalculation, model/CalculationAnswer.h). When no plan within
  // them makes a profit and ordering nothing breaks them, the answer is the
  // best plan within them, found by the ranking, which WithinLimits() then
  // gives.
  void Start(const TStockProblem &Problem, const TPlanLimits &Limits);
  // After Finished, for a search within limits that reported nothing:
  // NoPlan when no plan meets them, else the best plan that does (at a
  // loss), found by the ranking. Empty otherwise.
  struct TWithinLimits {
    bool NoPlan = false;
    std::optional<TRankedPlan> Best;
  };
  std::optional<TWithinLimits> WithinLimits() const;

  // Examined out of every plan, from 0 to 1, also where Total() saturates.
  double Fraction() const;
  // The plans per title of the running or last search, m + 1 (beyond, with
  // a least stock above the levels: SearchedMaxLevel + 1).
  qint64 Side() const;

signals:
  // The newest improvement, on the GUI thread. Improvements arrive in the
  // order found: the first at once, then at most one per DeliveryIntervalMs,
  // the newest found by then; the older ones are skipped. The last one
  // found always arrives, just before Finished.
  void Improved(const TOrderPlan &Plan, const TPlanOutcome &Outcome);
  // The search has ended, on the GUI thread, after the last improvement.
  // Cancelled: it was stopped before examining every plan. Error: what it
  // raised (an EOverflow), or null.
  void Finished(bool Cancelled, std::exception_ptr Error);

private:
  struct TMailbox;
  // Emits the improvement that is waiting, if any; without one, lets the
  // worker post the next improvement itself.
  void deliver(TMailbox &Mailbox);
  void TaskReturned(std::exception_ptr Error) override;

  std::shared_ptr<TMailbox> Mailbox; // of the current search; a new one for each
  QTimer *Pause = nullptr;           // runs for DeliveryIntervalMs after each delivery
  qint64 Side_ = 0;
};
