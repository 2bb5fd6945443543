#include "ui/SearchJob.h"

#include <QTimer>

#include <mutex>

struct TSearchJob::TShared {
  TStockProblem Problem{};
  TSearchControl Control;

  std::mutex Lock; // guards the members below
  bool HavePending = false;
  // A delivery is queued, or one ran less than DeliveryIntervalMs ago: the
  // worker leaves the next one to the GUI thread.
  bool DeliveryPosted = false;
  TOrderPlan PendingPlan{};
  TPlanOutcome PendingOutcome{};
  std::exception_ptr Error;
};

namespace {

// The receiver of one search's calls to the GUI thread. The worker emits
// its signals; their queued connections, made on the GUI thread, run the
// job's handlers there, and go with the receiver when it is deleted.
class TSearchReceiver : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;

signals:
  void ImprovementReady();
  void WorkerDone();
};

} // namespace

TSearchJob::TSearchJob(QObject *parent) : QObject(parent) {
  Pause = new QTimer(this);
  Pause->setSingleShot(true);
  Pause->setInterval(DeliveryIntervalMs);
  connect(Pause, &QTimer::timeout, this, [this] {
    if (Shared && Receiver)
      Deliver(*Shared); // what came during the pause
  });
}

TSearchJob::~TSearchJob() { Abandon(); }

void TSearchJob::Start(const TStockProblem &Problem) {
  if (Running())
    return;
  auto S = std::make_shared<TShared>();
  S->Problem = Problem;
  Shared = S;
  // The receiver lives on the GUI thread; the worker only queues calls to it
  // and is joined before the receiver is deleted.
  auto *R = new TSearchReceiver(this);
  Receiver = R;
  connect(R, &TSearchReceiver::ImprovementReady, R, [this, S] { Deliver(*S); }, Qt::QueuedConnection);
  connect(R, &TSearchReceiver::WorkerDone, R, [this] { Complete(); }, Qt::QueuedConnection);
  Worker = std::thread([R, S] {
    std::exception_ptr Error;
    try {
      SearchBestPlan(
          S->Problem,
          [R, &S](const TOrderPlan &Plan, const TPlanOutcome &Outcome) {
            const std::lock_guard Guard(S->Lock);
            S->PendingPlan = Plan;
            S->PendingOutcome = Outcome;
            S->HavePending = true;
            if (!S->DeliveryPosted) {
              S->DeliveryPosted = true;
              emit R->ImprovementReady();
            }
          },
          S->Control);
    } catch (...) {
      Error = std::current_exception();
    }
    {
      const std::lock_guard Guard(S->Lock);
      S->Error = Error;
    }
    // The worker's last act: after it, nothing more is queued.
    emit R->WorkerDone();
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
  Pause->stop();
  // Deleting the receiver removes the calls still queued for it.
  delete Receiver;
  Receiver = nullptr;
}

uint64_t TSearchJob::Examined() const { return Shared ? Shared->Control.Examined() : 0; }

uint64_t TSearchJob::Total() const { return Shared ? Shared->Control.Total() : 0; }

double TSearchJob::Fraction() const {
  if (!Shared)
    return 0;
  const long double Side = static_cast<long double>(MaxLevel(Shared->Problem)) + 1;
  return static_cast<double>(static_cast<long double>(Shared->Control.Examined()) / (Side * Side * Side));
}

qint64 TSearchJob::Side() const { return Shared ? static_cast<qint64>(MaxLevel(Shared->Problem)) + 1 : 0; }

QString TSearchJob::SideText() const { return Shared ? QString::number(Side()) : QString(); }

void TSearchJob::Deliver(TShared &S) {
  TOrderPlan Plan;
  TPlanOutcome Outcome;
  {
    const std::lock_guard Guard(S.Lock);
    if (!S.HavePending) {
      S.DeliveryPosted = false;
      return;
    }
    // DeliveryPosted stays set until the pause has passed.
    S.HavePending = false;
    Plan = S.PendingPlan;
    Outcome = S.PendingOutcome;
  }
  if (Worker.joinable())
    Pause->start();
  emit Improved(Plan, Outcome);
}

void TSearchJob::Complete() {
  // Queued as the worker's last act, after every delivery it queued.
  Worker.join();
  Pause->stop();
  std::exception_ptr Error;
  {
    const std::lock_guard Guard(Shared->Lock);
    Error = Shared->Error;
  }
  Deliver(*Shared); // the last improvement, if it came after the last delivery ran
  // This call runs in a connection of the receiver: it goes once control is
  // back in the event loop, which may be after a handler of Finished has started another
  // search with a receiver of its own.
  Receiver->deleteLater();
  Receiver = nullptr;
  emit Finished(Shared->Control.Stopped(), Error);
}

#include "SearchJob.moc"
