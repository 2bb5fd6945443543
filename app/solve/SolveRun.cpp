#include "app/solve/SolveRun.h"

#include "batch/SolutionText.h"
#include "core/NumberText.h"
#include "document/CaseLine.h"

#include <QFile>

#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// One case to read: a file, or a line of standard input.
struct TSource {
  QString Path;    // a case file, when not empty
  QByteArray Line; // else the JSON line
  int64_t LineNo = 0;
};

unsigned CpuCount() {
  cpu_set_t Set;
  if (sched_getaffinity(0, sizeof Set, &Set) == 0)
    return unsigned(std::max(1, CPU_COUNT(&Set)));
  return std::max(1u, std::thread::hardware_concurrency());
}

bool Blank(const QByteArray &Line) {
  for (const char c : Line)
    if (c != ' ' && c != '\t' && c != '\r')
      return false;
  return true;
}

// Every line of In, the blank ones left out but counted.
bool ReadLines(std::FILE *In, std::vector<TSource> &Sources) {
  QByteArray All;
  char Buffer[1 << 16];
  size_t n;
  while ((n = std::fread(Buffer, 1, sizeof Buffer, In)) > 0)
    All.append(Buffer, qsizetype(n));
  if (std::ferror(In))
    return false;
  int64_t LineNo = 0;
  qsizetype Start = 0;
  while (Start < All.size()) {
    qsizetype End = All.indexOf('\n', Start);
    if (End < 0)
      End = All.size();
    ++LineNo;
    QByteArray Line = All.mid(Start, End - Start);
    if (Line.endsWith('\r'))
      Line.chop(1);
    if (!Blank(Line))
      Sources.push_back({QString(), std::move(Line), LineNo});
    Start = End + 1;
  }
  return true;
}

TLineAnswer SolveOne(const TSource &Source, const TLineOptions &Options) {
  return Source.Path.isEmpty() ? SolveCaseLine(Source.Line, Source.LineNo, Options)
                               : SolveCaseFile(Source.Path, Options);
}

class TProgress {
public:
  TProgress(std::FILE *Errors, size_t Total) : errors_(Errors), total_(Total), shown_(isatty(fileno(Errors)) == 1) {}
  void Show(size_t Done, bool Last) {
    if (!shown_)
      return;
    const auto Now = std::chrono::steady_clock::now();
    if (!Last && Now - last_ < std::chrono::milliseconds(200))
      return;
    last_ = Now;
    std::fprintf(errors_, "\rzapas-solve: %zu of %zu cases%s", Done, total_, Last ? "\n" : "");
    std::fflush(errors_);
  }

private:
  std::FILE *errors_;
  size_t total_;
  bool shown_;
  std::chrono::steady_clock::time_point last_{};
};

} // namespace

int RunSolve(const TSolveCommandLine &Line, std::FILE *Input, std::FILE *Output, std::FILE *Errors) {
  std::vector<TSource> Sources;
  const QStringList Inputs = Line.Inputs.isEmpty() ? QStringList{QStringLiteral("-")} : Line.Inputs;
  bool InputRead = false;
  for (const QString &Name : Inputs) {
    if (Name != QStringLiteral("-")) {
      Sources.push_back({Name, {}, 0});
    } else if (!InputRead) {
      InputRead = true;
      if (!ReadLines(Input, Sources)) {
        std::fprintf(Errors, "zapas-solve: cannot read standard input: %s\n", std::strerror(errno));
        return 1;
      }
    }
  }
  const unsigned Jobs =
      unsigned(std::min<size_t>(Line.Jobs ? Line.Jobs : CpuCount(), std::max<size_t>(Sources.size(), 1)));
  TLineOptions Options;
  Options.Solve = Line.Options;
  Options.Csv = Line.Csv;
  Options.Separator = Line.Separator ? Line.Separator : DecimalSeparator();
  if (!Line.ThreadsGiven)
    Options.Solve.Threads = Jobs > 1 ? 1 : 0;

  std::vector<TLineAnswer> Results(Sources.size());
  std::vector<char> Done(Sources.size(), 0);
  std::mutex Mutex;
  std::condition_variable Ready;
  std::atomic<size_t> Next{0};
  auto Work = [&] {
    for (size_t i; (i = Next.fetch_add(1)) < Sources.size();) {
      TLineAnswer R = SolveOne(Sources[i], Options);
      std::lock_guard Lock(Mutex);
      Results[i] = std::move(R);
      Done[i] = 1;
      Ready.notify_one();
    }
  };
  // With one job the cases are solved on this thread, one after the
  // other; with more, this thread only writes.
  std::vector<std::jthread> Workers;
  if (Jobs > 1)
    for (unsigned j = 0; j < Jobs; ++j)
      Workers.emplace_back(Work);
  else
    Work();

  if (Line.Csv)
    std::fprintf(Output, "%s\n", CsvHeader(Line.Options).c_str());
  TProgress Progress(Errors, Sources.size());
  bool AllSolved = true;
  for (size_t i = 0; i < Sources.size(); ++i) {
    TLineAnswer R;
    {
      std::unique_lock Lock(Mutex);
      if (!Done[i]) {
        // Whatever is written is passed on before waiting.
        Lock.unlock();
        std::fflush(Output);
        Lock.lock();
        Ready.wait(Lock, [&] { return Done[i] != 0; });
      }
      R = std::move(Results[i]);
    }
    AllSolved = AllSolved && R.Solved;
    R.Text += '\n';
    std::fwrite(R.Text.data(), 1, R.Text.size(), Output);
    Progress.Show(i + 1, i + 1 == Sources.size());
  }
  Workers.clear();
  if (std::fflush(Output) != 0 || std::ferror(Output)) {
    std::fprintf(Errors, "zapas-solve: cannot write the results: %s\n", std::strerror(errno));
    return 1;
  }
  return AllSolved ? 0 : 1;
}
