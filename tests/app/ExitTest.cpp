// The exit codes of the real program, driven by the exit probe plugin.

#include "ZapasInfo.h"

#include "document/CaseFile.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QProcessEnvironment>
#include <QTest>

// The language the program runs in: English with ZAPAS_TEST_LANGUAGE=en
// (gui.exit.en), Russian, its own, otherwise; the program takes it from
// the desktop's locale, which the test sets.
bool inEnglish() { return qgetenv("ZAPAS_TEST_LANGUAGE") == "en"; }
QString said(const char *russian, const char *english) { return QString::fromUtf8(inEnglish() ? english : russian); }

class ExitTest : public QObject {
  Q_OBJECT

  // The program's data and settings go here, not to the user's.
  QTemporaryDir home_;

  QString writeCase(const QString &name, const QByteArray &contents) {
    const QString path = home_.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
      return {};
    return path;
  }

private slots:
  void exitCodes_data() {
    const QString closed = "close " + said("Проблема запасов", "The Stock Problem") + "\n";
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("output");
    QTest::newRow("window closed") << "close" << QStringList() << 0 << closed;
    // An error escaping the message loop is shown, with no text as it is
    // none of the program's errors, and is a failure.
    QTest::newRow("error out of the loop") << "throw" << QStringList() << 1 << closed + "box zapas|\n";
    // The desktop entry's name lets the window system find the icon; the
    // window has one even where no icon theme holds it.
    QTest::newRow("names, desktop entry and icon")
        << "names" << QStringList() << 0
        << QStringLiteral("names zapas %1 %2 icon 48\n")
                   .arg(QString::fromUtf8(ZapasInfo::Version), QString::fromUtf8(ZapasInfo::AppId)) +
               closed;
    // The command line is read before the application object; Qt's own
    // options must still reach it (here with no platform in the environment).
    QTest::newRow("Qt options reach the application object")
        << "close" << QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen")} << 0 << closed;

    // A file named on the command line opens once the window is there; a
    // bad one is reported in the error box and the window keeps its
    // example.
    TCaseTables tables;
    tables.Demand[0][0] = QStringLiteral("7");
    const QString good = writeCase(QStringLiteral("хороший.zapas"), FormatCase(tables));
    const QString bad = writeCase(QStringLiteral("bad.zapas"), QByteArray("{\"format\": \"other\"}"));
    QTest::newRow("good file") << "close" << QStringList{good} << 0
                               << "close хороший.zapas[*] — " + said("Проблема запасов", "The Stock Problem") + "\n";
    QTest::newRow("bad file") << "close" << QStringList{bad} << 0
                              << "box zapas|" +
                                     said("Не удалось открыть файл «%1»: это не файл задачи запасов.\n",
                                          "Could not open the file “%1”: this is not a stock problem file.\n")
                                         .arg(bad) +
                                     closed;
    // The system's reason comes in Qt's words, Russian where its
    // translations are installed.
    QTest::newRow("missing file") << "close" << QStringList{home_.filePath(QStringLiteral("missing.zapas"))} << 0
                                  << "box zapas|" +
                                         said("Не удалось прочитать файл «%1»: ", "Could not read the file “%1”: ")
                                             .arg(home_.filePath(QStringLiteral("missing.zapas")));
  }

  void exitCodes() {
    QFETCH(QString, mode);
    QFETCH(QStringList, arguments);
    QProcess zapas;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (arguments.contains(QStringLiteral("-platform"))) {
      for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QString::fromLatin1(name));
    } else {
      env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    env.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(ZAPAS_PROBE_DIR));
    env.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("zapasexitprobe"));
    env.insert(QStringLiteral("ZAPAS_EXIT_PROBE"), mode);
    // The desktop's language: English, or C, which gives the program's own.
    for (const char *name : {"LANGUAGE", "LC_MESSAGES", "LANG"})
      env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("LC_ALL"), inEnglish() ? QStringLiteral("en_US.UTF-8") : QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home_.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.filePath(QStringLiteral("config")));
    zapas.setProcessEnvironment(env);
    zapas.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    zapas.start(QStringLiteral(ZAPAS_EXE), arguments);
    QVERIFY(zapas.waitForFinished(60000));
    QCOMPARE(zapas.exitStatus(), QProcess::NormalExit);
    const QString out = QString::fromUtf8(zapas.readAllStandardOutput());
    QFETCH(QString, output);
    // A row's output that ends in ": " gives the start of the box's text,
    // which goes on with the system's reason.
    if (output.endsWith(QStringLiteral(": "))) {
      QVERIFY2(out.startsWith(output) &&
                   out.endsWith(".\nclose " + said("Проблема запасов", "The Stock Problem") + "\n"),
               qPrintable(out));
    } else {
      QCOMPARE(out, output);
    }
    QTEST(zapas.exitCode(), "code");
  }
};

QTEST_GUILESS_MAIN(ExitTest)
#include "ExitTest.moc"
