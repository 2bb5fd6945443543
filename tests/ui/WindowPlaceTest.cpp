// The windows, the dialogs and the message boxes on a screen of 1024 × 600
// (the offscreen platform with SmallScreen.json): they fit into it, buttons
// and all; the details, help and sales-record windows keep their size and
// place between sessions, and the file dialogs open in the folder last
// used. Also the rule by which a window
// is fitted into a screen, by example.

#include "tests/support/GuiTestSupport.h"
#include "tests/support/OwnSettings.h"

#include "tests/support/ExampleProblem.h"
#include "ui/help/CalculationHelp.h"
#include "ui/record/DemandWindow.h"
#include "ui/details/DetailsWindow.h"
#include "ui/main/Unit1.h"
#include "ui/settings/UserSettings.h"

#include <QAction>
#include <QClipboard>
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

enum class Place { Details, Help, SalesRecord };

// Opens a window of the main window's and returns it.
QWidget *open(TForm1 &form, Place which) {
  if (which == Place::Details)
    return form.showDetails();
  if (which == Place::SalesRecord)
    return form.showDemandWindow();
  return form.showCalculationHelp();
}

QRect available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

QString frameText(const QRect &frame) {
  return QStringLiteral("%1,%2 %3×%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height());
}

// What of a shown window is off the screen's free area: its frame, or a
// button; empty when nothing is.
QString offTheScreen(QWidget *window) {
  if (!available().contains(window->frameGeometry()))
    return window->windowTitle() + QStringLiteral(": ") + frameText(window->frameGeometry());
  for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
    if (button->isVisible() && !available().contains(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())))
      return window->windowTitle() + QStringLiteral(": ") + button->text();
  return {};
}

// The windows and dialogs of the program, as a user opens them.
enum class Shown { Main, Details, Help, SalesRecord, Limits, Rename, About, CellFault, RecordQuestion };

// Answers the next file dialog: records its folder and size, gives it Size
// and the file Path, and accepts it.
struct DialogAnswer {
  QString folder;
  QSize size;
  // Stays false when no dialog came up, which a test can then tell apart from a dialog with an
  // empty folder.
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
Q_DECLARE_METATYPE(Shown)

class WindowPlaceTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() {
    UseOwnSettings();
    // A skip here in initTestCase() skips the whole class, since the expected positions hold for
    // this screen size.
    if (available().size() != QSize(1024, 600))
      QSKIP("the screen is not the small one of SmallScreen.json (QT_QPA_PLATFORM=offscreen:configfile=...)");
  }
  // Runs before each data row, so no row finds a place or folder kept by the one before it.
  void init() { UserSettings()->clear(); }
  void cleanup() { UserSettings()->clear(); }

  void fitsAFrameIntoAnArea_data() {
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("fitted");
    QTest::newRow("fits") << QRect(10, 10, 400, 300) << QSize() << QRect(0, 0, 1024, 768) << QRect(10, 10, 400, 300);
    // The right edge would be 900 + 400 = 1300, so x falls back to 1024 - 400 = 624; likewise y
    // becomes 768 - 300 = 468. The size is untouched.
    QTest::newRow("off the right and bottom")
        << QRect(900, 500, 400, 300) << QSize() << QRect(0, 0, 1024, 768) << QRect(624, 468, 400, 300);
    // The height is cut from 672 to 600, which leaves y no room but 0. The width ends at 20 + 988
    // = 1008 and stays.
    QTest::newRow("taller than the screen")
        << QRect(20, 40, 988, 672) << QSize() << QRect(0, 0, 1024, 600) << QRect(20, 0, 988, 600);
    QTest::newRow("left of a second screen")
        << QRect(-50, 10, 400, 300) << QSize() << QRect(1024, 0, 1280, 1024) << QRect(1024, 10, 400, 300);
    // The width grows to its minimum of 500, but the height stops at 600 although 900 is asked
    // for: the area wins over the minimum.
    QTest::newRow("not below its minimum")
        << QRect(0, 0, 300, 200) << QSize(500, 900) << QRect(0, 0, 1024, 600) << QRect(0, 0, 500, 600);
  }
  void fitsAFrameIntoAnArea() {
    QFETCH(QRect, frame);
    QFETCH(QSize, minimum);
    QFETCH(QRect, area);
    QFETCH(QRect, fitted);
    // A default QSize() is -1 × -1 and invalid; it marks a row without a minimum and is passed on
    // as 0 × 0.
    QCOMPARE(FitFrame(frame, minimum.isValid() ? minimum : QSize(0, 0), area), fitted);
  }

  // Every window and dialog, and a message box of each kind, fits the
  // screen with its buttons on it. Regression: the details window opened
  // at 980 × 640 on any screen, and the sales-record window at 1100 × 820,
  // their buttons below the bottom of a screen 600 high.
  void everyWindowFitsASmallScreen_data() {
    QTest::addColumn<Shown>("which");
    QTest::newRow("main window") << Shown::Main;
    QTest::newRow("details") << Shown::Details;
    QTest::newRow("help") << Shown::Help;
    QTest::newRow("sales record") << Shown::SalesRecord;
    QTest::newRow("limits") << Shown::Limits;
    QTest::newRow("rename") << Shown::Rename;
    QTest::newRow("about") << Shown::About;
    QTest::newRow("a cell that cannot be read") << Shown::CellFault;
    QTest::newRow("the sales record's question") << Shown::RecordQuestion;
  }
  void everyWindowFitsASmallScreen() {
    QFETCH(Shown, which);
    TForm1 form;
    form.DoCreate();
    form.RememberPlace(QStringLiteral("main"));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QWidget *window = nullptr;
    switch (which) {
    case Shown::Main: window = &form; break;
    case Shown::Details: window = form.showDetails(); break;
    case Shown::Help: window = form.showCalculationHelp(); break;
    case Shown::SalesRecord: window = form.showDemandWindow(); break;
    default: break;
    }
    if (window) {
      QVERIFY(QTest::qWaitForWindowExposed(window));
      const QString off = offTheScreen(window);
      QVERIFY2(off.isEmpty(), qPrintable(off));
      return;
    }
    // A dialog of its own: met as it shows, then closed.
    DemandWindow *record = nullptr;
    if (which == Shown::RecordQuestion) {
      record = form.showDemandWindow();
      QVERIFY(QTest::qWaitForWindowExposed(record));
      QGuiApplication::clipboard()->setText(QStringLiteral("1\t10\t8\n"));
      record->Grid()->SetCurrent(2, 2);
      QTest::keyClick(record->Grid()->InplaceEditor(), Qt::Key_V, Qt::ControlModifier);
      QVERIFY(record->HasUnfilledChanges());
    }
    int met = 0;
    QString off;
    ModalWatcher<QDialog> watcher([](QDialog &) {},
                                  [&](QDialog &dialog) {
                                    ++met;
                                    if (QTest::qWaitForWindowExposed(&dialog))
                                      off = offTheScreen(&dialog);
                                    else
                                      off = QStringLiteral("not shown");
                                  });
    switch (which) {
    case Shown::Limits: form.limitsAction->trigger(); break;
    case Shown::Rename: form.renameAction->trigger(); break;
    case Shown::About: form.aboutAction->trigger(); break;
    case Shown::CellFault:
      form.pricelist->SetCell(1, 1, "0,55р");
      form.calculateAction->trigger();
      break;
    case Shown::RecordQuestion: QTest::keyClick(record->Grid()->InplaceEditor(), Qt::Key_Escape); break;
    default: break;
    }
    QTRY_VERIFY(met > 0);
    QVERIFY2(off.isEmpty(), qPrintable(off));
  }

  void windowsKeepTheirSizeAndPlace_data() {
    QTest::addColumn<Place>("which");
    QTest::addColumn<QSize>("size"); // above the window's least size
    QTest::newRow("details") << Place::Details << QSize(610, 430);
    QTest::newRow("help") << Place::Help << QSize(610, 430);
    QTest::newRow("sales record") << Place::SalesRecord << QSize(800, 520);
  }
  void windowsKeepTheirSizeAndPlace() {
    QFETCH(Place, which);
    QFETCH(QSize, size);
    QRect kept;
    {
      TForm1 form;
      form.DoCreate();
      QWidget *window = open(form, which);
      QVERIFY(QTest::qWaitForWindowExposed(window));
      window->resize(size);
      window->move(70, 40);
      QTRY_COMPARE(window->size(), size);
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

  // Regression: the sales-record window, closed maximised, opened at
  // 1100 × 820 the next time.
  void theSalesRecordWindowKeepsItsMaximisedState() {
    {
      TForm1 form;
      form.DoCreate();
      QWidget *window = open(form, Place::SalesRecord);
      QVERIFY(QTest::qWaitForWindowExposed(window));
      window->setWindowState(Qt::WindowMaximized);
      QTRY_VERIFY(window->isMaximized());
      window->close();
    }
    TForm1 form;
    form.DoCreate();
    QWidget *window = open(form, Place::SalesRecord);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTRY_VERIFY(window->isMaximized());
    QVERIFY(available().contains(window->frameGeometry()));
  }

  void aPlaceKeptOnALargerScreenIsFitted() {
    // A window as it was on a screen of 1920 × 1200.
    {
      QWidget large;
      // Reaches to x = 2000 and y = 1300, past the small screen in both directions, so size and
      // position both have to give way.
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
    // The spy is connected before the calculation is shown, so the signal cannot slip by unseen.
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
    // The path has no suffix; the file looked for below has .png or .pdf, so saving must add it.
    answerNextDialog(this, first, folder + QStringLiteral("/первый"), QSize(620, 410));
    ask();
    QVERIFY(first.seen);
    QVERIFY(first.folder != folder);
    QVERIFY(QFile::exists(folder + (chart ? QStringLiteral("/первый.png") : QStringLiteral("/первый.pdf"))));

    // Asks for another size on purpose: second.size is read before this resize and must still be
    // the 620 × 410 left by the first dialog.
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
