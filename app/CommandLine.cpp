#include "app/CommandLine.h"

#include "ZapasInfo.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>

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

} // namespace

CommandLine ParseCommandLine(const QStringList &Arguments) {
  QCommandLineParser Parser;
  // Qt's options are written with one dash ("-style"); so, then, are the
  // long forms of ours ("-help" is "--help"), and short options cannot be
  // bundled.
  Parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  Parser.setApplicationDescription(QStringLiteral("The newspaper seller's stock problem: the order of three titles "
                                                  "with the greatest expected profit."));
  const QCommandLineOption Help({QStringLiteral("h"), QStringLiteral("help")},
                                QStringLiteral("Show this help and exit."));
  const QCommandLineOption Version({QStringLiteral("v"), QStringLiteral("version")},
                                   QStringLiteral("Show the program's version and exit."));
  Parser.addOption(Help);
  Parser.addOption(Version);
  Parser.addPositionalArgument(
      QStringLiteral("file"),
      QStringLiteral("A case file (.%1) to open in the window.").arg(QString::fromUtf8(ZapasInfo::CaseSuffix)),
      QStringLiteral("[file]"));
  for (const char *Name : QtOptionsWithValue)
    addHidden(Parser, QCommandLineOption(QString::fromLatin1(Name), QString(), QStringLiteral("value")));
  for (const char *Name : QtFlags)
    addHidden(Parser, QCommandLineOption(QString::fromLatin1(Name)));

  CommandLine Line;
  if (!Parser.parse(Arguments)) {
    Line.action = CommandLine::Action::Reject;
    Line.text =
        QStringLiteral("%1: %2\nTry '%1 --help' for more information.\n").arg(programName(), Parser.errorText());
  } else if (Parser.isSet(Help)) {
    Line.action = CommandLine::Action::ShowHelp;
    // Without an application object the parser does not know the program's
    // name.
    Line.text = Parser.helpText().replace(QStringLiteral("<executable_name>"), programName());
  } else if (Parser.isSet(Version)) {
    Line.action = CommandLine::Action::ShowVersion;
    Line.text = QStringLiteral("%1 %2\n").arg(programName(), QString::fromUtf8(ZapasInfo::Version));
  } else if (Parser.positionalArguments().size() > 1) {
    Line.action = CommandLine::Action::Reject;
    Line.text = QStringLiteral("%1: One file at most, not %2.\nTry '%1 --help' for more information.\n")
                    .arg(programName())
                    .arg(Parser.positionalArguments().size());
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
