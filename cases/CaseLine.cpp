#include "cases/CaseLine.h"

#include "cases/SolutionText.h"
#include "core/NumberText.h"
#include "cases/CaseInput.h"
#include "core/Texts.h"
#include "document/SlowSearchText.h"
#include "document/Translations.h"

#include <QLocale>

#include <algorithm>

#include <exception>

namespace {

TLineAnswer Answer(const TCaseInput &Input, TCaseLabel Label, const TLineOptions &Options, TSearchControl *Control) {
  if (!Label.Name)
    Label.Name = Input.Name;
  auto Failed = [&](const std::string &Message) {
    return TLineAnswer{Options.Csv ? CsvErrorRow(Label, Message, Options.Solve) : ErrorLine(Label, Message), false};
  };
  if (!Input.Problem)
    return Failed(Input.Error);
  const std::vector<TKindCase> Kinds = KindCases(Input);
  if (Kinds.size() != 1 || !Kinds.front().Kind.empty()) {
    // A line per kind, in weekday order, each the answer of the case with
    // the kind's table.
    TLineAnswer All{{}, true, false};
    for (const TKindCase &Kind : Kinds) {
      TCaseInput One;
      One.Problem = Kind.Problem;
      One.Limits = Input.Limits;
      TCaseLabel KindLabel = Label;
      KindLabel.Kind = Kind.Kind;
      KindLabel.KindMembers = Kind.Members;
      const TLineAnswer Answered = Answer(One, KindLabel, Options, Control);
      All.Text += (All.Text.empty() ? "" : "\n") + Answered.Text;
      All.Solved = All.Solved && Answered.Solved;
      All.Stopped = All.Stopped || Answered.Stopped;
    }
    return All;
  }
  if (Options.Solve.CaseSeconds <= 0 && HopelessCase(*Input.Problem))
    return Failed(SlowSearchText(TextLocale()).toStdString());
  try {
    TCaseSolution Solution =
        SolveCase(*Input.Problem, Input.Limits, Options.Solve, Control ? Control->StopToken() : std::stop_token());
    AddWarnings(Solution, Input.RecordWarnings);
    if (Solution.NoPlanMeetsLimits)
      return Failed(TranslatedText("CaseSolution", NoPlanMeetsLimitsText));
    if (Solution.StoppedBeforeAPlan)
      return Failed(TranslatedText("CaseSolution", StoppedBeforeAPlanText));
    return {Options.Csv ? CsvRow(Label, Solution, Options.Solve) : SolutionLine(Label, Solution), true,
            Solution.Stopped};
  } catch (const std::exception &E) {
    return Failed(E.what());
  }
}

char SeparatorOf(const TLineOptions &Options) { return Options.Separator ? Options.Separator : DecimalSeparator(); }

} // namespace

std::vector<TKindCase> KindCases(const TCaseInput &Input) {
  if (!Input.Grouped || !Input.Week)
    return {TKindCase{{}, TLineValue::Members(), *Input.Problem}};
  const TWeekDemand &Week = *Input.Week;
  std::vector<TKindCase> Kinds;
  for (std::size_t g = 0; g < Week.Kinds.size(); ++g)
    Kinds.push_back({DayKindCode(Week.Grouping, static_cast<int>(g)), KindValue(Week, static_cast<int>(g)),
                     ProblemWithDemand(*Input.Problem, Week.Kinds[g].Whole)});
  return Kinds;
}

TLineAnswer SolveCaseLine(const QByteArray &Line, int64_t LineNo, const TLineOptions &Options,
                          TSearchControl *Control) {
  TCaseLabel Label;
  Label.Line = LineNo;
  return Answer(ReadCaseLine(Line, SeparatorOf(Options)), Label, Options, Control);
}

TLineAnswer CaseLineTooLong(int64_t LineNo, const TLineOptions &Options) {
  TCaseInput Input;
  Input.Error = CaseLineTooLongText();
  TCaseLabel Label;
  Label.Line = LineNo;
  return Answer(Input, Label, Options, nullptr);
}

TLineAnswer SolveCaseFile(const QString &Path, const TLineOptions &Options, TSearchControl *Control) {
  const TCaseInput Input = ReadCaseFile(Path, SeparatorOf(Options));
  TCaseLabel Label;
  Label.Name = Input.Name ? Input.Name : std::optional<std::string>(Path.toStdString());
  return Answer(Input, Label, Options, Control);
}

bool BlankCaseLine(const QByteArray &Line) {
  return std::all_of(Line.begin(), Line.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r'; });
}

bool HopelessCase(const TStockProblem &Problem) {
  const std::vector<TInputWarning> Warnings = CheckProblem(Problem);
  return std::any_of(Warnings.begin(), Warnings.end(),
                     [](const TInputWarning &W) { return W.Kind == TWarningKind::SlowSearch; });
}
