// The real program's command line: --help, --version and bad options are
// answered on the terminal, with no display to open a window on.

#include "ZapasInfo.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTest>

class CommandLineTest : public QObject {
  Q_OBJECT

private slots:
  void answersWithoutDisplay_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("output"); // patterns, matched whole
    QTest::addColumn<QString>("errors");

    const QString version = QStringLiteral("zapas %1\n").arg(QRegularExpression::escape(ZapasInfo::Version));
    const QString help =
        QStringLiteral("Usage: zapas \\[options\\] \\[file\\]\n.*\n  -h, --help +\\S.*\n  -v, --version +\\S.*\n.*  "
                       "file +A case file \\(\\.zapas\\) to open in the window\\.\n");
    const QString hint = QStringLiteral("Try 'zapas --help' for more information.\n");
    const QString none;

    QTest::newRow("version") << QStringList{"--version"} << 0 << version << none;
    QTest::newRow("version, short") << QStringList{"-v"} << 0 << version << none;
    QTest::newRow("help") << QStringList{"--help"} << 0 << help << none;
    QTest::newRow("help, short") << QStringList{"-h"} << 0 << help << none;
    // Qt's own options and their values are not refused nor taken for files.
    QTest::newRow("Qt option with a value") << QStringList{"-style", "fusion", "--version"} << 0 << version << none;
    QTest::newRow("Qt option joined to its value") << QStringList{"--platform=xcb", "-v"} << 0 << version << none;
    QTest::newRow("Qt flag") << QStringList{"-reverse", "-v"} << 0 << version << none;

    QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << none
                                    << "zapas: Unknown option 'bogus'\\.\n" + hint;
    // A mistake anywhere wins over what else is asked for.
    QTest::newRow("unknown option after version")
        << QStringList{"--version", "-x"} << 2 << none << "zapas: Unknown option 'x'\\.\n" + hint;
    QTest::newRow("short options bundled")
        << QStringList{"-hv"} << 2 << none << "zapas: Unknown option 'hv'\\.\n" + hint;
    QTest::newRow("two files") << QStringList{"a.zapas", "b.zapas"} << 2 << none
                               << "zapas: One file at most, not 2\\.\n" + hint;
    QTest::newRow("Qt option without its value")
        << QStringList{"-style"} << 2 << none << "zapas: Missing value after '-style'\\.\n" + hint;
  }

  void answersWithoutDisplay() {
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    QFETCH(QString, output);
    QFETCH(QString, errors);
    // With no platform and no display, making the application object would
    // abort the program: each of these must be answered before it.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
      env.remove(QString::fromLatin1(name));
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
