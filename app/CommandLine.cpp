#include "app/CommandLine.h"

#include "ZapasInfo.h"
#include "ui/settings/Language.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// The options that Qt's application objects take from the command line
// (QGuiApplication, QApplication and the X11 platform), hidden from the
// help. Knowing them keeps "zapas -style fusion" from being refused and
// their values from being taken for file names.
constexpr const char *QtOptionsWithValue[] = {
    "platform",    "platformpluginpath", "platformtheme", "plugin", "qmljsdebugger", "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",       "style",  "stylesheet",    "display",
    "geometry",
};
constexpr const char *QtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

void addHidden(QCommandLineParser &Parser, QCommandLineOption Option) {
  Option.setFlags(QCommandLineOption::HiddenFromHelp);
  Parser.addOption(Option);
}

QString programName() { return QCoreApplication::applicationName(); }

// The texts, in the language the window would open in (there is no
// application object yet to install a translator in), asked of the
// settings once.
QString said(const char *Source) {
  static const TLanguage Language = StartLanguage();
  return TextIn(Language, "CommandLine", Source);
}

constexpr const char *Description = QT_TRANSLATE_NOOP(
    "CommandLine", "Задача газетного киоска о запасах: заказ трёх газет с наибольшей ожидаемой прибылью.");
constexpr const char *HelpText = QT_TRANSLATE_NOOP("CommandLine", "Показать эту справку и выйти.");
constexpr const char *VersionText = QT_TRANSLATE_NOOP("CommandLine", "Показать версию программы и выйти.");
constexpr const char *FileText = QT_TRANSLATE_NOOP("CommandLine", "Файл задачи (.%1), который откроется в окне.");

// The help, laid out as Qt's parser lays it out: the options' names in a
// column as wide as the longest, their descriptions after it.
QString helpText() {
  const QString File = said(QT_TRANSLATE_NOOP("CommandLine", "файл"));
  const QStringList Names{QStringLiteral("-h, --help"), QStringLiteral("-v, --version"), File};
  qsizetype Width = 0;
  for (const QString &Name : Names)
    Width = std::max(Width, Name.size());
  const auto Row = [&](const QString &Name, const QString &Text) {
    return QStringLiteral("  %1  %2\n").arg(Name.leftJustified(Width), Text);
  };
  return said(QT_TRANSLATE_NOOP("CommandLine", "Использование: %1 [параметры] [%2]")).arg(programName(), File) +
         QStringLiteral("\n") + said(Description) + QStringLiteral("\n\n") +
         said(QT_TRANSLATE_NOOP("CommandLine", "Параметры:")) + QStringLiteral("\n") + Row(Names[0], said(HelpText)) +
         Row(Names[1], said(VersionText)) + QStringLiteral("\n") +
         said(QT_TRANSLATE_NOOP("CommandLine", "Аргументы:")) + QStringLiteral("\n") +
         Row(File, said(FileText).arg(QString::fromUtf8(ZapasInfo::CaseSuffix)));
}

// A mistake on the command line, with the hint at the help.
QString mistake(const QString &Text) {
  return QStringLiteral("%1: %2\n").arg(programName(), Text) +
         said(QT_TRANSLATE_NOOP("CommandLine", "Подробнее: «%1 --help».")).arg(programName()) + QStringLiteral("\n");
}

} // namespace

CommandLine ParseCommandLine(const QStringList &Arguments) {
  QCommandLineParser Parser;
  // Qt's options are written with one dash ("-style"); so, then, are the
  // long forms of ours ("-help" is "--help"), and short options cannot be
  // bundled.
  Parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption Help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
  const QCommandLineOption Version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
  Parser.addOption(Help);
  Parser.addOption(Version);
  for (const char *Name : QtOptionsWithValue)
    addHidden(Parser, QCommandLineOption(QString::fromLatin1(Name), QString(), QStringLiteral("value")));
  for (const char *Name : QtFlags)
    addHidden(Parser, QCommandLineOption(QString::fromLatin1(Name)));

  CommandLine Line;
  if (!Parser.parse(Arguments)) {
    Line.action = CommandLine::Action::Reject;
    // Qt's parser says what else is wrong (a value missing) in its own
    // words, which are English.
    const QStringList Unknown = Parser.unknownOptionNames();
    Line.text = mistake(
        Unknown.isEmpty() ? Parser.errorText()
                          : said(QT_TRANSLATE_NOOP("CommandLine", "Неизвестный параметр «%1».")).arg(Unknown.front()));
  } else if (Parser.isSet(Help)) {
    Line.action = CommandLine::Action::ShowHelp;
    Line.text = helpText();
  } else if (Parser.isSet(Version)) {
    Line.action = CommandLine::Action::ShowVersion;
    Line.text = QStringLiteral("%1 %2\n").arg(programName(), QString::fromUtf8(ZapasInfo::Version));
  } else if (Parser.positionalArguments().size() > 1) {
    Line.action = CommandLine::Action::Reject;
    Line.text = mistake(said(QT_TRANSLATE_NOOP("CommandLine", "Открывается не больше одного файла, а названо %1."))
                            .arg(Parser.positionalArguments().size()));
  } else if (!Parser.positionalArguments().isEmpty()) {
    Line.file = Parser.positionalArguments().front();
  }
  return Line;
}

int AnswerCommandLine(const CommandLine &Line) {
  const QByteArray Text = Line.text.toLocal8Bit();
  switch (Line.action) {
  case CommandLine::Action::ShowHelp:
  case CommandLine::Action::ShowVersion:
    // An answer that could not be written (a full disk, a closed pipe) is
    // not a success.
    if (std::fputs(Text.constData(), stdout) < 0 || std::fflush(stdout) != 0) {
      const int Error = errno;
      std::fprintf(stderr, "%s: cannot write to standard output: %s\n", programName().toLocal8Bit().constData(),
                   std::strerror(Error));
      return 1;
    }
    return 0;
  case CommandLine::Action::Reject: std::fputs(Text.constData(), stderr); return 2;
  case CommandLine::Action::Run: break;
  }
  return 0;
}

QStringList ArgumentsOf(int argc, char **argv) {
  QStringList Arguments;
  Arguments.reserve(argc);
  for (int i = 0; i < argc; ++i)
    Arguments.append(QString::fromLocal8Bit(argv[i]));
  return Arguments;
}
