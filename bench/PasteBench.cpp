// Pasting 20 MB into the window: time and peak memory of the paste as the
// window does it (the demand table's current cell (1, 0), the clipboard
// read once, only what lands read), side by side with the reference that
// splits the whole text first (ReadRangeTextStraightforward, what the
// paste did before), on the same texts in one run.
//
//   build/release/bench/paste_bench
//
// peak_MB is the largest resident size during a benchmark above the size
// at its start (the kernel's high-water mark, reset first): what the paste
// costs above the window's own memory. The texts are made before, and
// their own 40 MB are not counted. Large blocks are always mapped afresh
// (mallopt), so that memory freed by one benchmark is not the next one's.
//
// The texts: "tabs" is 20 MB of tab-separated lines of 1000 short cells
// (7 million cells, as a spreadsheet's sheet gives them), "breaks" 20 MB of
// line breaks and nothing else, "tab_line" one line of 20 MB of tabs,
// "line" one line of 20 MB without tabs (a paste into one cell).

#include "widgets/Application.h"
#include "widgets/Grids.h"
#include "document/RangeText.h"
#include "ui/main/CaseDocument.h"
#include "ui/main/RangeCommands.h"
#include "ui/main/Unit1.h"

#include <QClipboard>
#include <QLineEdit>
#include <QPixmap>
#include <QUndoStack>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr qsizetype Size = 20'000'000;

enum class Text { Tabs, Breaks, TabLine, Line };

const QString &text(Text Which) {
  static QString Texts[4];
  QString &T = Texts[static_cast<int>(Which)];
  if (!T.isEmpty())
    return T;
  switch (Which) {
  case Text::Tabs: {
    QString Line;
    for (int c = 0; c < 1000; ++c)
      Line += QString::number(c % 100) + (c < 999 ? QStringLiteral("\t") : QStringLiteral("\n"));
    T.reserve(Size + Line.size());
    while (T.size() < Size)
      T += Line;
    break;
  }
  case Text::Breaks: T = QString(Size, QLatin1Char('\n')); break;
  case Text::TabLine: T = QString(Size, QLatin1Char('\t')); break;
  case Text::Line: T = QString(Size, QLatin1Char('7')); break;
  }
  return T;
}

// A field of /proc/self/status in MB ("VmRSS:", "VmHWM:").
double statusMB(const std::string &Field) {
  std::ifstream Status("/proc/self/status");
  std::string Line;
  while (std::getline(Status, Line))
    if (Line.rfind(Field, 0) == 0)
      return std::stod(Line.substr(Field.size())) / 1024.0;
  return 0;
}

// Measures the peak resident size from its making to Report.
class TPeak {
public:
  TPeak() {
    std::ofstream("/proc/self/clear_refs") << "5"; // resets VmHWM to VmRSS
    start_ = statusMB("VmRSS:");
  }
  void Report(benchmark::State &State) const {
    State.counters["peak_MB"] = benchmark::Counter(statusMB("VmHWM:") - start_);
  }

private:
  double start_;
};

// The window, made once and gone before the application object.
std::unique_ptr<TForm1> Form;

TForm1 &window() {
  if (!Form) {
    Form = std::make_unique<TForm1>();
    Form->DoCreate();
    Form->show();
  }
  return *Form;
}

// The paste of the window: Ctrl+V on the demand table's cell (1, 0), then
// undone (not timed) so that every paste finds the same table.
void BM_PasteInWindow(benchmark::State &State) {
  const Text Which = static_cast<Text>(State.range(0));
  TForm1 &Form = window();
  QApplication::clipboard()->setText(text(Which));
  const TPeak Peak;
  QString Status;
  for (auto _ : State) {
    Form.goToCell(Form.demandlist, 1, 0);
    // As the window's "Вставить" does.
    const QString Pasted = QApplication::clipboard()->text();
    if (!Form.Ranges->Paste(Pasted))
      Form.demandlist->PasteText(Pasted);
    // The editor draws its text once, as the screen would.
    benchmark::DoNotOptimize(Form.demandlist->InplaceEditor()->grab());
    State.PauseTiming();
    Status = Form.statusText();
    QUndoStack *Stack = Form.Document->UndoStack();
    if (Stack->canUndo())
      Stack->undo();
    Stack->clear();
    Form.demandlist->Cells[1][0] = "0";
    State.ResumeTiming();
  }
  Peak.Report(State);
  State.SetLabel(Status.toStdString());
}

// The reader of the paste alone, and the reference it replaced.
void BM_ReadRangeText(benchmark::State &State) {
  const QString &T = text(static_cast<Text>(State.range(0)));
  const TPeak Peak;
  for (auto _ : State)
    benchmark::DoNotOptimize(ReadRangeText(T, 4, 99));
  Peak.Report(State);
}

void BM_ReadRangeTextStraightforward(benchmark::State &State) {
  const QString &T = text(static_cast<Text>(State.range(0)));
  const TPeak Peak;
  for (auto _ : State)
    benchmark::DoNotOptimize(ReadRangeTextStraightforward(T, 4, 99));
  Peak.Report(State);
}

const char *name(Text Which) {
  switch (Which) {
  case Text::Tabs: return "tabs";
  case Text::Breaks: return "breaks";
  case Text::TabLine: return "tab_line";
  case Text::Line: return "line";
  }
  return "";
}

// Each text's three benchmarks one after the other, so that they see the
// same load of the machine; a single line is one cell's text, which the
// range readers never get.
void registerAll() {
  for (const Text Which : {Text::Tabs, Text::Breaks, Text::TabLine, Text::Line}) {
    const std::string Name = name(Which);
    benchmark::RegisterBenchmark(("BM_PasteInWindow/" + Name).c_str(), BM_PasteInWindow)
        ->Arg(static_cast<int>(Which))
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    if (Which == Text::Line)
      continue;
    benchmark::RegisterBenchmark(("BM_ReadRangeText/" + Name).c_str(), BM_ReadRangeText)
        ->Arg(static_cast<int>(Which))
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark(("BM_ReadRangeTextStraightforward/" + Name).c_str(), BM_ReadRangeTextStraightforward)
        ->Arg(static_cast<int>(Which))
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
  }
}

} // namespace

int main(int argc, char **argv) {
  // Blocks above 128 KB mapped and unmapped each time.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  mallopt(M_TRIM_THRESHOLD, 128 * 1024);
  if (!std::getenv("QT_QPA_PLATFORM"))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  TApplication App(argc, argv);
  benchmark::Initialize(&argc, argv);
  registerAll();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Form.reset();
  return 0;
}
