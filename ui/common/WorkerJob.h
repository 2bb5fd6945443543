#pragma once

// The one way from a worker thread to a window. A job runs one task at a
// time on a thread of its own, and the task never calls into a window: the
// calls it may make on the GUI thread are made there before it starts, and
// it only asks for them (TPost), by a queued signal of a receiver made for
// that run alone; the job runs them there in the order asked. Nothing but
// that signal, std::mutex and atomics passes between the threads. A run
// that is abandoned, or a job that goes, takes what it had posted with its
// receiver, so that nothing of it reaches a window afterwards. While a task
// runs, the job's clock says every ProgressIntervalMs that its counts
// (Examined, Total) may have moved on (Progressed); once the task has
// returned, TaskReturned runs on the GUI thread after everything the task
// posted. Windows hear only the jobs' signals.
//
// TSearchJob (ui/main/SearchJob.h, the search of "=") and TAnalysisJob
// (ui/details/DetailsAnalysis.h, the details window's best plans and curves) are
// such jobs.

#include "model/StockModel.h"

#include <QObject>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

class QTimer;

class TWorkerJob : public QObject {
  Q_OBJECT

public:
  static constexpr int ProgressIntervalMs = 200;

  explicit TWorkerJob(QObject *Parent = nullptr);
  // Abandons the running task.
  ~TWorkerJob() override;

  bool Running() const { return Worker.joinable(); }
  // Asks the running task to stop (a stop request of its control); it
  // returns within a few milliseconds and TaskReturned runs as usual.
  void Cancel();
  // Stops the running task and waits for it, dropping whatever it posted
  // that has not run yet: nothing of it runs afterwards, TaskReturned
  // neither. Not to be called from a call the task posted.
  void Abandon();

  // The counts of the running task's control, or the last one's: plans
  // examined, plans in all (UINT64_MAX when they have no 64-bit form), and
  // whether it was stopped before the end.
  uint64_t Examined() const;
  uint64_t Total() const;
  bool Stopped() const;

signals:
  // A task is running: its counts may have moved on.
  void Progressed();

protected:
  // How a task asks for call number Call of those its run was started
  // with; callable from any of the task's threads.
  using TPost = std::function<void(int Call)>;
  // A task: it uses nothing but what it holds, its control and Post.
  using TTask = std::function<void(TSearchControl &Control, const TPost &Post)>;

  // Starts Task on a worker thread with a control of its own, and with the
  // Calls it may ask the GUI thread for; false, starting nothing, while a
  // task runs.
  bool StartTask(TTask Task, std::vector<std::function<void()>> Calls = {});
  // On the GUI thread once the task has returned, after every call it
  // posted; Error is what it threw, or null.
  virtual void TaskReturned(std::exception_ptr Error) = 0;

private:
  struct TRun;
  void complete();

  std::shared_ptr<TRun> Run; // of the running task, or the last one
  // The receiver of the running task's calls; deleted with the run's end.
  QObject *Receiver = nullptr;
  QTimer *Clock = nullptr; // Progressed, while a task runs
  std::thread Worker;
};
