// The details window, the help window and their file dialogs on a screen
// of 1024 × 600 (the offscreen platform with SmallScreen.json): they fit
// into it, buttons and all, keep their size and place between sessions, and
// the dialogs open in the folder last used. Also the rule by which a window
// is fitted into a screen, by example.

#include "tests/support/GuiTestSupport.h"
#include "tests/support/OwnSettings.h"

#include "tests/support/ExampleProblem.h"
#include "ui/CalculationHelp.h"
#include "ui/DetailsWindow.h"
#include "ui/Unit1.h"
#include "ui/UserSettings.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

enum class Place { Details, Help };

// Opens a window of the main window's and returns it.
QWidget *open(TForm1 &form, Place which) {
  if (which == Place::Details)
    return form.showDetails();
  return form.showCalculationHelp();
}

QRect available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// Answers the next file dialog: records its folder and size, gives it Size
// and the file Path, and accepts it.
struct DialogAnswer {
  QString folder;
  QSize size;
  bool seen = false;
};

void answerNextDialog(QObject *context, DialogAnswer &answer, const QString &path, QSize size) {
  QTimer::singleShot(0, context, [&answer, path, size] {
    QTRY_VERIFY(qobject_cast<QFileDialog *>(QApplication::activeModalWidget()));
    auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
    answer.seen = true;
    answer.folder = dialog->directory().absolutePath();
    answer.size = dialog->size();
    QVERIFY(available().contains(dialog->frameGeometry()));
    dialog->resize(size);
    ChooseFile(*dialog, path);
  });
}

} // namespace

Q_DECLARE_METATYPE(Place)

class WindowPlaceTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() {
    UseOwnSettings();
    if (available().size() != QSize(1024, 600))
      QSKIP("the screen is not the small one of SmallScreen.json (QT_QPA_PLATFORM=offscreen:configfile=...)");
  }
  void init() { UserSettings()->clear(); }
  void cleanup() { UserSettings()->clear(); }

  void fitsAFrameIntoAnArea_data() {
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("fitted");
    QTest::newRow("fits") << QRect(10, 10, 400, 300) << QSize() << QRect(0, 0, 1024, 768) << QRect(10, 10, 400, 300);
    QTest::newRow("off the right and bottom")
        << QRect(900, 500, 400, 300) << QSize() << QRect(0, 0, 1024, 768) << QRect(624, 468, 400, 300);
    QTest::newRow("taller than the screen")
        << QRect(20, 40, 988, 672) << QSize() << QRect(0, 0, 1024, 600) << QRect(20, 0, 988, 600);
    QTest::newRow("left of a second screen")
        << QRect(-50, 10, 400, 300) << QSize() << QRect(1024, 0, 1280, 1024) << QRect(1024, 10, 400, 300);
    QTest::newRow("not below its minimum")
        << QRect(0, 0, 300, 200) << QSize(500, 900) << QRect(0, 0, 1024, 600) << QRect(0, 0, 500, 600);
  }
  void fitsAFrameIntoAnArea() {
    QFETCH(QRect, frame);
    QFETCH(QSize, minimum);
    QFETCH(QRect, area);
    QFETCH(QRect, fitted);
    QCOMPARE(FitFrame(frame, minimum.isValid() ? minimum : QSize(0, 0), area), fitted);
  }

  // Regression: the details window opened at 980 × 640 on any screen, its
  // buttons below the bottom of a screen 600 high.
  void windowsFitASmallScreen_data() {
    QTest::addColumn<Place>("which");
    QTest::newRow("details") << Place::Details;
    QTest::newRow("help") << Place::Help;
  }
  void windowsFitASmallScreen() {
    QFETCH(Place, which);
    TForm1 form;
    form.DoCreate();
    form.show();
    QWidget *window = open(form, which);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY2(available().contains(window->frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3×%4")
                                                                           .arg(window->frameGeometry().x())
                                                                           .arg(window->frameGeometry().y())
                                                                           .arg(window->frameGeometry().width())
                                                                           .arg(window->frameGeometry().height())));
    for (QPushButton *button : window->findChildren<QPushButton *>())
      if (button->isVisible())
        QVERIFY2(available().contains(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())),
                 qPrintable(button->text()));
  }

  void windowsKeepTheirSizeAndPlace_data() { windowsFitASmallScreen_data(); }
  void windowsKeepTheirSizeAndPlace() {
    QFETCH(Place, which);
    QRect kept;
    {
      TForm1 form;
      form.DoCreate();
      QWidget *window = open(form, which);
      QVERIFY(QTest::qWaitForWindowExposed(window));
      window->resize(610, 430);
      window->move(70, 40);
      QTRY_COMPARE(window->size(), QSize(610, 430));
      kept = window->geometry();
      window->close();
    }
    // The next session.
    TForm1 form;
    form.DoCreate();
    QWidget *window = open(form, which);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->geometry(), kept);
  }

  void aPlaceKeptOnALargerScreenIsFitted() {
    // A window as it was on a screen of 1920 × 1200.
    {
      QWidget large;
      large.setGeometry(600, 400, 1400, 900);
      KeepWindowPlace(&large, QStringLiteral("details"));
    }
    TForm1 form;
    form.DoCreate();
    QWidget *window = open(form, Place::Details);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(available().contains(window->frameGeometry()));
  }

  // Regression: the dialogs opened in the working folder every time.
  void dialogsOpenWhereTheLastOneWas_data() {
    QTest::addColumn<bool>("chart");
    QTest::newRow("save report") << false;
    QTest::newRow("save chart") << true;
  }
  void dialogsOpenWhereTheLastOneWas() {
    QFETCH(bool, chart);
    TForm1 form;
    form.DoCreate();
    DetailsWindow *details = form.showDetails();
    QSignalSpy analysed(details, &DetailsWindow::analysisFinished);
    details->showCalculation(InitialExample(), TOrderPlan{{31, 0, 30}}, false);
    QVERIFY(analysed.wait(20000));
    auto ask = [&] {
      if (chart)
        details->askSaveChart(DetailsWindow::ChartKind::Demand);
      else
        details->askSaveReport();
    };

    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("отчёты")));
    const QString folder = dir.filePath(QStringLiteral("отчёты"));
    DialogAnswer first, second;
    answerNextDialog(this, first, folder + QStringLiteral("/первый"), QSize(620, 410));
    ask();
    QVERIFY(first.seen);
    QVERIFY(first.folder != folder);
    QVERIFY(QFile::exists(folder + (chart ? QStringLiteral("/первый.png") : QStringLiteral("/первый.pdf"))));

    answerNextDialog(this, second, folder + QStringLiteral("/второй"), QSize(600, 400));
    ask();
    QVERIFY(second.seen);
    QCOMPARE(second.folder, folder);
    QCOMPARE(second.size, QSize(620, 410));
    QCOMPARE(LastFolder(), folder);
  }
};

ZAPAS_GUI_TEST_MAIN(WindowPlaceTest)
#include "WindowPlaceTest.moc"
