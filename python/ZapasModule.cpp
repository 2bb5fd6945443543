// The Python module zapas: the model's search and breakdown for numbers
// given from Python, with the fields of zapas-solve's JSON lines, and
// zapas-solve's own line for a JSON line (cases/CaseLine.h). The dicts it
// returns are the line's members as its writer builds them
// (TLineValue, cases/SolutionText.h), converted by ToPython: the module
// names no field of the line itself. A record's days, its kinds of day and
// its recency are read by the line's own rules (cases/NumericCase.h,
// cases/CaseInput.h), and a grouped case's kinds are the line's
// (KindCases, cases/CaseLine.h).
//
// What a numeric Python user passes is taken: int, float and numpy's
// scalars as numbers, lists, tuples, numpy arrays and other ordered
// iterables of them as sequences. Anything else (a bool, a text, a dict, a
// set, a complex number) raises InputTypeError, a TypeError that is also
// a ValueError, naming the argument. A sequence is read no further than the
// tables allow (3 titles, 99 levels, SalesRecordCsv::MaxRows days), so
// that an endless iterator is refused, not consumed. An exception raised
// while Python code runs for the module (an iterator's __next__, a
// number's __float__) other than a failed conversion passes unchanged:
// KeyboardInterrupt, MemoryError. The numbers are then read as a JSON
// line's numeric form is (cases/NumericCase.h, document/PlanLimitsJson.h):
// bad data raises ValueError with the reader's message, an overflow of
// the model's arithmetic OverflowError.
//
// The searches run without the GIL on a thread of their own while the
// calling thread looks for signals every 25 ms: Ctrl+C (any signal handler
// that raises) stops the search and the exception reaches the caller. A
// timeout stops the search too. The same holds for the distribution of a
// plan's day (day_outcomes), whose arrays need numpy.
//
// Its messages are in the desktop's language when it is imported, by the
// rule zapas-solve and the window follow (document/Translations.h):
// English where the first of the desktop's languages is English, Russian
// otherwise.

#include "ZapasInfo.h"
#include "cases/CaseSolution.h"
#include "cases/NumericCase.h"
#include "cases/SolutionText.h"
#include "core/Exceptions.h"
#include "core/NumberText.h"
#include "core/Texts.h"
#include "cases/CaseInput.h"
#include "cases/CaseLine.h"
#include "document/PlanLimitsJson.h"
#include "document/SalesRecordCsv.h"
#include "document/SlowSearchText.h"
#include "document/Translations.h"
#include "model/PlanEvaluation.h"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace py = pybind11;

namespace {

// zapas.InputTypeError, made when the module is imported.
PyObject *InputTypeError = nullptr;

[[noreturn]] void RefuseType(const std::string &Message) {
  PyErr_SetString(InputTypeError, Message.c_str());
  throw py::error_already_set();
}

std::string TypeName(py::handle Value) { return Py_TYPE(Value.ptr())->tp_name; }

// numpy's scalar types, when numpy is loaded (without it there are no
// numpy values to take): looked up once, when a value first needs them,
// and kept while the interpreter runs (called with the GIL held).
struct TNumpyTypes {
  py::object Bool, Integer, Floating, Complex, DateTime;
};

const TNumpyTypes *NumpyTypes() {
  static const TNumpyTypes *Types = nullptr; // never freed: the interpreter may be finalised first
  if (Types)
    return Types;
  const py::dict Modules = py::reinterpret_borrow<py::dict>(PyImport_GetModuleDict());
  if (!Modules.contains("numpy"))
    return nullptr;
  const py::object Numpy = Modules["numpy"];
  Types = new TNumpyTypes{Numpy.attr("bool_"), Numpy.attr("integer"), Numpy.attr("floating"),
                          Numpy.attr("complexfloating"), Numpy.attr("datetime64")};
  return Types;
}

bool IsInstance(py::handle Value, const py::object &Type) {
  const int Is = PyObject_IsInstance(Value.ptr(), Type.ptr());
  if (Is < 0)
    throw py::error_already_set();
  return Is == 1;
}

// Whether the exception set is a failed conversion (TypeError, ValueError,
// OverflowError) rather than one to pass on unchanged.
bool ConversionFailed() {
  return PyErr_ExceptionMatches(PyExc_TypeError) || PyErr_ExceptionMatches(PyExc_ValueError) ||
         PyErr_ExceptionMatches(PyExc_OverflowError);
}

// A number: an int (of any size: beyond a double's range it is infinite
// and the reader refuses it), a float, a numpy integer or floating scalar,
// or another real number with __float__ (Fraction, Decimal).
double NumberOf(py::handle Value, const std::string &Name) {
  PyObject *V = Value.ptr();
  // The refusal's words only when it is made: a record has many numbers.
  const auto Wanted = [&] {
    return FillText(ZAPAS_TEXT("ZapasModule", "%1: нужно число, а не %2"), {Name, TypeName(Value)});
  };
  if (PyBool_Check(V) || PyComplex_Check(V) || PyUnicode_Check(V) || PyBytes_Check(V))
    RefuseType(Wanted());
  if (PyFloat_Check(V))
    return PyFloat_AS_DOUBLE(V);
  if (PyLong_Check(V)) {
    const double D = PyLong_AsDouble(V);
    if (D == -1.0 && PyErr_Occurred()) {
      if (!PyErr_ExceptionMatches(PyExc_OverflowError))
        throw py::error_already_set();
      PyErr_Clear();
      const int Negative = PyObject_RichCompareBool(V, py::int_(0).ptr(), Py_LT);
      if (Negative < 0)
        throw py::error_already_set();
      return Negative ? -HUGE_VAL : HUGE_VAL;
    }
    return D;
  }
  if (const TNumpyTypes *Numpy = NumpyTypes())
    if (IsInstance(Value, Numpy->Bool) || IsInstance(Value, Numpy->Complex))
      RefuseType(Wanted());
  if (Py_TYPE(V)->tp_as_number == nullptr || Py_TYPE(V)->tp_as_number->nb_float == nullptr)
    RefuseType(Wanted());
  const double D = PyFloat_AsDouble(V);
  if (D == -1.0 && PyErr_Occurred()) {
    if (!ConversionFailed())
      throw py::error_already_set();
    PyErr_Clear();
    RefuseType(Wanted());
  }
  return D;
}

// An ordered sequence of values: anything iterable but a text, bytes, a
// dict or a set. At most Most items are read; one more refuses it. What,
// the items in words, is a text of the module's (ZAPAS_MODEL_TEXT).
template <class TItem>
std::vector<TItem> SequenceOf(py::handle Value, const std::string &Name, size_t Most, const char *What,
                              TItem (*Item)(py::handle, const std::string &)) {
  PyObject *V = Value.ptr();
  const std::string Items = TranslatedText("ZapasModule", What);
  const std::string Wanted =
      FillText(ZAPAS_TEXT("ZapasModule", "%1: нужна последовательность %2, а не %3"), {Name, Items, TypeName(Value)});
  if (PyUnicode_Check(V) || PyBytes_Check(V) || PyByteArray_Check(V) || PyDict_Check(V) || PyAnySet_Check(V))
    RefuseType(Wanted);
  const std::string MostText = std::to_string(Most);
  auto TooLong = [&](std::optional<Py_ssize_t> Given) {
    throw py::value_error(Given ? FillText(ZAPAS_TEXT("ZapasModule", "%1: нужно не больше %2 %3, а не %4"),
                                           {Name, MostText, Items, std::to_string(*Given)})
                                : FillText(ZAPAS_TEXT("ZapasModule", "%1: нужно не больше %2 %3, а дано больше"),
                                           {Name, MostText, Items}));
  };
  if (PySequence_Check(V) || PyMapping_Check(V)) {
    const Py_ssize_t Size = PyObject_Size(V);
    if (Size < 0) {
      if (!PyErr_ExceptionMatches(PyExc_TypeError))
        throw py::error_already_set();
      PyErr_Clear();
    } else if (size_t(Size) > Most)
      TooLong(Size);
  }
  const py::object Iterator = py::reinterpret_steal<py::object>(PyObject_GetIter(V));
  if (!Iterator) {
    if (!PyErr_ExceptionMatches(PyExc_TypeError))
      throw py::error_already_set();
    PyErr_Clear();
    RefuseType(Wanted);
  }
  std::vector<TItem> Out;
  for (;;) {
    const py::object Next = py::reinterpret_steal<py::object>(PyIter_Next(Iterator.ptr()));
    if (!Next) {
      if (PyErr_Occurred())
        throw py::error_already_set();
      return Out;
    }
    if (Out.size() == Most)
      TooLong(std::nullopt);
    Out.push_back(Item(Next, Name + "[" + std::to_string(Out.size()) + "]"));
  }
}

constexpr size_t MostLevels = MaxLevelCount;

std::vector<double> PricesOf(py::handle Value, const std::string &Name) {
  return SequenceOf<double>(Value, Name, TitleCount, ZAPAS_MODEL_TEXT("ZapasModule", "чисел"), NumberOf);
}

std::vector<double> LevelsOf(py::handle Value, const std::string &Name) {
  return SequenceOf<double>(Value, Name, MostLevels, ZAPAS_MODEL_TEXT("ZapasModule", "чисел"), NumberOf);
}

// A day's date: an ISO text, a datetime.date (a datetime's calendar day)
// or a numpy.datetime64 of a day or finer, read as the JSON line's "Date"
// is (ReadRecordDate).
void DateOf(py::handle Value, const std::string &Name, TRecordDay &Day) {
  std::string Text;
  const bool IsText = PyUnicode_Check(Value.ptr());
  const py::module_ DateTime = IsText ? py::module_() : py::module_::import("datetime");
  const TNumpyTypes *Numpy = IsText ? nullptr : NumpyTypes();
  if (IsText) {
    Text = py::cast<std::string>(Value);
  } else if (IsInstance(Value, DateTime.attr("datetime"))) {
    Text = py::cast<std::string>(Value.attr("date")().attr("isoformat")());
  } else if (IsInstance(Value, DateTime.attr("date"))) {
    Text = py::cast<std::string>(Value.attr("isoformat")());
  } else if (Numpy && IsInstance(Value, Numpy->DateTime)) {
    const py::module_ N = py::module_::import("numpy");
    const std::string Unit = py::cast<std::string>(N.attr("datetime_data")(Value.attr("dtype"))[py::int_(0)]);
    if (py::cast<bool>(N.attr("isnat")(Value)))
      Text = "NaT";
    else if (Unit == "Y" || Unit == "M" || Unit == "W")
      throw py::value_error(
          FillText(ZAPAS_TEXT("ZapasModule", "%1: нужна дата дня, а не numpy.datetime64 с единицей %2"), {Name, Unit}));
    else
      Text = py::cast<std::string>(N.attr("datetime_as_string")(Value, py::arg("unit") = "D"));
  } else {
    RefuseType(FillText(
        ZAPAS_TEXT("ZapasModule", "%1: нужна дата (текст ГГГГ-ММ-ДД, datetime.date или numpy.datetime64), а не %2"),
        {Name, TypeName(Value)}));
  }
  if (const std::string Error = ReadRecordDate(QString::fromStdString(Text), Name, Day); !Error.empty())
    throw py::value_error(Error);
}

// A day of the record: {"Delivered": d, "Sold": s}, perhaps with "Date".
TRecordDay DayOf(py::handle Value, const std::string &Name) {
  const bool Dated = PyDict_Check(Value.ptr()) && Value.contains("Date");
  if (!PyDict_Check(Value.ptr()) || py::len(Value) != (Dated ? 3U : 2U) || !Value.contains("Delivered") ||
      !Value.contains("Sold"))
    RefuseType(
        FillText(ZAPAS_TEXT("ZapasModule",
                            "%1: нужен словарь {\"Delivered\": целое, \"Sold\": целое} (и \"Date\": дата, если есть)"),
                 {Name}));
  TRecordDay Day;
  Day.Figures = {NumberOf(Value["Delivered"], Name + ".Delivered"), NumberOf(Value["Sold"], Name + ".Sold")};
  if (Dated)
    DateOf(Value["Date"], Name + ".Date", Day);
  return Day;
}

std::vector<TRecordDay> DaysOf(py::handle Value, const std::string &Name) {
  return SequenceOf<TRecordDay>(Value, Name, size_t(SalesRecordCsv::MaxRows), ZAPAS_MODEL_TEXT("ZapasModule", "дней"),
                                DayOf);
}

// The record: per title a sequence of days.
TRecordDays RecordOf(py::handle Value) {
  const std::string Wanted = ZAPAS_TEXT("ZapasModule", "record: нужно 3 последовательности дней, по одной на газету");
  if (PySequence_Check(Value.ptr()) && !PyUnicode_Check(Value.ptr()) && PySequence_Size(Value.ptr()) != TitleCount) {
    if (PyErr_Occurred())
      throw py::error_already_set();
    throw py::value_error(Wanted);
  }
  const std::vector<std::vector<TRecordDay>> Titles = SequenceOf<std::vector<TRecordDay>>(
      Value, "record", TitleCount, ZAPAS_MODEL_TEXT("ZapasModule", "последовательностей дней"), DaysOf);
  if (Titles.size() != TitleCount)
    throw py::value_error(Wanted);
  TRecordDays Days;
  for (int t = 0; t < TitleCount; ++t)
    Days[size_t(t)] = Titles[size_t(t)];
  return Days;
}

// What the record is asked for: group, a code, and half_life, days.
TWeekAsked WeekAskedOf(py::handle Group, py::handle HalfLife, bool HasRecord) {
  std::optional<std::string> Code;
  std::optional<double> Days;
  if (!Group.is_none()) {
    if (!PyUnicode_Check(Group.ptr()))
      RefuseType(FillText(ZAPAS_TEXT("ZapasModule", "group: нужен текст \"all\", \"weekdays\" или \"each\", а не %1"),
                          {TypeName(Group)}));
    Code = py::cast<std::string>(Group);
  }
  if (!HalfLife.is_none())
    Days = NumberOf(HalfLife, "half_life");
  TWeekAsked Asked;
  if (const std::string Error = WeekAskedOf(Code, Days, HasRecord, Asked); !Error.empty())
    throw py::value_error(Error);
  return Asked;
}

// A member of the limits as JSON: null, a number, or a sequence of them
// (a title's entry null for none).
QJsonValue LimitEntryOf(py::handle Value, const std::string &Name) {
  if (Value.is_none())
    return QJsonValue(QJsonValue::Null);
  return QJsonValue(NumberOf(Value, Name));
}

QJsonValue LimitMemberOf(py::handle Value, const std::string &Name) {
  PyObject *V = Value.ptr();
  // Anything iterable but a text, a dict or a set is a sequence.
  if (Py_TYPE(V)->tp_iter == nullptr || PyUnicode_Check(V) || PyBytes_Check(V) || PyByteArray_Check(V) ||
      PyDict_Check(V) || PyAnySet_Check(V))
    return LimitEntryOf(Value, Name);
  QJsonArray Array;
  for (const QJsonValue &Entry :
       SequenceOf<QJsonValue>(Value, Name, TitleCount, ZAPAS_MODEL_TEXT("ZapasModule", "чисел"), LimitEntryOf))
    Array.append(Entry);
  return Array;
}

// The limits as a dict with the model's names, read by the case file's
// reader of them (document/PlanLimitsJson.h).
TPlanLimits LimitsOf(py::handle Value) {
  if (Value.is_none())
    return {};
  if (!PyDict_Check(Value.ptr()))
    RefuseType(FillText(ZAPAS_TEXT("ZapasModule", "limits: нужен словарь с именами %1, а не %2"),
                        {PlanLimitsJsonNames().toStdString(), TypeName(Value)}));
  QJsonObject Object;
  for (const auto Member : py::reinterpret_borrow<py::dict>(Value)) {
    if (!PyUnicode_Check(Member.first.ptr()))
      RefuseType(
          FillText(ZAPAS_TEXT("ZapasModule", "limits: имена членов — тексты, а не %1"), {TypeName(Member.first)}));
    const std::string Key = py::cast<std::string>(Member.first);
    Object.insert(QString::fromStdString(Key), LimitMemberOf(Member.second, "limits." + Key));
  }
  const TPlanLimitsRead Read = PlanLimitsFromJson(Object);
  if (!Read.Limits)
    throw py::value_error("limits: " + Read.Error.toStdString());
  return *Read.Limits;
}

// The case of the arguments as the JSON line's reader would give it
// (cases/CaseInput.h): its problem, and with a record asked for kinds of
// day or recency its week.
TCaseInput CaseOf(py::handle Purchase, py::handle Sale, py::handle HandBack, py::handle Shares, py::handle Levels,
                  py::handle Frequencies, py::handle Record = py::none(), py::handle Group = py::none(),
                  py::handle HalfLife = py::none()) {
  TNumericCase Case;
  Case.Purchase = PricesOf(Purchase, "purchase");
  Case.Sale = PricesOf(Sale, "sale");
  Case.HandBack = PricesOf(HandBack, "handback");
  Case.Shares =
      SequenceOf<std::vector<double>>(Shares, "shares", TitleCount, ZAPAS_MODEL_TEXT("ZapasModule", "строк"), PricesOf);
  const TWeekAsked Asked = WeekAskedOf(Group, HalfLife, !Record.is_none());
  TCaseInput Input;
  if (!Record.is_none()) {
    if (!Levels.is_none() || !Frequencies.is_none())
      throw py::value_error(TranslatedText("CaseInput", RecordWithLevelsText));
    if (const std::string Error =
            DemandFromDatedRecord(RecordOf(Record), Asked, Case, Input.Week, &Input.RecordWarnings);
        !Error.empty())
      throw py::value_error(Error);
    Input.Grouped = Asked.Grouping.has_value();
  } else {
    if (Levels.is_none() || Frequencies.is_none())
      throw py::value_error(ZAPAS_TEXT("ZapasModule", "нужны levels и frequencies или record"));
    Case.Levels = LevelsOf(Levels, "levels");
    Case.Frequencies = SequenceOf<std::vector<double>>(Frequencies, "frequencies", TitleCount,
                                                       ZAPAS_MODEL_TEXT("ZapasModule", "строк"), LevelsOf);
  }
  const TNumericRead Read = MakeProblem(Case);
  if (!Read.Problem)
    throw py::value_error(Read.Error);
  Input.Problem = Read.Problem;
  return Input;
}

TStockProblem ProblemOf(py::handle Purchase, py::handle Sale, py::handle HandBack, py::handle Shares, py::handle Levels,
                        py::handle Frequencies) {
  return *CaseOf(Purchase, Sale, HandBack, Shares, Levels, Frequencies).Problem;
}

// Seconds to allow a search, none for no bound.
std::optional<double> TimeoutOf(py::handle Value) {
  if (Value.is_none())
    return std::nullopt;
  const double Seconds = NumberOf(Value, "timeout");
  if (!(Seconds > 0))
    throw py::value_error(
        FillText(ZAPAS_TEXT("ZapasModule", "timeout: нужно число секунд больше 0, а не %1"), {ShortestText(Seconds)}));
  return Seconds;
}

// Runs Work on a thread of its own without the GIL, while this thread
// looks every 25 ms for a signal (PyErr_CheckSignals: a handler that
// raises, as Ctrl+C's does on the main thread). A signal's exception
// requests Stop's stop, waits for Work to return and is raised. Work's own
// exception is raised here. A small case (Small) runs on this thread
// without the GIL, as it ends long before a signal would be looked for,
// and saves the thread's start.
template <class TWork> void RunStoppable(std::stop_source &Stop, bool Small, TWork &&Work) {
  if (Small) {
    py::gil_scoped_release Unlocked;
    Work();
    return;
  }
  std::mutex Mutex;
  std::condition_variable Finished;
  bool Done = false;
  std::exception_ptr Error;
  std::optional<py::error_already_set> Signal;
  {
    std::jthread Worker([&] {
      try {
        Work();
      } catch (...) {
        Error = std::current_exception();
      }
      std::lock_guard Lock(Mutex);
      Done = true;
      Finished.notify_all();
    });
    for (;;) {
      {
        py::gil_scoped_release Unlocked;
        std::unique_lock Lock(Mutex);
        if (Finished.wait_for(Lock, std::chrono::milliseconds(25), [&] { return Done; }))
          break;
      }
      if (!Signal && PyErr_CheckSignals() != 0) {
        Signal.emplace();
        Stop.request_stop();
      }
    }
    py::gil_scoped_release Unlocked;
    Worker.join();
  }
  if (Signal)
    throw *Signal;
  if (Error)
    std::rethrow_exception(Error);
}

// A case whose searches end within milliseconds, even the straightforward
// one's: at most about 10^6 plans.
bool SmallCase(const TStockProblem &Problem) { return MaxLevel(Problem) <= 100; }

// A case whose search would take years, refused unless a timeout bounds
// it, as zapas-solve refuses it without --case-seconds.
void RefuseHopeless(const TStockProblem &Problem, const std::string &Kind = {}) {
  if (HopelessCase(Problem))
    throw py::value_error(
        (Kind.empty() ? "" : Kind + ": ") +
        FillText(ZAPAS_TEXT("ZapasModule", "%1 (или задайте timeout)"), {SlowSearchText(TextLocale()).toStdString()}));
}

// A value of the JSON line (cases/SolutionText.h) as Python's: whole
// numbers int, doubles float (-0.0 kept), texts str, truth values bool,
// members a dict in their order, a list of numbers or truth values a tuple
// (plans, profits, sell-out chances, a kind's days), any other list a list
// (top, warnings, breakdown, tight, log_rank). A name written twice in one
// object would lose a figure: it raises RuntimeError instead.
py::object ToPython(const TLineValue &V) {
  using TKind = TLineValue::TKind;
  switch (V.Kind) {
  case TKind::Whole: return py::int_(V.WholeValue);
  case TKind::Counted: return py::int_(V.CountedValue);
  case TKind::Number: return py::float_(V.NumberValue);
  case TKind::String: return py::str(V.StringValue);
  case TKind::Truth: return py::bool_(V.TruthValue);
  case TKind::List: {
    const bool Figures = !V.Items.empty() && std::all_of(V.Items.begin(), V.Items.end(), [](const TLineValue &I) {
      return I.Kind == TKind::Whole || I.Kind == TKind::Counted || I.Kind == TKind::Number || I.Kind == TKind::Truth;
    });
    py::list Items;
    for (const TLineValue &I : V.Items)
      Items.append(ToPython(I));
    if (Figures)
      return py::tuple(Items);
    return Items;
  }
  case TKind::Members: {
    py::dict Members;
    for (size_t i = 0; i < V.Items.size(); ++i) {
      const py::str Name(V.Names[i]);
      if (Members.contains(Name))
        throw std::logic_error("the line names «" + V.Names[i] + "» twice");
      Members[Name] = ToPython(V.Items[i]);
    }
    return Members;
  }
  }
  return py::none();
}

py::dict DictOf(const TLineValue &V) { return ToPython(V).cast<py::dict>(); }

// TimeoutError: "поиск остановлен через 0.3 с (timeout)" and After; What
// is "поиск" or "расчёт дней" in the language in effect.
[[noreturn]] void RaiseStopped(const std::string &What, double Seconds, const std::string &After = {}) {
  PyErr_SetString(
      PyExc_TimeoutError,
      (FillText(ZAPAS_TEXT("ZapasModule", "%1 остановлен через %2 с (timeout)"), {What, ShortestText(Seconds)}) + After)
          .c_str());
  throw py::error_already_set();
}

int NonNegative(int Value, const char *Name) {
  if (Value < 0)
    throw py::value_error(
        FillText(ZAPAS_TEXT("ZapasModule", "%1: нужно целое число от 0, а не %2"), {Name, std::to_string(Value)}));
  return Value;
}

TSolveOptions OptionsOf(int Top, int Threads, bool Compare, bool Breakdown, bool Days) {
  TSolveOptions Options;
  Options.Top = NonNegative(Top, "top");
  Options.Threads = unsigned(NonNegative(Threads, "threads"));
  Options.Compare = Compare;
  Options.Breakdown = Breakdown;
  Options.Days = Days;
  return Options;
}

// The line's members of a solved case, with "stopped" and a limits'
// error raised instead, as Python's.
py::dict SolvedDict(const TCaseSolution &S, const std::string &Kind, const TLineValue &KindMembers,
                    std::optional<double> Timeout) {
  const std::string Prefix = Kind.empty() ? "" : Kind + ": ";
  if (S.Stopped || S.StoppedBeforeAPlan)
    RaiseStopped(Kind.empty() ? ZAPAS_TEXT("ZapasModule", "поиск")
                              : FillText(ZAPAS_TEXT("ZapasModule", "поиск для %1"), {Kind}),
                 *Timeout, ZAPAS_TEXT("ZapasModule", ": план не доказан лучшим"));
  if (S.NoPlanMeetsLimits)
    throw py::value_error(Prefix + TranslatedText("CaseSolution", NoPlanMeetsLimitsText));
  TLineValue Line = KindMembers;
  const TLineValue Fields = SolutionFields(S);
  for (size_t i = 0; i < Fields.Items.size(); ++i)
    Line.Add(Fields.Names[i], Fields.Items[i]);
  return DictOf(Line);
}

py::object Solve(py::handle Purchase, py::handle Sale, py::handle HandBack, py::handle Shares, py::handle Levels,
                 py::handle Frequencies, int Top, int Threads, bool Compare, bool Breakdown, py::handle LimitsValue,
                 py::handle Record, py::handle TimeoutValue, bool Days, py::handle Group, py::handle HalfLife) {
  TCaseInput Input = CaseOf(Purchase, Sale, HandBack, Shares, Levels, Frequencies, Record, Group, HalfLife);
  Input.Limits = LimitsOf(LimitsValue);
  TSolveOptions Options = OptionsOf(Top, Threads, Compare, Breakdown, Days);
  const std::optional<double> Timeout = TimeoutOf(TimeoutValue);
  // The case itself, or a case per kind of day, as zapas-solve solves them.
  const std::vector<TKindCase> Kinds = KindCases(Input);
  bool Small = true;
  for (const TKindCase &Kind : Kinds) {
    if (!Timeout)
      RefuseHopeless(Kind.Problem, Kind.Kind);
    Small = Small && SmallCase(Kind.Problem);
  }
  std::vector<TCaseSolution> Solutions(Kinds.size());
  std::stop_source Stop;
  // The timeout bounds the call: the kinds of day share it.
  const auto Start = std::chrono::steady_clock::now();
  RunStoppable(Stop, Small, [&] {
    for (size_t k = 0; k < Kinds.size() && !Stop.stop_requested(); ++k) {
      if (Timeout) {
        const double Spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
        // What is left; when nothing is, a bound below the clock's tick,
        // which has run out before the kind's search starts.
        Options.CaseSeconds = *Timeout - Spent > 0 ? *Timeout - Spent : 1e-12;
      }
      Solutions[k] = SolveCase(Kinds[k].Problem, Input.Limits, Options, Stop.get_token());
      if (Solutions[k].Stopped || Solutions[k].StoppedBeforeAPlan)
        break; // raised below, before the kinds after it
    }
  });
  if (!Input.Grouped) {
    // A record's warnings, as zapas-solve's line has them.
    AddWarnings(Solutions.front(), Input.RecordWarnings);
    return SolvedDict(Solutions.front(), {}, TLineValue::Members(), Timeout);
  }
  py::dict ByKind;
  for (size_t k = 0; k < Kinds.size(); ++k)
    ByKind[py::str(Kinds[k].Kind)] = SolvedDict(Solutions[k], Kinds[k].Kind, Kinds[k].Members, Timeout);
  return ByKind;
}

// The decimal separator an argument names, ',' or '.'; 0 for None.
char SeparatorOf(py::handle Separator) {
  if (Separator.is_none())
    return 0;
  const std::string S = PyUnicode_Check(Separator.ptr()) ? py::cast<std::string>(Separator) : std::string();
  if (S != "," && S != ".")
    throw py::value_error(FillText(ZAPAS_TEXT("ZapasModule", "separator: нужна ',' или '.', а не %1"),
                                   {py::repr(Separator).cast<std::string>()}));
  return S[0];
}

TLineOptions LineOptionsOf(int Top, int Threads, bool Compare, bool Breakdown, bool Days, bool Csv,
                           py::handle Separator) {
  TLineOptions Options;
  Options.Solve = OptionsOf(Top, Threads, Compare, Breakdown, Days);
  Options.Csv = Csv;
  Options.Separator = SeparatorOf(Separator);
  return Options;
}

constexpr qsizetype SmallLineSize = 16 * 1024;

py::tuple SolveLine(py::handle Text, int64_t Number, int Top, bool Compare, bool Breakdown, bool Csv, int Threads,
                    py::handle TimeoutValue, py::handle Separator, bool Days) {
  QByteArray Line;
  if (PyUnicode_Check(Text.ptr()))
    Line = QByteArray::fromStdString(py::cast<std::string>(Text));
  else if (PyBytes_Check(Text.ptr()))
    Line = QByteArray(PyBytes_AS_STRING(Text.ptr()), qsizetype(PyBytes_GET_SIZE(Text.ptr())));
  else
    RefuseType(
        FillText(ZAPAS_TEXT("ZapasModule", "text: нужна строка JSON (str или bytes), а не %1"), {TypeName(Text)}));
  // A line as read from a file, with its line break.
  if (Line.endsWith('\n'))
    Line.chop(1);
  if (Line.endsWith('\r'))
    Line.chop(1);
  if (Number < 1)
    throw py::value_error(
        FillText(ZAPAS_TEXT("ZapasModule", "number: нужен номер строки от 1, а не %1"), {std::to_string(Number)}));
  // A blank line has no output line, as zapas-solve skips it (its number
  // still counts).
  if (BlankCaseLine(Line))
    return py::make_tuple(py::none(), true);
  TLineOptions Options = LineOptionsOf(Top, Threads, Compare, Breakdown, Days, Csv, Separator);
  Options.Solve.CaseSeconds = TimeoutOf(TimeoutValue).value_or(0);
  TLineAnswer Answer;
  TSearchControl Control;
  std::stop_source Stop;
  const std::stop_callback Forward(Stop.get_token(), [&] { Control.RequestStop(); });
  // A short line is read first to see whether its case is small (a read
  // costs a few microseconds, a thread's start tens).
  bool Small = false;
  if (Line.size() <= SmallLineSize) {
    py::gil_scoped_release Unlocked;
    const TCaseInput Input = ReadCaseLine(Line, Options.Separator ? Options.Separator : DecimalSeparator());
    Small = !Input.Problem || SmallCase(*Input.Problem);
  }
  RunStoppable(Stop, Small, [&] { Answer = SolveCaseLine(Line, Number, Options, &Control); });
  return py::make_tuple(py::str(Answer.Text), Answer.Solved);
}

std::string CsvHeaderOf(int Top, bool Compare, bool Breakdown, py::handle TimeoutValue, bool Days) {
  TSolveOptions Options = OptionsOf(Top, 0, Compare, Breakdown, Days);
  Options.CaseSeconds = TimeoutOf(TimeoutValue).value_or(0);
  return CsvHeader(Options);
}

// A plan: three whole numbers of copies from 0.
TOrderPlan PlanOf(py::handle PlanValue) {
  const std::vector<double> Stocks = PricesOf(PlanValue, "plan");
  if (Stocks.size() != TitleCount)
    throw py::value_error(
        FillText(ZAPAS_TEXT("ZapasModule", "plan: нужно 3 числа, а не %1"), {std::to_string(Stocks.size())}));
  TOrderPlan Plan{};
  for (int t = 0; t < TitleCount; ++t) {
    const double V = Stocks[size_t(t)];
    if (!(V >= 0 && V <= 2147483647.0 && V == std::trunc(V)))
      throw py::value_error(FillText(ZAPAS_TEXT("ZapasModule", "plan[%1]: %2 не целое число от 0 до 2147483647"),
                                     {std::to_string(t), ShortestText(V)}));
    Plan.Stock[t] = int32_t(V);
  }
  return Plan;
}

py::dict Evaluate(py::handle Purchase, py::handle Sale, py::handle HandBack, py::handle Shares, py::handle Levels,
                  py::handle Frequencies, py::handle PlanValue) {
  const TStockProblem Problem = ProblemOf(Purchase, Sale, HandBack, Shares, Levels, Frequencies);
  const TOrderPlan Plan = PlanOf(PlanValue);
  TPlanOutcome Outcome;
  TPlanReport Report;
  {
    py::gil_scoped_release Unlocked;
    Outcome = EvaluatePlan(Problem, Plan);
    Report = ReportPlan(Problem, Plan);
  }
  TLineValue Line = ::PlanValue({Plan, Outcome});
  Line.Add("breakdown", BreakdownValue(Report));
  return DictOf(Line);
}

py::array_t<double> ArrayOf(const std::vector<double> &Values) {
  py::array_t<double> Array(py::ssize_t(Values.size()));
  std::copy(Values.begin(), Values.end(), Array.mutable_data());
  return Array;
}

py::dict DayOutcomesOf(py::handle Purchase, py::handle Sale, py::handle HandBack, py::handle Shares, py::handle Levels,
                       py::handle Frequencies, py::handle PlanValue, int Threads, py::handle TimeoutValue) {
  const TStockProblem Problem = ProblemOf(Purchase, Sale, HandBack, Shares, Levels, Frequencies);
  const TOrderPlan Plan = PlanOf(PlanValue);
  TSolveOptions Options;
  Options.Threads = unsigned(NonNegative(Threads, "threads"));
  const std::optional<double> Timeout = TimeoutOf(TimeoutValue);
  Options.CaseSeconds = Timeout.value_or(0);
  // numpy first: without it the call fails before the work, not after.
  py::module_::import("numpy");
  std::optional<TDayOutcomes> Outcomes;
  std::stop_source Stop;
  // Up to 40 levels (64,000 combinations) it ends within milliseconds.
  const bool Small = UsedLevels(Problem) <= 40;
  RunStoppable(Stop, Small, [&] { Outcomes = PlanDays(Problem, Plan, Options, Stop.get_token()); });
  if (!Outcomes) // only a timeout stops it without an exception
    RaiseStopped(ZAPAS_TEXT("ZapasModule", "расчёт дней"), Timeout.value_or(0));
  py::dict D;
  D["plan"] = py::make_tuple(Plan.Stock[0], Plan.Stock[1], Plan.Stock[2]);
  D["totals"] = ArrayOf(Outcomes->Total);
  D["probabilities"] = ArrayOf(Outcomes->Probability);
  for (const auto Item : DictOf(DaysValue(*Outcomes)))
    D[Item.first] = Item.second;
  return D;
}

// At most this many groups in a log-rank test (its work grows with their
// square).
constexpr size_t MostGroups = 100;

std::vector<TRecordDay> GroupDaysOf(py::handle Value, const std::string &Name) { return DaysOf(Value, Name); }

py::dict LogRank(py::handle GroupsValue) {
  const std::vector<std::vector<TRecordDay>> Groups = SequenceOf<std::vector<TRecordDay>>(
      GroupsValue, "groups", MostGroups, ZAPAS_MODEL_TEXT("ZapasModule", "последовательностей дней"), GroupDaysOf);
  std::vector<std::vector<TSalesDay>> Days(Groups.size());
  for (size_t g = 0; g < Groups.size(); ++g) {
    std::vector<TNumericDay> Figures;
    Figures.reserve(Groups[g].size());
    for (const TRecordDay &Day : Groups[g])
      Figures.push_back(Day.Figures);
    if (const std::string Error = SalesDaysOf(Figures, "groups[" + std::to_string(g) + "]", Days[g]); !Error.empty())
      throw py::value_error(Error);
  }
  TLogRank Test{};
  {
    py::gil_scoped_release Unlocked;
    Test = LogRankTest(Days);
  }
  return DictOf(LogRankValue(Test));
}

py::dict ReadCase(const std::string &Path, py::object Separator) {
  const char Named = SeparatorOf(Separator);
  const char C = Named ? Named : DecimalSeparator();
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
  // Its messages and those of the readers below it in the desktop's
  // language, as zapas-solve's and the window's; no application object of
  // Qt is made, so that the program may make its own.
  InstallTextTranslations(SystemLanguage());
  m.doc() = "The newspaper seller's stock problem: the exact search of zapas for three titles.";
  m.attr("__version__") = ZapasInfo::Version;
  m.attr("MAX_LINE_BYTES") = MaxCaseLineSize;
  const py::tuple Bases = py::make_tuple(py::handle(PyExc_TypeError), py::handle(PyExc_ValueError));
  InputTypeError = PyErr_NewExceptionWithDoc(
      "zapas.InputTypeError",
      "An argument of a type the module does not take (a bool, a text, a dict, a set, a complex number where a "
      "number or a sequence of numbers is wanted): a TypeError, and a ValueError as bad data is.",
      Bases.ptr(), nullptr);
  if (!InputTypeError)
    throw py::error_already_set();
  m.attr("InputTypeError") = py::handle(InputTypeError);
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
        py::arg("record") = py::none(), py::arg("timeout") = py::none(), py::arg("days") = false,
        py::arg("group") = py::none(), py::arg("half_life") = py::none(),
        "The best plan of a case, with the fields of zapas-solve's JSON line: plan, profit, total, examined, "
        "improvements, warnings, and with top=K the K best plans, with compare=True the best plan without "
        "switching, with breakdown=True the best plan's figures per title, with days=True the distribution of "
        "the best plan's day as day_outcomes summarises it (\"days\": mean, loss_chance, quantiles {\"5\": ..., "
        "\"95\": ...}, worst, best, sell_out). limits: a dict with the model's names (Budget, Space, MinStock, "
        "MaxStock, MinFillRate, MaxHandBackShare), as a case file holds them; "
        "then every plan is within them and the result has \"limits\" (unlimited_plan, unlimited_total, "
        "tight); ValueError when no plan meets them. record: per title a list of days {\"Delivered\": d, "
        "\"Sold\": s} instead of levels and frequencies, the demand table made as the demand window makes it. "
        "timeout: seconds, after which the search stops and TimeoutError is raised (the kinds of day of a record "
        "share it); without it a case whose "
        "search would take years (a level above 262143) raises ValueError at once. A record's days may carry "
        "\"Date\" (an ISO text \"2026-03-01\", a datetime.date or a numpy.datetime64; every day or none); "
        "group=\"all\", \"weekdays\" or \"each\" splits the record by the kind of day and returns a dict of "
        "kind -> result in weekday order (\"Mon-Fri\", \"Sat\", \"Sun\" or \"Mon\" .. \"Sun\", or \"all\"), each "
        "result with the kind's week_days, days, too_short and log_rank, as zapas-solve's lines of the kinds; "
        "half_life: days, each day weighted by 2^(-age / half_life) (None: every day alike). The search runs "
        "without the GIL, and Ctrl+C stops it.");
  m.def("solve_line", &SolveLine, py::arg("text"), py::arg("number"), py::arg("top") = 0, py::arg("compare") = false,
        py::arg("breakdown") = false, py::arg("csv") = false, py::arg("threads") = 0, py::arg("timeout") = py::none(),
        py::arg("separator") = py::none(), py::arg("days") = false,
        "zapas-solve's output for one input line: (text, solved), text the JSON line (or with csv=True the CSV "
        "row under csv_header()) that zapas-solve writes for that line, without the line break, byte for byte, "
        "and solved False for an error line; (None, True) for a blank line, which zapas-solve skips. number: the "
        "line's number in the input (from 1), which names a "
        "case without \"name\". The options are zapas-solve's --top, --compare, --breakdown, --csv, --threads, "
        "--case-seconds (timeout), --separator (for a case file's object) and --days. The search runs "
        "without the GIL, and Ctrl+C stops it.");
  m.def("csv_header", &CsvHeaderOf, py::arg("top") = 0, py::arg("compare") = false, py::arg("breakdown") = false,
        py::arg("timeout") = py::none(), py::arg("days") = false,
        "The header row that zapas-solve --csv writes first with these options, without the line break.");
  m.def("evaluate", &Evaluate, py::arg("purchase"), py::arg("sale"), py::arg("handback"), py::arg("shares"),
        py::arg("levels"), py::arg("frequencies"), py::arg("plan"),
        "One plan of a case priced: plan, profit, total and its breakdown per title.");
  m.def("day_outcomes", &DayOutcomesOf, py::arg("purchase"), py::arg("sale"), py::arg("handback"), py::arg("shares"),
        py::arg("levels"), py::arg("frequencies"), py::arg("plan"), py::arg("threads") = 0,
        py::arg("timeout") = py::none(),
        "The exact distribution of what plan earns on one day, each title's demand one of the levels, drawn "
        "independently with its frequencies (a title whose frequencies are all 0 has no demand), each day's total "
        "the model's evaluation of that day. A dict: plan (a tuple); totals, the distinct day totals ascending "
        "(-0.0 before 0.0), and probabilities, the probability of each, both 1-D numpy float64 arrays of one "
        "length; and the summary, as solve(days=True) gives it: mean (the sum of probabilities x totals), "
        "loss_chance (the probability of a total below 0), quantiles {\"5\", \"25\", \"50\", \"75\", \"95\"} (the "
        "smallest total whose cumulative probability reaches that percent), worst, best, and sell_out (per title "
        "the probability that its demand reaches its stock). The arguments are checked as for evaluate; threads: "
        "0 lets the model choose; timeout: seconds, after which it stops and TimeoutError is raised. It runs "
        "without the GIL, and Ctrl+C stops it. Needs numpy.");
  m.def("log_rank", &LogRank, py::arg("groups"),
        "The log-rank test of whether groups of days differ in demand, sold-out days taken as the demand "
        "estimate takes them: groups, a sequence of sequences of days {\"Delivered\": d, \"Sold\": s} (at most "
        "100 groups); a dict chi_square, degrees (the groups with days less one) and p (the chi-square "
        "distribution's upper tail); 0, 0 and 1 with fewer than two groups with days.");
  m.def("read_case", &ReadCase, py::arg("path"), py::arg("separator") = py::none(),
        "A case file (.zapas) as the keyword arguments of solve (limits among them when the file has any); "
        "its texts read with the decimal separator given, ',' or '.', or the locale's.");
}
