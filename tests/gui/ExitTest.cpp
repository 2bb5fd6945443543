// The exit codes of the real program, driven by the exit probe plugin.

#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

class ExitTest : public QObject {
  Q_OBJECT

private slots:
  void exitCodes_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("output");
    QTest::newRow("window closed") << "close" << 0 << "close Проблема запасов\n";
    // An error escaping the message loop is shown, with no text as it is
    // none of the program's errors, and is a failure.
    QTest::newRow("error out of the loop") << "throw" << 1 << "close Проблема запасов\nbox zapas|\n";
  }

  void exitCodes() {
    QFETCH(QString, mode);
    QProcess zapas;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(ZAPAS_PROBE_DIR));
    env.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("zapasexitprobe"));
    env.insert(QStringLiteral("ZAPAS_EXIT_PROBE"), mode);
    zapas.setProcessEnvironment(env);
    zapas.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    zapas.start(QStringLiteral(ZAPAS_EXE), {});
    QVERIFY(zapas.waitForFinished(60000));
    QCOMPARE(zapas.exitStatus(), QProcess::NormalExit);
    QTEST(QString::fromUtf8(zapas.readAllStandardOutput()), "output");
    QTEST(zapas.exitCode(), "code");
  }
};

QTEST_GUILESS_MAIN(ExitTest)
#include "ExitTest.moc"
