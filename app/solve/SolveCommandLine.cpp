#include "app/solve/SolveCommandLine.h"

#include "ZapasInfo.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <optional>

namespace {

const QString Program = QStringLiteral("zapas-solve");

TSolveCommandLine Rejected(const QString &Why) {
  TSolveCommandLine Line;
  Line.Action = TSolveCommandLine::TAction::Reject;
  Line.Text = QStringLiteral("%1: %2\nTry '%1 --help' for more information.\n").arg(Program, Why);
  return Line;
}

// A whole number from Low to High, or nothing.
std::optional<unsigned> WholeNumber(const QString &Text, unsigned Low, unsigned High) {
  bool Ok = false;
  const uint Value = Text.toUInt(&Ok);
  if (!Ok || Value < Low || Value > High)
    return std::nullopt;
  return Value;
}

} // namespace

TSolveCommandLine ParseSolveCommandLine(const QStringList &Arguments) {
  QCommandLineParser Parser;
  Parser.setApplicationDescription(
      QStringLiteral("Solves newspaper seller's stock problems without the window: the order of three titles "
                     "with the greatest expected profit, one JSON line (or CSV row) per case, in input order."));
  const QCommandLineOption Help({QStringLiteral("h"), QStringLiteral("help")},
                                QStringLiteral("Show this help and exit."));
  const QCommandLineOption Version({QStringLiteral("v"), QStringLiteral("version")},
                                   QStringLiteral("Show the program's version and exit."));
  const QCommandLineOption Top(QStringLiteral("top"), QStringLiteral("Add the K best plans with their profits."),
                               QStringLiteral("K"));
  const QCommandLineOption Compare(QStringLiteral("compare"),
                                   QStringLiteral("Add the best plan when nobody switches titles."));
  const QCommandLineOption Breakdown(QStringLiteral("breakdown"),
                                     QStringLiteral("Add the best plan's figures per title."));
  const QCommandLineOption Days(QStringLiteral("days"),
                                QStringLiteral("Add the distribution of the best plan's day: its mean, the chance "
                                               "of a day at a loss, quantiles, the worst and best day, each "
                                               "title's chance of selling out."));
  const QCommandLineOption Csv(QStringLiteral("csv"),
                               QStringLiteral("Write a header row and a CSV row per case instead of JSON lines."));
  const QCommandLineOption Threads(QStringLiteral("threads"),
                                   QStringLiteral("Threads per search (0: as many as it gains from; default 1 "
                                                  "when several cases run at once, else 0)."),
                                   QStringLiteral("N"));
  const QCommandLineOption Jobs(QStringLiteral("jobs"),
                                QStringLiteral("Cases solved at once (default: one per CPU the process may use)."),
                                QStringLiteral("N"));
  const QCommandLineOption Separator(QStringLiteral("separator"),
                                     QStringLiteral("The decimal separator of the case files' texts, ',' or '.' "
                                                    "(default: the locale's, as the window reads them)."),
                                     QStringLiteral("C"));
  const QCommandLineOption CaseSeconds(
      QStringLiteral("case-seconds"),
      QStringLiteral("Stop each case's search after S seconds and give the best plan found so far, marked "
                     "\"stopped\" (default: no bound; a case whose levels would make the search take years "
                     "is then refused)."),
      QStringLiteral("S"));
  const QCommandLineOption FirstLine(
      QStringLiteral("first-line"),
      QStringLiteral("The number of standard input's first line, which names the cases without a \"name\" "
                     "(default 1): a shard of a larger input gives the lines the numbers of a single run."),
      QStringLiteral("N"));
  for (const QCommandLineOption &Option :
       {Help, Version, Top, Compare, Breakdown, Days, Csv, Threads, Jobs, Separator, CaseSeconds, FirstLine})
    Parser.addOption(Option);
  Parser.addPositionalArgument(QStringLiteral("files"),
                               QStringLiteral("Case files (.%1); '-' or none reads JSON lines from standard input.")
                                   .arg(QString::fromUtf8(ZapasInfo::CaseSuffix)),
                               QStringLiteral("[file|-]..."));

  if (!Parser.parse(Arguments))
    return Rejected(Parser.errorText());
  TSolveCommandLine Line;
  if (Parser.isSet(Help)) {
    Line.Action = TSolveCommandLine::TAction::ShowHelp;
    // The usage names the program as the help calls it, whatever path
    // started it (or "<executable_name>" with no application object).
    Line.Text = Parser.helpText();
    if (const qsizetype Options = Line.Text.indexOf(QStringLiteral(" [options]")); Options > 0)
      Line.Text.replace(0, Options, QStringLiteral("Usage: ") + Program);
    return Line;
  }
  if (Parser.isSet(Version)) {
    Line.Action = TSolveCommandLine::TAction::ShowVersion;
    Line.Text = QStringLiteral("%1 %2\n").arg(Program, QString::fromUtf8(ZapasInfo::Version));
    return Line;
  }
  if (Parser.isSet(Top)) {
    const auto K = WholeNumber(Parser.value(Top), 1, 1000);
    if (!K)
      return Rejected(QStringLiteral("--top takes a whole number from 1 to 1000, not '%1'").arg(Parser.value(Top)));
    Line.Options.Top = int(*K);
  }
  if (Parser.isSet(Threads)) {
    const auto N = WholeNumber(Parser.value(Threads), 0, 1024);
    if (!N)
      return Rejected(
          QStringLiteral("--threads takes a whole number from 0 to 1024, not '%1'").arg(Parser.value(Threads)));
    Line.Options.Threads = *N;
    Line.ThreadsGiven = true;
  }
  if (Parser.isSet(Jobs)) {
    const auto N = WholeNumber(Parser.value(Jobs), 1, 1024);
    if (!N)
      return Rejected(QStringLiteral("--jobs takes a whole number from 1 to 1024, not '%1'").arg(Parser.value(Jobs)));
    Line.Jobs = *N;
  }
  if (Parser.isSet(Separator)) {
    const QString C = Parser.value(Separator);
    if (C != QStringLiteral(",") && C != QStringLiteral("."))
      return Rejected(QStringLiteral("--separator takes ',' or '.', not '%1'").arg(C));
    Line.Separator = char(C.front().toLatin1());
  }
  if (Parser.isSet(CaseSeconds)) {
    bool Ok = false;
    const double S = Parser.value(CaseSeconds).toDouble(&Ok);
    if (!Ok || !(S > 0 && S <= 1e6))
      return Rejected(QStringLiteral("--case-seconds takes a number of seconds above 0 and up to 1000000, not '%1'")
                          .arg(Parser.value(CaseSeconds)));
    Line.Options.CaseSeconds = S;
  }
  if (Parser.isSet(FirstLine)) {
    bool Ok = false;
    const qlonglong N = Parser.value(FirstLine).toLongLong(&Ok);
    if (!Ok || N < 1 || N > (qlonglong{1} << 53))
      return Rejected(QStringLiteral("--first-line takes a whole number from 1 to 9007199254740992, not '%1'")
                          .arg(Parser.value(FirstLine)));
    Line.FirstLine = N;
  }
  Line.Options.Compare = Parser.isSet(Compare);
  Line.Options.Breakdown = Parser.isSet(Breakdown);
  Line.Options.Days = Parser.isSet(Days);
  Line.Csv = Parser.isSet(Csv);
  Line.Inputs = Parser.positionalArguments();
  if (Line.Inputs.contains(QString()))
    return Rejected(QStringLiteral("a file name is empty ('-' reads standard input)"));
  return Line;
}
