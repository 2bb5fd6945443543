#include "document/Translations.h"
#include "app/solve/SolveCommandLine.h"

#include "ZapasInfo.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QRegularExpression>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

const QString Program = QStringLiteral("zapas-solve");

// The texts in the language put into effect (document/Translations.h),
// Russian until then.
QString Said(const char *Source) { return LayerText("SolveCommandLine", Source); }

TSolveCommandLine Rejected(const QString &Why) {
  TSolveCommandLine Line;
  Line.Action = TSolveCommandLine::TAction::Reject;
  Line.Text = QStringLiteral("%1: %2\n").arg(Program, Why) +
              Said(QT_TRANSLATE_NOOP("SolveCommandLine", "Подробнее: «%1 --help».")).arg(Program) +
              QStringLiteral("\n");
  return Line;
}

// What Qt's parser refused, in the language of the other texts: its own
// words are English whatever the language (no translation of Qt's is
// loaded), so the kinds of refusal it has are told by them; another kind
// is passed on in Qt's words.
QString ParserMistake(const QCommandLineParser &Parser) {
  const QStringList Unknown = Parser.unknownOptionNames();
  if (Unknown.size() == 1)
    return Said(QT_TRANSLATE_NOOP("SolveCommandLine", "Неизвестный параметр «%1».")).arg(Unknown.front());
  if (Unknown.size() > 1)
    return Said(QT_TRANSLATE_NOOP("SolveCommandLine", "Неизвестные параметры: %1."))
        .arg(Unknown.join(QStringLiteral(", ")));
  const QString Error = Parser.errorText();
  static const QRegularExpression Missing(QStringLiteral("^Missing value after '(.*)'\\.$"));
  static const QRegularExpression Unexpected(QStringLiteral("^Unexpected value after '(.*)'\\.$"));
  if (const QRegularExpressionMatch M = Missing.match(Error); M.hasMatch())
    return Said(QT_TRANSLATE_NOOP("SolveCommandLine", "Нет значения после «%1».")).arg(M.captured(1));
  if (const QRegularExpressionMatch M = Unexpected.match(Error); M.hasMatch())
    return Said(QT_TRANSLATE_NOOP("SolveCommandLine", "Лишнее значение после «%1».")).arg(M.captured(1));
  return Error;
}

// "--top takes a whole number from 1 to 1000, not '0'".
QString NotAWholeNumber(const QString &Option, const QString &Text, qlonglong Low, qlonglong High) {
  return Said(QT_TRANSLATE_NOOP("SolveCommandLine", "%1 принимает целое число от %2 до %3, а не «%4»"))
      .arg(Option, QString::number(Low), QString::number(High), Text);
}

// A whole number from Low to High, or nothing.
std::optional<unsigned> WholeNumber(const QString &Text, unsigned Low, unsigned High) {
  bool Ok = false;
  const uint Value = Text.toUInt(&Ok);
  if (!Ok || Value < Low || Value > High)
    return std::nullopt;
  return Value;
}

// The help, laid out as Qt's parser lays it out: the options' names in a
// column as wide as the longest, their descriptions after it, wrapped at
// 79 characters.
class THelp {
public:
  THelp(const QList<QCommandLineOption> &Options, const QString &Argument, const QString &ArgumentText)
      : argument_(Argument), argumentText_(ArgumentText) {
    for (const QCommandLineOption &Option : Options) {
      QStringList Names;
      for (const QString &Name : Option.names())
        Names << (Name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + Name;
      QString Row = Names.join(QStringLiteral(", "));
      if (!Option.valueName().isEmpty())
        Row += QStringLiteral(" <%1>").arg(Option.valueName());
      rows_.append({Row, Option.description()});
    }
    width_ = argument_.size();
    for (const auto &Row : rows_)
      width_ = std::max(width_, Row.first.size());
  }

  QString Text(const QString &Syntax, const QString &Description) const {
    QString Help =
        Said(QT_TRANSLATE_NOOP("SolveCommandLine", "Использование: %1 [параметры] %2")).arg(Program, Syntax) +
        QStringLiteral("\n") + Wrapped(Description, 0) + QStringLiteral("\n") +
        Said(QT_TRANSLATE_NOOP("SolveCommandLine", "Параметры:")) + QStringLiteral("\n");
    for (const auto &[Name, What] : rows_)
      Help += Row(Name, What);
    return Help + QStringLiteral("\n") + Said(QT_TRANSLATE_NOOP("SolveCommandLine", "Аргументы:")) +
           QStringLiteral("\n") + Row(argument_, argumentText_);
  }

private:
  static constexpr qsizetype LineWidth = 79;

  QString Row(const QString &Name, const QString &Text) const {
    return QStringLiteral("  ") + Name.leftJustified(width_) + QStringLiteral("  ") + Wrapped(Text, width_ + 4);
  }

  // Text in lines of at most LineWidth characters (a longer word alone on
  // its line), the first starting at column Indent, the others indented to
  // it; each with its line break.
  static QString Wrapped(const QString &Text, qsizetype Indent) {
    QString Lines, Line;
    for (const QString &Word : Text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
      if (!Line.isEmpty() && Indent + Line.size() + 1 + Word.size() > LineWidth) {
        Lines += Line + QStringLiteral("\n") + QString(Indent, QLatin1Char(' '));
        Line.clear();
      }
      Line += (Line.isEmpty() ? QString() : QStringLiteral(" ")) + Word;
    }
    return Lines + Line + QStringLiteral("\n");
  }

  QList<std::pair<QString, QString>> rows_;
  QString argument_, argumentText_;
  qsizetype width_ = 0;
};

} // namespace

TSolveCommandLine ParseSolveCommandLine(const QStringList &Arguments) {
  QCommandLineParser Parser;
  const QCommandLineOption Help({QStringLiteral("h"), QStringLiteral("help")},
                                Said(QT_TRANSLATE_NOOP("SolveCommandLine", "Показать эту справку и выйти.")));
  const QCommandLineOption Version({QStringLiteral("v"), QStringLiteral("version")},
                                   Said(QT_TRANSLATE_NOOP("SolveCommandLine", "Показать версию программы и выйти.")));
  const QCommandLineOption Top(QStringLiteral("top"),
                               Said(QT_TRANSLATE_NOOP("SolveCommandLine", "Добавить K лучших планов с их прибылью.")),
                               QStringLiteral("K"));
  const QCommandLineOption Compare(
      QStringLiteral("compare"),
      Said(QT_TRANSLATE_NOOP("SolveCommandLine",
                             "Добавить лучший план, когда никто не переключается на другую газету.")));
  const QCommandLineOption Breakdown(
      QStringLiteral("breakdown"),
      Said(QT_TRANSLATE_NOOP("SolveCommandLine", "Добавить показатели лучшего плана по каждой газете.")));
  const QCommandLineOption Days(
      QStringLiteral("days"),
      Said(QT_TRANSLATE_NOOP("SolveCommandLine",
                             "Добавить распределение дня лучшего плана: его среднее, вероятность дня в убыток, "
                             "квантили, худший и лучший день, вероятность распродать каждую газету.")));
  const QCommandLineOption Csv(
      QStringLiteral("csv"),
      Said(QT_TRANSLATE_NOOP("SolveCommandLine",
                             "Писать строку заголовков и по строке CSV на задачу вместо строк JSON.")));
  const QCommandLineOption Threads(
      QStringLiteral("threads"),
      Said(QT_TRANSLATE_NOOP("SolveCommandLine",
                             "Потоков на поиск (0 — столько, сколько ему на пользу; по умолчанию 1, когда "
                             "решается несколько задач сразу, иначе 0).")),
      QStringLiteral("N"));
  const QCommandLineOption Jobs(
      QStringLiteral("jobs"),
      Said(QT_TRANSLATE_NOOP("SolveCommandLine",
                             "Задач, решаемых сразу (по умолчанию по одной на каждый процессор, доступный "
                             "процессу).")),
      QStringLiteral("N"));
  const QCommandLineOption Separator(
      QStringLiteral("separator"),
      Said(QT_TRANSLATE_NOOP("SolveCommandLine",
                             "Десятичный разделитель в текстах файлов задач, «,» или «.» (по умолчанию — "
                             "тот, что в региональных настройках, как их читает окно).")),
      QStringLiteral("C"));
  const QCommandLineOption CaseSeconds(
      QStringLiteral("case-seconds"),
      Said(QT_TRANSLATE_NOOP("SolveCommandLine",
                             "Прерывать поиск каждой задачи через S секунд и давать лучший найденный план с "
                             "пометкой \"stopped\" (по умолчанию без предела; задача, с уровнями которой поиск "
                             "занял бы годы, тогда отклоняется).")),
      QStringLiteral("S"));
  const QCommandLineOption FirstLine(
      QStringLiteral("first-line"),
      Said(QT_TRANSLATE_NOOP("SolveCommandLine",
                             "Номер первой строки стандартного ввода, по которому называются задачи без "
                             "\"name\" (по умолчанию 1): часть большего ввода даёт строкам номера одного "
                             "прогона.")),
      QStringLiteral("N"));
  const QList<QCommandLineOption> Options{Help, Version, Top,  Compare,   Breakdown,   Days,
                                          Csv,  Threads, Jobs, Separator, CaseSeconds, FirstLine};
  for (const QCommandLineOption &Option : Options)
    Parser.addOption(Option);

  if (!Parser.parse(Arguments))
    return Rejected(ParserMistake(Parser));
  TSolveCommandLine Line;
  if (Parser.isSet(Help)) {
    Line.Action = TSolveCommandLine::TAction::ShowHelp;
    const QString Files = Said(QT_TRANSLATE_NOOP("SolveCommandLine", "файлы"));
    const QString FilesText =
        Said(QT_TRANSLATE_NOOP("SolveCommandLine",
                               "Файлы задач (.%1); «-» или ни одного — строки JSON со стандартного ввода."))
            .arg(QString::fromUtf8(ZapasInfo::CaseSuffix));
    Line.Text = THelp(Options, Files, FilesText)
                    .Text(Said(QT_TRANSLATE_NOOP("SolveCommandLine", "[файл|-]...")),
                          Said(QT_TRANSLATE_NOOP("SolveCommandLine",
                                                 "Решает задачи газетного киоска о запасах без окна: заказ трёх "
                                                 "газет с наибольшей ожидаемой прибылью, по строке JSON (или "
                                                 "строке CSV) на задачу, в порядке ввода.")));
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
      return Rejected(NotAWholeNumber(QStringLiteral("--top"), Parser.value(Top), 1, 1000));
    Line.Options.Top = int(*K);
  }
  if (Parser.isSet(Threads)) {
    const auto N = WholeNumber(Parser.value(Threads), 0, 1024);
    if (!N)
      return Rejected(NotAWholeNumber(QStringLiteral("--threads"), Parser.value(Threads), 0, 1024));
    Line.Options.Threads = *N;
    Line.ThreadsGiven = true;
  }
  if (Parser.isSet(Jobs)) {
    const auto N = WholeNumber(Parser.value(Jobs), 1, 1024);
    if (!N)
      return Rejected(NotAWholeNumber(QStringLiteral("--jobs"), Parser.value(Jobs), 1, 1024));
    Line.Jobs = *N;
  }
  if (Parser.isSet(Separator)) {
    const QString C = Parser.value(Separator);
    if (C != QStringLiteral(",") && C != QStringLiteral("."))
      return Rejected(
          Said(QT_TRANSLATE_NOOP("SolveCommandLine", "--separator принимает «,» или «.», а не «%1»")).arg(C));
    Line.Separator = char(C.front().toLatin1());
  }
  if (Parser.isSet(CaseSeconds)) {
    bool Ok = false;
    const double S = Parser.value(CaseSeconds).toDouble(&Ok);
    if (!Ok || !(S > 0 && S <= 1e6))
      return Rejected(Said(QT_TRANSLATE_NOOP("SolveCommandLine",
                                             "--case-seconds принимает число секунд больше 0 и не больше 1000000, "
                                             "а не «%1»"))
                          .arg(Parser.value(CaseSeconds)));
    Line.Options.CaseSeconds = S;
  }
  if (Parser.isSet(FirstLine)) {
    constexpr qlonglong Last = qlonglong{1} << 53;
    bool Ok = false;
    const qlonglong N = Parser.value(FirstLine).toLongLong(&Ok);
    if (!Ok || N < 1 || N > Last)
      return Rejected(NotAWholeNumber(QStringLiteral("--first-line"), Parser.value(FirstLine), 1, Last));
    Line.FirstLine = N;
  }
  Line.Options.Compare = Parser.isSet(Compare);
  Line.Options.Breakdown = Parser.isSet(Breakdown);
  Line.Options.Days = Parser.isSet(Days);
  Line.Csv = Parser.isSet(Csv);
  Line.Inputs = Parser.positionalArguments();
  if (Line.Inputs.contains(QString()))
    return Rejected(Said(QT_TRANSLATE_NOOP("SolveCommandLine", "пустое имя файла («-» читает стандартный ввод)")));
  return Line;
}
