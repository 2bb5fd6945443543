// The real program's command line: --help, --version and bad options are
// answered on the terminal, with no display to open a window on.

#include "ZapasInfo.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

class CommandLineTest : public QObject {
  Q_OBJECT

public:
  // Each answer in the language the window would open in: Russian, the
  // program's own, for a Russian or C desktop, English for an English one.
  enum class Desktop { Russian, English, C };
  Q_ENUM(Desktop)

private slots:
  void answersWithoutDisplay_data() {
    QTest::addColumn<Desktop>("desktop");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("output"); // patterns, matched whole
    QTest::addColumn<QString>("errors");

    const QString version = QStringLiteral("zapas %1\n").arg(QRegularExpression::escape(ZapasInfo::Version));
    const QString help =
        QStringLiteral("Usage: zapas \\[options\\] \\[file\\]\n.*\n  -h, --help +\\S.*\n  -v, --version +\\S.*\n.*  "
                       "file +A case file \\(\\.zapas\\) to open in the window\\.\n");
    const QString helpRu = QStringLiteral(
        "Использование: zapas \\[параметры\\] \\[файл\\]\nЗадача газетного киоска о запасах: .*\n\nПараметры:\n"
        "  -h, --help +Показать эту справку и выйти\\.\n  -v, --version +Показать версию программы и выйти\\.\n\n"
        "Аргументы:\n  файл +Файл задачи \\(\\.zapas\\), который откроется в окне\\.\n");
    const QString hint = QStringLiteral("Try 'zapas --help' for more information.\n");
    const QString hintRu = QStringLiteral("Подробнее: «zapas --help»\\.\n");
    const QString none;
    const Desktop en = Desktop::English;

    QTest::newRow("version") << en << QStringList{"--version"} << 0 << version << none;
    QTest::newRow("version, short") << en << QStringList{"-v"} << 0 << version << none;
    QTest::newRow("help") << en << QStringList{"--help"} << 0 << help << none;
    QTest::newRow("help, short") << en << QStringList{"-h"} << 0 << help << none;
    QTest::newRow("help, Russian") << Desktop::Russian << QStringList{"--help"} << 0 << helpRu << none;
    QTest::newRow("help, C") << Desktop::C << QStringList{"--help"} << 0 << helpRu << none;
    QTest::newRow("version, Russian") << Desktop::Russian << QStringList{"-v"} << 0 << version << none;
    // Qt's own options and their values are not refused nor taken for files.
    QTest::newRow("Qt option with a value")
        << en << QStringList{"-style", "fusion", "--version"} << 0 << version << none;
    QTest::newRow("Qt option joined to its value") << en << QStringList{"--platform=xcb", "-v"} << 0 << version << none;
    QTest::newRow("Qt flag") << en << QStringList{"-reverse", "-v"} << 0 << version << none;

    QTest::newRow("unknown option") << en << QStringList{"--bogus"} << 2 << none
                                    << "zapas: Unknown option 'bogus'\\.\n" + hint;
    QTest::newRow("unknown option, Russian") << Desktop::Russian << QStringList{"--bogus"} << 2 << none
                                             << "zapas: Неизвестный параметр «bogus»\\.\n" + hintRu;
    // A mistake anywhere wins over what else is asked for.
    QTest::newRow("unknown option after version")
        << en << QStringList{"--version", "-x"} << 2 << none << "zapas: Unknown option 'x'\\.\n" + hint;
    QTest::newRow("short options bundled")
        << en << QStringList{"-hv"} << 2 << none << "zapas: Unknown option 'hv'\\.\n" + hint;
    QTest::newRow("two files") << en << QStringList{"a.zapas", "b.zapas"} << 2 << none
                               << "zapas: Only one file can be opened, but 2 were given\\.\n" + hint;
    QTest::newRow("two files, Russian") << Desktop::Russian << QStringList{"a.zapas", "b.zapas"} << 2 << none
                                        << "zapas: Открывается не больше одного файла, а названо 2\\.\n" + hintRu;
    // Qt's parser says this in its own words, English in either language.
    QTest::newRow("Qt option without its value")
        << en << QStringList{"-style"} << 2 << none << "zapas: Missing value after '-style'\\.\n" + hint;
    QTest::newRow("Qt option without its value, Russian") << Desktop::Russian << QStringList{"-style"} << 2 << none
                                                          << "zapas: Missing value after '-style'\\.\n" + hintRu;
  }

  void answersWithoutDisplay() {
    QFETCH(Desktop, desktop);
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    QFETCH(QString, output);
    QFETCH(QString, errors);
    // With no platform and no display, making the application object would
    // abort the program: each of these must be answered before it.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "LANGUAGE", "LC_MESSAGES", "LANG"})
      env.remove(QString::fromLatin1(name));
    // The desktop's language, and no language chosen in the window before.
    const char *locales[] = {"ru_RU.UTF-8", "en_US.UTF-8", "C.UTF-8"};
    env.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(locales[static_cast<int>(desktop)]));
    QTemporaryDir home;
    QVERIFY(home.isValid());
    env.insert(QStringLiteral("HOME"), home.path());
    env.remove(QStringLiteral("XDG_CONFIG_HOME"));
    QProcess zapas;
    zapas.setProcessEnvironment(env);
    zapas.start(QStringLiteral(ZAPAS_EXE), arguments);
    QVERIFY(zapas.waitForFinished(60000));
    QCOMPARE(zapas.exitStatus(), QProcess::NormalExit);
    const QString out = QString::fromLocal8Bit(zapas.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(zapas.readAllStandardError());
    const auto whole = [](const QString &pattern) {
      return QRegularExpression(QRegularExpression::anchoredPattern(pattern),
                                QRegularExpression::DotMatchesEverythingOption);
    };
    QVERIFY2(whole(output).match(out).hasMatch(), qPrintable("standard output: " + out));
    QVERIFY2(whole(errors).match(err).hasMatch(), qPrintable("standard error: " + err));
    QCOMPARE(zapas.exitCode(), code);
  }

  // The answer is the program's output: when it cannot be written, the
  // program must not report success.
  void versionThatCannotBeWrittenFails() {
    if (!QFileInfo(QStringLiteral("/dev/full")).isWritable())
      QSKIP("no writable /dev/full here");
    QProcess zapas;
    zapas.setStandardOutputFile(QStringLiteral("/dev/full"));
    zapas.start(QStringLiteral(ZAPAS_EXE), {QStringLiteral("--version")});
    QVERIFY(zapas.waitForFinished(60000));
    QCOMPARE(zapas.exitStatus(), QProcess::NormalExit);
    QCOMPARE(zapas.exitCode(), 1);
    QVERIFY(
        QString::fromLocal8Bit(zapas.readAllStandardError()).startsWith("zapas: cannot write to standard output: "));
  }
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "CommandLineTest.moc"
