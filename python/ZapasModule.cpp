// The Python module zapas: the model's search and breakdown for numbers
// given from Python, with the fields of zapas-solve's JSON lines
// (batch/SolutionText.h). Lists, tuples and numpy arrays are taken alike;
// bad data raises ValueError with the reader's message, an overflow of the
// model's arithmetic OverflowError. The searches run without the GIL.

#include "ZapasInfo.h"
#include "batch/CaseSolution.h"
#include "batch/NumericCase.h"
#include "batch/SolutionText.h"
#include "core/Exceptions.h"
#include "core/NumberText.h"
#include "document/CaseInput.h"
#include "document/PlanLimitsJson.h"
#include "model/PlanEvaluation.h"

#include <pybind11/pybind11.h>

#include <QJsonDocument>

#include <cmath>

#include <string>
#include <vector>

namespace py = pybind11;

namespace {

// A sequence of numbers: a list, a tuple, a numpy array, any iterable but
// a text.
std::vector<double> Numbers(py::handle Value, const std::string &Name) {
  if (PyUnicode_Check(Value.ptr()) || PyBytes_Check(Value.ptr()) || !py::isinstance<py::iterable>(Value))
    throw py::value_error(Name + ": нужна последовательность чисел");
  std::vector<double> Out;
  size_t i = 0;
  for (py::handle Item : Value) {
    const double V = PyFloat_AsDouble(Item.ptr());
    if (V == -1.0 && PyErr_Occurred()) {
      PyErr_Clear();
      throw py::value_error(Name + "[" + std::to_string(i) + "]: нужно число");
    }
    Out.push_back(V);
    ++i;
  }
  return Out;
}

std::vector<std::vector<double>> Rows(py::handle Value, const std::string &Name) {
  if (PyUnicode_Check(Value.ptr()) || PyBytes_Check(Value.ptr()) || !py::isinstance<py::iterable>(Value))
    throw py::value_error(Name + ": нужна последовательность последовательностей чисел");
  std::vector<std::vector<double>> Out;
  size_t i = 0;
  for (py::handle Row : Value)
    Out.push_back(Numbers(Row, Name + "[" + std::to_string(i++) + "]"));
  return Out;
}

// A figure of a day: a whole number in the int32 range.
int32_t DayFigure(py::handle Value, const std::string &Name) {
  const double V = PyFloat_AsDouble(Value.ptr());
  if (V == -1.0 && PyErr_Occurred()) {
    PyErr_Clear();
    throw py::value_error(Name + ": нужно число");
  }
  if (!(V == std::trunc(V) && V >= -2147483648.0 && V <= 2147483647.0))
    throw py::value_error(Name + ": " + ShortestText(V) + " не целое число от -2147483648 до 2147483647");
  return int32_t(V);
}

// The record: per title a sequence of days, each a dict
// {"Delivered": d, "Sold": s}, as on a JSON line.
TSalesRecordDays RecordOf(py::handle Value) {
  const std::string Wanted = "record: нужно 3 последовательности дней, по одной на газету";
  if (PyUnicode_Check(Value.ptr()) || !py::isinstance<py::sequence>(Value) || py::len(Value) != TitleCount)
    throw py::value_error(Wanted);
  TSalesRecordDays Days;
  for (int t = 0; t < TitleCount; ++t) {
    const py::object Title = py::reinterpret_borrow<py::sequence>(Value)[size_t(t)];
    if (PyUnicode_Check(Title.ptr()) || !py::isinstance<py::iterable>(Title))
      throw py::value_error(Wanted);
    size_t d = 0;
    for (py::handle Day : Title) {
      const std::string Name = "record[" + std::to_string(t) + "][" + std::to_string(d++) + "]";
      if (!py::isinstance<py::dict>(Day) || py::len(Day) != 2 || !Day.contains("Delivered") || !Day.contains("Sold"))
        throw py::value_error(Name + ": нужен словарь {\"Delivered\": целое, \"Sold\": целое}");
      Days[size_t(t)].push_back(
          {DayFigure(Day["Delivered"], Name + ".Delivered"), DayFigure(Day["Sold"], Name + ".Sold")});
    }
  }
  return Days;
}

// The limits as a dict with the model's names, read by the case file's
// reader of them (document/PlanLimitsJson.h) from its JSON text.
TPlanLimits LimitsOf(py::handle Value) {
  if (Value.is_none())
    return {};
  if (!py::isinstance<py::dict>(Value))
    throw py::value_error("limits: нужен словарь с именами Budget, Space, MinStock, MaxStock, MinFillRate, "
                          "MaxHandBackShare");
  const std::string Text = py::cast<std::string>(py::module_::import("json").attr("dumps")(Value));
  QJsonParseError Parse;
  const QJsonDocument Document = QJsonDocument::fromJson(QByteArray::fromStdString(Text), &Parse);
  if (Parse.error != QJsonParseError::NoError)
    throw py::value_error("limits: " + Parse.errorString().toStdString());
  const TPlanLimitsRead Read = PlanLimitsFromJson(Document.object());
  if (!Read.Limits)
    throw py::value_error("limits: " + Read.Error.toStdString());
  return *Read.Limits;
}

TStockProblem ProblemOf(py::handle Purchase, py::handle Sale, py::handle HandBack, py::handle Shares, py::handle Levels,
                        py::handle Frequencies, py::handle Record = py::none(),
                        std::vector<TInputWarning> *RecordWarnings = nullptr) {
  TNumericCase Case;
  Case.Purchase = Numbers(Purchase, "purchase");
  Case.Sale = Numbers(Sale, "sale");
  Case.HandBack = Numbers(HandBack, "handback");
  Case.Shares = Rows(Shares, "shares");
  if (!Record.is_none()) {
    if (!Levels.is_none() || !Frequencies.is_none())
      throw py::value_error("record заменяет levels и frequencies: нужно что-то одно");
    const std::string Error = DemandFromRecord(RecordOf(Record), Case, RecordWarnings);
    if (!Error.empty())
      throw py::value_error(Error);
  } else {
    if (Levels.is_none() || Frequencies.is_none())
      throw py::value_error("нужны levels и frequencies или record");
    Case.Levels = Numbers(Levels, "levels");
    Case.Frequencies = Rows(Frequencies, "frequencies");
  }
  const TNumericRead Read = MakeProblem(Case);
  if (!Read.Problem)
    throw py::value_error(Read.Error);
  return *Read.Problem;
}

py::tuple Stocks(const TOrderPlan &Plan) { return py::make_tuple(Plan.Stock[0], Plan.Stock[1], Plan.Stock[2]); }

py::dict PlanDict(const TRankedPlan &P) {
  py::dict D;
  D["plan"] = Stocks(P.Plan);
  D["profit"] = py::make_tuple(P.Outcome.Profit[0], P.Outcome.Profit[1], P.Outcome.Profit[2]);
  D["total"] = P.Outcome.Total;
  return D;
}

py::list BreakdownList(const TPlanReport &Report) {
  py::list Titles;
  for (int t = 0; t < TitleCount; ++t) {
    py::dict D;
    for (const TReportField &F : ReportFields)
      D[F.Name] = Report.Title[t].*F.Member;
    Titles.append(D);
  }
  return Titles;
}

int NonNegative(int Value, const char *Name) {
  if (Value < 0)
    throw py::value_error(std::string(Name) + ": нужно целое число от 0, а не " + std::to_string(Value));
  return Value;
}

py::dict Solve(py::handle Purchase, py::handle Sale, py::handle HandBack, py::handle Shares, py::handle Levels,
               py::handle Frequencies, int Top, int Threads, bool Compare, bool Breakdown, py::handle LimitsValue,
               py::handle Record) {
  std::vector<TInputWarning> RecordWarnings;
  const TStockProblem Problem =
      ProblemOf(Purchase, Sale, HandBack, Shares, Levels, Frequencies, Record, &RecordWarnings);
  const TPlanLimits Limits = LimitsOf(LimitsValue);
  TSolveOptions Options;
  Options.Top = NonNegative(Top, "top");
  Options.Threads = unsigned(NonNegative(Threads, "threads"));
  Options.Compare = Compare;
  Options.Breakdown = Breakdown;
  TCaseSolution S;
  {
    py::gil_scoped_release Unlocked;
    S = SolveCase(Problem, Limits, Options);
  }
  AddWarnings(S, RecordWarnings);
  if (S.NoPlanMeetsLimits)
    throw py::value_error(NoPlanMeetsLimitsText);
  py::dict D = PlanDict(S.Best);
  D["examined"] = S.Examined;
  D["improvements"] = S.Improvements;
  py::list Warnings;
  for (const TCaseWarning &W : S.Warnings) {
    py::dict Entry;
    Entry["kind"] = WarningKindName(W.Warning.Kind);
    Entry["serious"] = W.Serious;
    Entry["field"] = WarningFieldName(W.Warning.Field);
    Entry["title"] = W.Warning.Title;
    Entry["level"] = W.Warning.Level;
    Entry["other"] = W.Warning.Other;
    Warnings.append(Entry);
  }
  D["warnings"] = Warnings;
  if (Options.Top > 0) {
    py::list Ranked;
    for (const TRankedPlan &P : S.Top)
      Ranked.append(PlanDict(P));
    D["top"] = Ranked;
  }
  if (S.WithoutSwitching)
    D["without_switching"] = PlanDict(*S.WithoutSwitching);
  if (S.Breakdown)
    D["breakdown"] = BreakdownList(*S.Breakdown);
  if (S.Unlimited) {
    py::dict L;
    L["unlimited_plan"] = Stocks(S.Unlimited->Plan);
    L["unlimited_total"] = S.Unlimited->Outcome.Total;
    py::list Tight;
    for (const TLimitRef &T : S.Tight)
      Tight.append(LimitName(T));
    L["tight"] = Tight;
    D["limits"] = L;
  }
  return D;
}

py::dict Evaluate(py::handle Purchase, py::handle Sale, py::handle HandBack, py::handle Shares, py::handle Levels,
                  py::handle Frequencies, py::handle PlanValue) {
  const TStockProblem Problem = ProblemOf(Purchase, Sale, HandBack, Shares, Levels, Frequencies);
  const std::vector<double> Stocks = Numbers(PlanValue, "plan");
  if (Stocks.size() != TitleCount)
    throw py::value_error("plan: нужно 3 числа, а не " + std::to_string(Stocks.size()));
  TOrderPlan Plan{};
  for (int t = 0; t < TitleCount; ++t) {
    const double V = Stocks[size_t(t)];
    if (!(V >= 0 && V <= 2147483647.0 && V == std::trunc(V)))
      throw py::value_error("plan[" + std::to_string(t) + "]: " + ShortestText(V) +
                            " не целое число от 0 до 2147483647");
    Plan.Stock[t] = int32_t(V);
  }
  TPlanOutcome Outcome;
  TPlanReport Report;
  {
    py::gil_scoped_release Unlocked;
    Outcome = EvaluatePlan(Problem, Plan);
    Report = ReportPlan(Problem, Plan);
  }
  py::dict D = PlanDict({Plan, Outcome});
  D["breakdown"] = BreakdownList(Report);
  return D;
}

py::dict ReadCase(const std::string &Path, py::object Separator) {
  char C = DecimalSeparator();
  if (!Separator.is_none()) {
    const std::string S = py::cast<std::string>(Separator);
    if (S != "," && S != ".")
      throw py::value_error("separator: нужна ',' или '.', а не '" + S + "'");
    C = S[0];
  }
  const TNumericCaseRead Read = ReadCaseFileNumbers(QString::fromStdString(Path), C);
  if (!Read.Case)
    throw py::value_error(Read.Error);
  const TNumericCase &Case = *Read.Case;
  auto Floats = [](const std::vector<double> &V) {
    py::list L;
    for (const double x : V)
      L.append(x);
    return L;
  };
  auto Ints = [](const std::vector<double> &V) {
    py::list L;
    for (const double x : V)
      L.append(int32_t(x));
    return L;
  };
  py::dict D;
  D["purchase"] = Floats(Case.Purchase);
  D["sale"] = Floats(Case.Sale);
  D["handback"] = Floats(Case.HandBack);
  py::list Shares, Frequencies;
  for (const auto &Row : Case.Shares)
    Shares.append(Floats(Row));
  for (const auto &Row : Case.Frequencies)
    Frequencies.append(Ints(Row));
  D["shares"] = Shares;
  D["levels"] = Ints(Case.Levels);
  D["frequencies"] = Frequencies;
  if (HasLimits(Read.Limits))
    D["limits"] = py::module_::import("json").attr("loads")(
        QJsonDocument(PlanLimitsToJson(Read.Limits)).toJson(QJsonDocument::Compact).toStdString());
  return D;
}

} // namespace

PYBIND11_MODULE(zapas, m) {
  m.doc() = "The newspaper seller's stock problem: the exact search of zapas for three titles.";
  m.attr("__version__") = ZapasInfo::Version;
  py::register_exception_translator([](std::exception_ptr Error) {
    try {
      if (Error)
        std::rethrow_exception(Error);
    } catch (const EOverflow &E) {
      PyErr_SetString(PyExc_OverflowError, E.what());
    }
  });
  m.def("solve", &Solve, py::arg("purchase"), py::arg("sale"), py::arg("handback"), py::arg("shares"),
        py::arg("levels") = py::none(), py::arg("frequencies") = py::none(), py::arg("top") = 0, py::arg("threads") = 0,
        py::arg("compare") = false, py::arg("breakdown") = false, py::arg("limits") = py::none(),
        py::arg("record") = py::none(),
        "The best plan of a case, with the fields of zapas-solve's JSON line: plan, profit, total, examined, "
        "improvements, warnings, and with top=K the K best plans, with compare=True the best plan without "
        "switching, with breakdown=True the best plan's figures per title. limits: a dict with the model's "
        "names (Budget, Space, MinStock, MaxStock, MinFillRate, MaxHandBackShare), as a case file holds them; "
        "then every plan is within them and the result has \"limits\" (unlimited_plan, unlimited_total, "
        "tight); ValueError when no plan meets them. record: per title a list of days {\"Delivered\": d, "
        "\"Sold\": s} instead of levels and frequencies, the demand table made as the demand window makes it. "
        "The search releases the GIL.");
  m.def("evaluate", &Evaluate, py::arg("purchase"), py::arg("sale"), py::arg("handback"), py::arg("shares"),
        py::arg("levels"), py::arg("frequencies"), py::arg("plan"),
        "One plan of a case priced: plan, profit, total and its breakdown per title.");
  m.def("read_case", &ReadCase, py::arg("path"), py::arg("separator") = py::none(),
        "A case file (.zapas) as the keyword arguments of solve (limits among them when the file has any); "
        "its texts read with the decimal separator given, ',' or '.', or the locale's.");
}
