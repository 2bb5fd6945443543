// A Qt generic plugin that the exit-code tests load into the real program
// (QT_QPA_GENERIC_PLUGINS=zapasexitprobe) to drive it from inside:
//   ZAPAS_EXIT_PROBE=close   closes the window once the message loop runs;
//   ZAPAS_EXIT_PROBE=throw   also throws out of the message loop as it ends;
//   ZAPAS_EXIT_PROBE=names   first prints the application's name, version
//                            and desktop entry and the width of its 48
//                            pixel icon, then closes the window.
// Every top-level window closed and every message box answered is printed
// on standard output.

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QGenericPlugin>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <stdexcept>

namespace {

void print(const QString &line) {
  std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
  std::fflush(stdout);
}

void answerBoxes() {
  auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
  if (!box || !box->isVisible())
    return;
  print(QStringLiteral("box %1|%2").arg(box->windowTitle(), box->text()));
  box->button(QMessageBox::Ok)->click();
}

void closeWindows() {
  for (QWidget *w : QApplication::topLevelWidgets())
    if (w->isVisible() && !qobject_cast<QMessageBox *>(w)) {
      print(QStringLiteral("close %1").arg(w->windowTitle()));
      w->close();
    }
}

// Closes the windows once the program has done what its start-up queued
// (such as opening a file named on the command line) and no message box is
// waiting for an answer.
void closeWhenIdle() {
  if (QApplication::activeModalWidget()) {
    QTimer::singleShot(10, &closeWhenIdle);
    return;
  }
  closeWindows();
}

} // namespace

class ExitProbe : public QGenericPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "ExitProbe.json")
public:
  QObject *create(const QString &, const QString &) override {
    auto *probe = new QObject;
    const QByteArray mode = qgetenv("ZAPAS_EXIT_PROBE");
    auto *boxes = new QTimer(probe);
    QObject::connect(boxes, &QTimer::timeout, &answerBoxes);
    boxes->start(10);
    if (mode == "throw")
      QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { throw std::runtime_error("out of the loop"); });
    // Once the message loop runs, the program has finished its start-up.
    QTimer::singleShot(0, probe, [mode] {
      if (mode == "names")
        print(QStringLiteral("names %1 %2 %3 icon %4")
                  .arg(QCoreApplication::applicationName(), QCoreApplication::applicationVersion(),
                       QGuiApplication::desktopFileName())
                  .arg(QGuiApplication::windowIcon().pixmap(48, 48).width()));
      QTimer::singleShot(0, &closeWhenIdle);
    });
    return probe;
  }
};

#include "ExitProbe.moc"
