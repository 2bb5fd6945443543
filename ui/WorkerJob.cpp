#include "ui/WorkerJob.h"

#include <QMetaObject>
#include <QTimer>

struct TWorkerJob::TRun {
  TSearchControl Control;
  // Written by the worker before its last call, read once it is joined.
  std::exception_ptr Error;
};

TWorkerJob::TWorkerJob(QObject *Parent) : QObject(Parent), Clock(new QTimer(this)) {
  Clock->setInterval(ProgressIntervalMs);
  connect(Clock, &QTimer::timeout, this, &TWorkerJob::Progressed);
}

TWorkerJob::~TWorkerJob() { Abandon(); }

bool TWorkerJob::StartTask(TTask Task) {
  if (Running())
    return false;
  auto R = std::make_shared<TRun>();
  Run = R;
  // The receiver lives on the GUI thread; the worker only posts calls to it
  // and is joined before the receiver is deleted, which drops the calls
  // still waiting.
  auto *Calls = new QObject(this);
  Receiver = Calls;
  const TPost Post = [Calls](std::function<void()> Call) {
    QMetaObject::invokeMethod(Calls, std::move(Call), Qt::QueuedConnection);
  };
  Worker = std::thread([R, Post, Task = std::move(Task), this] {
    try {
      Task(R->Control, Post);
    } catch (...) {
      R->Error = std::current_exception();
    }
    // The worker's last act: after it, nothing more is posted.
    Post([this] { complete(); });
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
  // Posted as the worker's last act, after every call it posted.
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
