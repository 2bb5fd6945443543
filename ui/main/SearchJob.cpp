#include "ui/main/SearchJob.h"

#include "model/CalculationAnswer.h"

#include <QTimer>

#include <mutex>

// The newest improvement the worker found that the GUI thread has not had.
struct TSearchJob::TMailbox {
  std::mutex Lock; // guards the members below
  bool HavePending = false;
  // A delivery is asked for, or one ran less than DeliveryIntervalMs ago:
  // the worker leaves the next one to the GUI thread.
  bool DeliveryPosted = false;
  TOrderPlan PendingPlan{};
  TPlanOutcome PendingOutcome{};
  // Set by the worker before it returns: what the ranking within the
  // limits found, when the search reported nothing.
  std::optional<TSearchJob::TWithinLimits> Within;
};

TSearchJob::TSearchJob(QObject *parent) : TWorkerJob(parent) {
  Pause = new QTimer(this);
  Pause->setSingleShot(true);
  Pause->setInterval(DeliveryIntervalMs);
  connect(Pause, &QTimer::timeout, this, [this] {
    if (Mailbox && Running())
      deliver(*Mailbox); // what came during the pause
  });
}

TSearchJob::~TSearchJob() { Abandon(); }

void TSearchJob::Start(const TStockProblem &Problem) { Start(Problem, TPlanLimits{}); }

std::optional<TSearchJob::TWithinLimits> TSearchJob::WithinLimits() const {
  if (Running() || !Mailbox)
    return std::nullopt;
  const std::lock_guard Guard(Mailbox->Lock);
  return Mailbox->Within;
}

void TSearchJob::Start(const TStockProblem &Problem, const TPlanLimits &Limits) {
  if (Running())
    return;
  auto M = std::make_shared<TMailbox>();
  Mailbox = M;
  Pause->stop();
  Side_ = static_cast<qint64>(SearchedMaxLevel(Problem, Limits)) + 1;
  // Call 0, made here and run on the GUI thread: the newest improvement.
  StartTask(
      [Problem, Limits, M](TSearchControl &Control, const TPost &Post) {
        const TCalculationAnswer Answer = AnswerCalculation(
            Problem, Limits, Control, [&M, &Post](const TOrderPlan &Plan, const TPlanOutcome &Outcome) {
              const std::lock_guard Guard(M->Lock);
              M->PendingPlan = Plan;
              M->PendingOutcome = Outcome;
              M->HavePending = true;
              if (!M->DeliveryPosted) {
                M->DeliveryPosted = true;
                Post(0);
              }
            });
        // Nothing beats ordering nothing, which the limits exclude: the
        // best plan within them, if any, loses money.
        if (Answer.Kind == TAnswerKind::AtALoss || Answer.Kind == TAnswerKind::NoPlan) {
          const std::lock_guard Guard(M->Lock);
          M->Within = TWithinLimits{Answer.Kind == TAnswerKind::NoPlan, {}};
          if (Answer.Kind == TAnswerKind::AtALoss)
            M->Within->Best = Answer.Best;
        }
      },
      {[this, M] { deliver(*M); }});
}

double TSearchJob::Fraction() const {
  if (Side_ == 0)
    return 0;
  const long double Plans = static_cast<long double>(Side_) * Side_ * Side_;
  return static_cast<double>(static_cast<long double>(Examined()) / Plans);
}

qint64 TSearchJob::Side() const { return Side_; }

void TSearchJob::deliver(TMailbox &M) {
  TOrderPlan Plan;
  TPlanOutcome Outcome;
  {
    const std::lock_guard Guard(M.Lock);
    if (!M.HavePending) {
      M.DeliveryPosted = false;
      return;
    }
    // DeliveryPosted stays set until the pause has passed.
    M.HavePending = false;
    Plan = M.PendingPlan;
    Outcome = M.PendingOutcome;
  }
  if (Running())
    Pause->start();
  emit Improved(Plan, Outcome);
}

void TSearchJob::TaskReturned(std::exception_ptr Error) {
  Pause->stop();
  deliver(*Mailbox); // the last improvement, if it came after the last delivery ran
  emit Finished(Stopped(), Error);
}
