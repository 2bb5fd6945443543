#include "ui/SearchJob.h"

#include <mutex>

struct TSearchJob::TShared {
  TStockProblem Problem{};
  TSearchControl Control;

  std::mutex Lock; // guards the members below
  bool HavePending = false;
  bool DeliveryPosted = false;
  TOrderPlan PendingPlan{};
  TPlanOutcome PendingOutcome{};
  std::exception_ptr Error;
  bool Done = false; // the worker has returned from the search
};

TSearchJob::TSearchJob(QObject *parent) : QObject(parent) {}

TSearchJob::~TSearchJob() { Abandon(); }

void TSearchJob::Start(const TStockProblem &Problem) {
  if (Running())
    return;
  auto S = std::make_shared<TShared>();
  S->Problem = Problem;
  Shared = S;
  Worker = std::thread([this, S] {
    std::exception_ptr Error;
    try {
      SearchBestPlan(
          S->Problem,
          [this, &S](const TOrderPlan &Plan, const TPlanOutcome &Outcome) {
            const std::lock_guard Guard(S->Lock);
            S->PendingPlan = Plan;
            S->PendingOutcome = Outcome;
            S->HavePending = true;
            if (!S->DeliveryPosted) {
              S->DeliveryPosted = true;
              QMetaObject::invokeMethod(this, "Deliver", Qt::QueuedConnection);
            }
          },
          S->Control);
    } catch (...) {
      Error = std::current_exception();
    }
    {
      const std::lock_guard Guard(S->Lock);
      S->Error = Error;
      S->Done = true;
    }
    QMetaObject::invokeMethod(this, "Complete", Qt::QueuedConnection);
  });
}

void TSearchJob::Cancel() {
  if (Shared)
    Shared->Control.RequestStop();
}

void TSearchJob::Abandon() {
  if (!Worker.joinable())
    return;
  Shared->Control.RequestStop();
  Worker.join();
  Shared.reset(); // what is still queued for it is dropped on arrival
}

uint64_t TSearchJob::Examined() const { return Shared ? Shared->Control.Examined() : 0; }

uint64_t TSearchJob::Total() const { return Shared ? Shared->Control.Total() : 0; }

double TSearchJob::Fraction() const {
  if (!Shared)
    return 0;
  const long double Side = static_cast<long double>(MaxLevel(Shared->Problem)) + 1;
  return static_cast<double>(static_cast<long double>(Shared->Control.Examined()) / (Side * Side * Side));
}

QString TSearchJob::SideText() const {
  return Shared ? QString::number(static_cast<qint64>(MaxLevel(Shared->Problem)) + 1) : QString();
}

// Calls posted by an abandoned search may arrive during a later one; they
// find the later one's state and do only what it calls for.

void TSearchJob::Deliver() {
  if (!Shared)
    return;
  TOrderPlan Plan;
  TPlanOutcome Outcome;
  {
    const std::lock_guard Guard(Shared->Lock);
    Shared->DeliveryPosted = false;
    if (!Shared->HavePending)
      return;
    Shared->HavePending = false;
    Plan = Shared->PendingPlan;
    Outcome = Shared->PendingOutcome;
  }
  emit Improved(Plan, Outcome);
}

void TSearchJob::Complete() {
  if (!Shared || !Worker.joinable())
    return;
  std::exception_ptr Error;
  {
    const std::lock_guard Guard(Shared->Lock);
    if (!Shared->Done)
      return;
    Error = Shared->Error;
  }
  Worker.join();
  Deliver(); // the last improvement, if its own delivery is still queued
  emit Finished(Shared->Control.Stopped(), Error);
}
