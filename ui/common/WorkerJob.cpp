#include "ui/common/WorkerJob.h"

#include <QTimer>

struct TWorkerJob::TRun {
  TSearchControl Control;
  // Written by the worker before its last call, read once it is joined.
  std::exception_ptr Error;
};

namespace {

// The receiver of one run's calls. The worker emits its signals; their
// queued connections, made on the GUI thread, run the job's calls there,
// and go with the receiver when it is deleted.
class TRunReceiver : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;

signals:
  void Asked(int Call);
  void Returned();
};

} // namespace

TWorkerJob::TWorkerJob(QObject *Parent) : QObject(Parent), Clock(new QTimer(this)) {
  Clock->setInterval(ProgressIntervalMs);
  connect(Clock, &QTimer::timeout, this, &TWorkerJob::Progressed);
}

TWorkerJob::~TWorkerJob() { Abandon(); }

bool TWorkerJob::StartTask(TTask Task, std::vector<std::function<void()>> Calls) {
  if (Running())
    return false;
  auto R = std::make_shared<TRun>();
  Run = R;
  // The receiver lives on the GUI thread; the worker only emits its signals
  // and is joined before the receiver is deleted, which drops the calls
  // still queued.
  auto *Receiver_ = new TRunReceiver(this);
  Receiver = Receiver_;
  connect(
      Receiver_, &TRunReceiver::Asked, Receiver_,
      [Calls = std::move(Calls)](int Call) {
        if (Call >= 0 && std::size_t(Call) < Calls.size())
          Calls[std::size_t(Call)]();
      },
      Qt::QueuedConnection);
  connect(
      Receiver_, &TRunReceiver::Returned, Receiver_, [this] { complete(); }, Qt::QueuedConnection);
  Worker = std::thread([R, Receiver_, Task = std::move(Task)] {
    try {
      Task(R->Control, [Receiver_](int Call) { emit Receiver_->Asked(Call); });
    } catch (...) {
      R->Error = std::current_exception();
    }
    // The worker's last act: after it, nothing more is queued.
    emit Receiver_->Returned();
  });
  Clock->start();
  return true;
}

void TWorkerJob::Cancel() {
  if (Run)
    Run->Control.RequestStop();
}

void TWorkerJob::Abandon() {
  if (!Worker.joinable())
    return;
  Run->Control.RequestStop();
  Worker.join();
  Clock->stop();
  delete Receiver;
  Receiver = nullptr;
}

void TWorkerJob::complete() {
  // Queued as the worker's last act, after every call it asked for.
  Worker.join();
  Clock->stop();
  // This call runs on the receiver: it goes once control is back in the
  // event loop, which may be after TaskReturned has started another task
  // with a receiver of its own.
  Receiver->deleteLater();
  Receiver = nullptr;
  TaskReturned(Run->Error);
}

uint64_t TWorkerJob::Examined() const { return Run ? Run->Control.Examined() : 0; }

uint64_t TWorkerJob::Total() const { return Run ? Run->Control.Total() : 0; }

bool TWorkerJob::Stopped() const { return Run && Run->Control.Stopped(); }

#include "WorkerJob.moc"
