#include "document/CaseLine.h"

#include "batch/SolutionText.h"
#include "core/NumberText.h"
#include "document/CaseInput.h"

#include <exception>

namespace {

TLineAnswer Answer(const TCaseInput &Input, TCaseLabel Label, const TLineOptions &Options, TSearchControl *Control) {
  (void)Control;
  if (!Label.Name)
    Label.Name = Input.Name;
  auto Failed = [&](const std::string &Message) {
    return TLineAnswer{Options.Csv ? CsvErrorRow(Label, Message, Options.Solve) : ErrorLine(Label, Message), false};
  };
  if (!Input.Problem)
    return Failed(Input.Error);
  try {
    const TCaseSolution Solution = SolveCase(*Input.Problem, Input.Limits, Options.Solve);
    if (Solution.NoPlanMeetsLimits)
      return Failed(NoPlanMeetsLimitsText);
    return {Options.Csv ? CsvRow(Label, Solution, Options.Solve) : SolutionLine(Label, Solution), true};
  } catch (const std::exception &E) {
    return Failed(E.what());
  }
}

char SeparatorOf(const TLineOptions &Options) { return Options.Separator ? Options.Separator : DecimalSeparator(); }

} // namespace

TLineAnswer SolveCaseLine(const QByteArray &Line, int64_t LineNo, const TLineOptions &Options,
                          TSearchControl *Control) {
  TCaseLabel Label;
  Label.Line = LineNo;
  return Answer(ReadCaseLine(Line, SeparatorOf(Options)), Label, Options, Control);
}

TLineAnswer SolveCaseFile(const QString &Path, const TLineOptions &Options, TSearchControl *Control) {
  const TCaseInput Input = ReadCaseFile(Path, SeparatorOf(Options));
  TCaseLabel Label;
  Label.Name = Input.Name ? Input.Name : std::optional<std::string>(Path.toStdString());
  return Answer(Input, Label, Options, Control);
}
