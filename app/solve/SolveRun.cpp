#include "document/Translations.h"
#include "app/solve/SolveRun.h"

#include "cases/CaseInput.h"
#include "cases/CaseLine.h"
#include "cases/SolutionText.h"
#include "core/NumberText.h"
#include "model/SearchControl.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// One case to read: a file, or a line of standard input.
struct TSource {
  QString Path;         // a case file, when not empty
  QByteArray Line;      // else the JSON line
  int64_t LineNo = 0;   // of the line
  bool TooLong = false; // the line was longer than MaxCaseLineSize, and not kept
};

// A message of the program's on Errors, in the language put into effect
// (document/Translations.h): "zapas-solve: " and Text.
void Say(std::FILE *Errors, const QString &Text) {
  std::fputs(QStringLiteral("zapas-solve: %1\n").arg(Text).toLocal8Bit().constData(), Errors);
}

// Standard input's lines, each handed to Take as soon as its line break
// (or the end of the input) is read, the blank ones left out but
// counted. A line longer than MaxCaseLineSize is handed on marked
// TooLong, its bytes beyond the limit skipped unkept. Reads what the pipe
// holds rather than waiting for a full buffer, so that a line is solved
// while the next ones are still coming. False when reading fails.
bool ReadLines(int In, int64_t FirstLine, const std::function<void(TSource &&)> &Take) {
  QByteArray Line;
  bool TooLong = false;
  int64_t LineNo = FirstLine - 1;
  auto Finish = [&] {
    ++LineNo;
    if (Line.endsWith('\r'))
      Line.chop(1);
    TooLong = TooLong || Line.size() > MaxCaseLineSize;
    if (TooLong)
      Take({QString(), QByteArray(), LineNo, true});
    else if (!BlankCaseLine(Line))
      Take({QString(), std::move(Line), LineNo, false});
    Line = QByteArray();
    TooLong = false;
  };
  static constexpr size_t BufferSize = size_t{1} << 16;
  std::vector<char> Buffer(BufferSize);
  bool Pending = false; // bytes of a line not yet finished
  for (;;) {
    const ssize_t n = ::read(In, Buffer.data(), BufferSize);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      return false;
    if (n == 0)
      break;
    const char *p = Buffer.data(), *End = p + n;
    while (p < End) {
      const char *Break = static_cast<const char *>(std::memchr(p, '\n', size_t(End - p)));
      const char *Stop = Break ? Break : End;
      if (!TooLong) {
        // One byte beyond the limit is kept for a final '\r'.
        if (Line.size() + (Stop - p) > MaxCaseLineSize + 1) {
          TooLong = true;
          Line = QByteArray();
        } else {
          Line.append(p, Stop - p);
        }
      }
      Pending = true;
      if (!Break)
        break;
      Finish();
      Pending = false;
      p = Break + 1;
    }
  }
  if (Pending)
    Finish();
  return true;
}

TLineAnswer SolveOne(const TSource &Source, const TLineOptions &Options) {
  if (!Source.Path.isEmpty())
    return SolveCaseFile(Source.Path, Options);
  if (Source.TooLong)
    return CaseLineTooLong(Source.LineNo, Options);
  return SolveCaseLine(Source.Line, Source.LineNo, Options);
}

// The count of cases written so far, on standard error when it is a
// terminal (the total is not known while the input streams).
class TProgress {
public:
  explicit TProgress(std::FILE *Errors) : errors_(Errors), shown_(isatty(fileno(Errors)) == 1) {}
  void Show(size_t Done, bool Last) {
    if (!shown_)
      return;
    const auto Now = std::chrono::steady_clock::now();
    if (!Last && Now - last_ < std::chrono::milliseconds(200))
      return;
    last_ = Now;
    // The count chooses the English plural ("1 case done", "2 cases done").
    const int Count = Done > size_t(INT_MAX) ? INT_MAX : int(Done);
    const QString Text = LayerText("SolveRun", "решено задач: %1", nullptr, Count).arg(Done);
    std::fputs(QStringLiteral("\rzapas-solve: %1%2")
                   .arg(Text, Last ? QStringLiteral("\n") : QString())
                   .toLocal8Bit()
                   .constData(),
               errors_);
    std::fflush(errors_);
  }

private:
  std::FILE *errors_;
  bool shown_;
  std::chrono::steady_clock::time_point last_{};
};

// The cases in flight: read, waiting or being solved, or solved and
// waiting to be written. At most Capacity of them, and, but for one, at
// most MaxBytes of lines, so that memory stays flat however long the
// input is.
class TWindow {
public:
  explicit TWindow(size_t Capacity) : slots_(Capacity) {}
  static constexpr qsizetype MaxBytes = 64 * 1024 * 1024;

  // The reader's: waits for room, then queues the case.
  void Put(TSource &&Source) {
    std::unique_lock Lock(mutex_);
    roomy_.wait(Lock, [&] {
      return read_ - written_ < slots_.size() && (bytes_ + Source.Line.size() <= MaxBytes || read_ == written_);
    });
    bytes_ += Source.Line.size();
    TSlot &Slot = slots_[read_ % slots_.size()];
    Slot.Source = std::move(Source);
    Slot.Done = false;
    queue_.push_back(read_++);
    work_.notify_one();
  }
  void Close() {
    std::lock_guard Lock(mutex_);
    closed_ = true;
    work_.notify_all();
    written_ready_.notify_all();
  }

  // A worker's: the next case to solve, false when there are no more.
  // Alone when it is the last case and nothing else is being solved.
  bool Take(TSource &Source, size_t &Index, bool &Alone) {
    std::unique_lock Lock(mutex_);
    work_.wait(Lock, [&] { return !queue_.empty() || closed_; });
    if (queue_.empty())
      return false;
    Index = queue_.front();
    queue_.pop_front();
    Source = std::move(slots_[Index % slots_.size()].Source);
    Alone = closed_ && queue_.empty() && busy_ == 0;
    ++busy_;
    return true;
  }
  void Give(size_t Index, qsizetype Bytes, TLineAnswer &&Answer) {
    std::lock_guard Lock(mutex_);
    --busy_;
    bytes_ -= Bytes;
    TSlot &Slot = slots_[Index % slots_.size()];
    Slot.Answer = std::move(Answer);
    Slot.Done = true;
    roomy_.notify_all();
    if (Index == written_)
      written_ready_.notify_one();
  }

  // The writer's: the next case's answer in input order, false after the
  // last. Ready says whether it was there without waiting; Waiting is
  // called (unlocked) before a wait.
  bool Next(TLineAnswer &Answer, const std::function<void()> &Waiting) {
    std::unique_lock Lock(mutex_);
    auto Ready = [&] {
      return (written_ < read_ && slots_[written_ % slots_.size()].Done) || (closed_ && written_ == read_);
    };
    if (!Ready()) {
      Lock.unlock();
      Waiting();
      Lock.lock();
      written_ready_.wait(Lock, Ready);
    }
    if (written_ == read_)
      return false;
    TSlot &Slot = slots_[written_ % slots_.size()];
    Answer = std::move(Slot.Answer);
    Slot.Answer = TLineAnswer();
    Slot.Done = false;
    ++written_;
    roomy_.notify_all();
    return true;
  }

private:
  struct TSlot {
    TSource Source;
    TLineAnswer Answer;
    bool Done = false;
  };
  std::mutex mutex_;
  std::condition_variable roomy_, work_, written_ready_;
  std::vector<TSlot> slots_;
  std::deque<size_t> queue_;
  size_t read_ = 0, written_ = 0;
  qsizetype bytes_ = 0;
  unsigned busy_ = 0;
  bool closed_ = false;
};

} // namespace

int RunSolve(const TSolveCommandLine &Line, std::FILE *Input, std::FILE *Output, std::FILE *Errors) {
  const QStringList Inputs = Line.Inputs.isEmpty() ? QStringList{QStringLiteral("-")} : Line.Inputs;
  const unsigned Jobs = Line.Jobs ? Line.Jobs : UsableCpus();
  TLineOptions Options;
  Options.Solve = Line.Options;
  Options.Csv = Line.Csv;
  Options.Separator = Line.Separator ? Line.Separator : DecimalSeparator();
  // One thread per search while several cases run at once; a case solved
  // alone (the last, or the only one) lets the search choose.
  if (!Line.ThreadsGiven)
    Options.Solve.Threads = Jobs > 1 ? 1 : 0;
  TLineOptions Alone = Options;
  if (!Line.ThreadsGiven)
    Alone.Solve.Threads = 0;

  TWindow Window(size_t(Jobs) * 4 + 16);
  bool ReadFailed = false;
  int ReadErrno = 0;
  std::jthread Reader([&] {
    bool InputRead = false;
    for (const QString &Name : Inputs) {
      if (Name != QStringLiteral("-")) {
        Window.Put({Name, {}, 0, false});
      } else if (!InputRead) {
        InputRead = true;
        if (!ReadLines(fileno(Input), Line.FirstLine, [&](TSource &&S) { Window.Put(std::move(S)); })) {
          ReadFailed = true;
          ReadErrno = errno;
          break;
        }
      }
    }
    Window.Close();
  });
  std::vector<std::jthread> Workers;
  for (unsigned j = 0; j < Jobs; ++j)
    Workers.emplace_back([&] {
      TSource Source;
      size_t Index = 0;
      bool Last = false;
      while (Window.Take(Source, Index, Last)) {
        const qsizetype Bytes = Source.Line.size();
        TLineAnswer Answer = SolveOne(Source, Last ? Alone : Options);
        Source = TSource();
        Window.Give(Index, Bytes, std::move(Answer));
      }
    });

  if (Line.Csv)
    std::fprintf(Output, "%s\n", CsvHeader(Line.Options).c_str());
  TProgress Progress(Errors);
  bool AllSolved = true;
  size_t Done = 0;
  TLineAnswer Answer;
  // Whatever is written is passed on before waiting for the next case.
  while (Window.Next(Answer, [&] { std::fflush(Output); })) {
    AllSolved = AllSolved && Answer.Solved;
    Answer.Text += '\n';
    std::fwrite(Answer.Text.data(), 1, Answer.Text.size(), Output);
    Progress.Show(++Done, false);
  }
  Progress.Show(Done, true);
  Reader.join();
  Workers.clear();
  if (ReadFailed) {
    Say(Errors, LayerText("SolveRun", "не удалось прочитать стандартный ввод: %1")
                    .arg(QString::fromLocal8Bit(std::strerror(ReadErrno))));
    return 1;
  }
  if (std::fflush(Output) != 0 || std::ferror(Output)) {
    const int Error = errno;
    Say(Errors,
        LayerText("SolveRun", "не удалось записать результаты: %1").arg(QString::fromLocal8Bit(std::strerror(Error))));
    return 1;
  }
  return AllSolved ? 0 : 1;
}
