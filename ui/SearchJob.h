#pragma once

// Runs one best-plan search on a worker thread and hands its improvements to
// the GUI thread. The window stays responsive while the search runs, and the
// search can be cancelled at any time. Improvements reach the GUI thread at
// most once every DeliveryIntervalMs (the newest of them), so that a search
// whose improvements never stop leaves the GUI thread idle.

#include "model/StockModel.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <exception>
#include <memory>
#include <thread>

class QTimer;

class TSearchJob : public QObject {
  Q_OBJECT

public:
  explicit TSearchJob(QObject *parent = nullptr);
  static constexpr int DeliveryIntervalMs = 100;
  // Cancels a running search and waits for the worker.
  ~TSearchJob() override;

  // Starts a search of Problem, a copy of which the job keeps. Does nothing
  // while a search is running.
  void Start(const TStockProblem &Problem);
  // Asks the running search to stop; it does within a few milliseconds and
  // then reports Finished as usual.
  void Cancel();
  // Cancels and waits for the worker, dropping whatever has not been
  // delivered yet. No signal follows. Not to be called from a handler of
  // Improved.
  void Abandon();

  bool Running() const { return Worker.joinable(); }
  // Progress of the running search, or the final counts of the last one.
  uint64_t Examined() const;
  uint64_t Total() const;
  // Examined out of every plan, from 0 to 1, also where Total() saturates.
  double Fraction() const;
  // The plans per title, m + 1, as a number.
  qint64 Side() const;
  // The plans per title, m + 1, as a text.
  QString SideText() const;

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
  struct TShared;
  // Emits the improvement that is waiting, if any; without one, lets the
  // worker post the next improvement itself.
  void Deliver(TShared &S);
  void Complete();

  std::shared_ptr<TShared> Shared; // of the current search; a new one for each
  // The receiver of every call the worker queues for the GUI thread: one
  // per search, deleted with it, so that what an abandoned search queued is
  // dropped with its receiver and never reaches a later search.
  QObject *Receiver = nullptr;
  QTimer *Pause = nullptr; // runs for DeliveryIntervalMs after each delivery
  std::thread Worker;
};
