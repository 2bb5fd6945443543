// The application object: the error box and its text, the title, errors
// escaping event handlers, and the exit codes of the start-up.

#include "tests/support/GuiTestSupport.h"

#include "app/Program.h"
#include "core/Exceptions.h"
#include "widgets/Forms.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>

namespace {

enum class Thrown { Exception, StdException, Other, Nothing };

void throwOne(Thrown kind) {
  switch (kind) {
  case Thrown::Exception: throw EOverflow();
  case Thrown::StdException: throw std::runtime_error("std error");
  case Thrown::Other: throw 42;
  case Thrown::Nothing: break;
  }
}

// Throws from its own event handler, for errors that reach the
// application object's dispatch.
class ThrowingObject : public QObject {
public:
  explicit ThrowingObject(Thrown kind) : kind_(kind) {}
  bool event(QEvent *e) override {
    if (e->type() == QEvent::User)
      throwOne(kind_);
    return QObject::event(e);
  }

private:
  Thrown kind_;
};

// The ways an error can leave the program's code.
enum class ErrorPath { MouseOnSpeedButton, SpeedButtonClick, FormCreate, EventDispatch, StartUp };

// Makes the error of the given kind leave the program's code along path.
void raiseAlong(ErrorPath path, Thrown kind) {
  switch (path) {
  case ErrorPath::MouseOnSpeedButton:
  case ErrorPath::SpeedButtonClick: {
    TForm form;
    auto *button = new TSpeedButton(&form);
    button->setGeometry(0, 0, 23, 22);
    button->OnClick = [kind](TObject *) { throwOne(kind); };
    if (path == ErrorPath::SpeedButtonClick) {
      button->Click();
      return;
    }
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    return;
  }
  case ErrorPath::FormCreate: {
    TForm form;
    form.OnCreate = [kind](TObject *) { throwOne(kind); };
    form.DoCreate();
    return;
  }
  case ErrorPath::EventDispatch: {
    ThrowingObject target(kind);
    QEvent event(QEvent::User);
    QCOMPARE(QCoreApplication::sendEvent(&target, &event), false);
    return;
  }
  case ErrorPath::StartUp: QCOMPARE(RunGuarded([kind] { throwOne(kind); }), 1); return;
  }
}

} // namespace

Q_DECLARE_METATYPE(Thrown)
Q_DECLARE_METATYPE(ErrorPath)

class ApplicationTest : public QObject {
  Q_OBJECT

private slots:
  void errorBoxTextAppendsAPeriod_data() {
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QByteArray>("shown");
    QTest::newRow("letter") << QByteArray("Floating point overflow") << QByteArray("Floating point overflow.");
    QTest::newRow("quote, below '.'") << QByteArray("'a' is 'b'") << QByteArray("'a' is 'b'");
    QTest::newRow("digit") << QByteArray("code 5") << QByteArray("code 5.");
    QTest::newRow("slash, just above '.'") << QByteArray("a/") << QByteArray("a/.");
    QTest::newRow("period") << QByteArray("Done.") << QByteArray("Done.");
    QTest::newRow("minus, just below '.'") << QByteArray("a-") << QByteArray("a-");
    QTest::newRow("exclamation") << QByteArray("Stop!") << QByteArray("Stop!");
    QTest::newRow("parenthesis") << QByteArray("(x)") << QByteArray("(x)");
    QTest::newRow("blank") << QByteArray("end ") << QByteArray("end ");
    QTest::newRow("empty") << QByteArray("") << QByteArray("");
    // The last byte of a UTF-8 letter is above 127: compared unsigned.
    QTest::newRow("cyrillic") << QByteArray("Ошибка") << QByteArray("Ошибка.");
    QTest::newRow("byte 0xFF") << QByteArray("x\xff") << QByteArray("x\xff.");
  }

  void errorBoxTextAppendsAPeriod() {
    QFETCH(QByteArray, message);
    QFETCH(QByteArray, shown);
    QCOMPARE(QByteArray::fromStdString(TApplication::ErrorBoxText(message.toStdString())), shown);
  }

  void titleFromExecutable_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("this program") << "/usr/local/bin/zapas"
                                  << "zapas";
    QTest::newRow("upper case") << "/opt/ZAPAS.EXE"
                                << "Zapas";
    QTest::newRow("first dot cuts") << "/x/Stock.tar.gz"
                                    << "Stock";
    QTest::newRow("dot in a folder") << "/a.b/Calc"
                                     << "Calc";
    QTest::newRow("no folder") << "MyApp"
                               << "Myapp";
    QTest::newRow("leading dot") << "/x/.hidden"
                                 << "";
    QTest::newRow("cyrillic") << "/x/ЗАПАСЫ"
                              << "Запасы";
  }

  void titleFromExecutable() {
    QFETCH(QString, path);
    QTEST(TApplication::TitleFromExecutable(path), "title");
  }

  void defaultTitleIsTheExecutablesName() { QCOMPARE(Application->Title(), QStringLiteral("gui_app_tests")); }

  void errorBoxIsACriticalBoxWithOneOkOwnedByNoWindow() {
    BoxWatcher watcher;
    // Rich-text markup in a message is shown as it is.
    Application->ShowException(EConvertError("'<b>1</b>' is not a valid integer value"));
    QCOMPARE(watcher.boxes.size(), size_t(1));
    const SeenBox &box = watcher.boxes[0];
    QCOMPARE(box.text, QStringLiteral("'<b>1</b>' is not a valid integer value."));
    QCOMPARE(box.title, Application->Title());
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(box.buttonCount, 1);
    QVERIFY(!box.hasParent);
    QCOMPARE(box.modality, Qt::ApplicationModal);
    QCOMPARE(box.textFormat, Qt::PlainText);
  }

  // Regression: the box, owned by no window, opened wherever the desktop
  // put a new window, beside the main window rather than over it.
  void errorBoxStandsOverTheWindowItInterrupts() {
    QWidget window;
    window.setGeometry(300, 200, 640, 480);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    BoxWatcher watcher;
    Application->ShowException(EConvertError("'0,5р' is not a valid floating point value"));
    QCOMPARE(watcher.boxes.size(), size_t(1));
    const SeenBox &box = watcher.boxes[0];
    QVERIFY(!box.hasParent);
    QCOMPARE(box.transientParent, window.windowHandle());
    QCOMPARE(box.title, Application->Title());
    const QPoint offset = box.frame.center() - window.frameGeometry().center();
    QVERIFY2(offset.manhattanLength() <= 2,
             qPrintable(QStringLiteral("the box's centre is off by (%1, %2)").arg(offset.x()).arg(offset.y())));
  }

  void focusGoesBackWhenTheBoxCloses() {
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *first = new QLineEdit(&window);
    auto *second = new QLineEdit(&window);
    layout->addWidget(first);
    layout->addWidget(second);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    second->setFocus();
    QCOMPARE(QApplication::focusWidget(), second);
    BoxWatcher watcher;
    Application->ShowException(Exception("gone"));
    QCOMPARE(watcher.boxes.size(), size_t(1));
    QTRY_COMPARE(QApplication::activeWindow(), &window);
    QCOMPARE(QApplication::focusWidget(), second);
  }

  void handlerErrorIsShownAndTheProgramGoesOn_data() {
    QTest::addColumn<Thrown>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("program error") << Thrown::Exception << "Floating point overflow.";
    QTest::newRow("standard library error") << Thrown::StdException << "";
    QTest::newRow("anything else") << Thrown::Other << "";
  }

  void handlerErrorIsShownAndTheProgramGoesOn() {
    QFETCH(Thrown, kind);
    TForm form;
    auto *button = new TSpeedButton(&form);
    button->setGeometry(0, 0, 23, 22);
    int clicks = 0, finished = 0;
    button->OnClick = [&](TObject *) {
      ++clicks;
      if (clicks == 1)
        throwOne(kind);
      ++finished;
    };
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    BoxWatcher watcher;
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    QCOMPARE(watcher.boxes.size(), size_t(1));
    QTEST(watcher.boxes[0].text, "text");
    QCOMPARE(finished, 0); // the failed handler is abandoned
    QVERIFY(!button->isDown());
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    QCOMPARE(clicks, 2);
    QCOMPARE(finished, 1);
    QCOMPARE(watcher.boxes.size(), size_t(1));
  }

  // One rule on every path: an Exception shows its message, anything else
  // a box with no text.
  void everyPathShowsAnErrorByTheSameRule_data() {
    QTest::addColumn<ErrorPath>("path");
    QTest::addColumn<Thrown>("kind");
    QTest::addColumn<QString>("text");
    const std::pair<ErrorPath, const char *> paths[] = {
        {ErrorPath::MouseOnSpeedButton, "mouse on a speed button"},
        {ErrorPath::SpeedButtonClick, "speed button Click()"},
        {ErrorPath::FormCreate, "OnCreate"},
        {ErrorPath::EventDispatch, "event dispatch"},
        {ErrorPath::StartUp, "start-up"},
    };
    const std::tuple<Thrown, const char *, const char *> kinds[] = {
        {Thrown::Exception, "program error", "Floating point overflow."},
        {Thrown::StdException, "standard library error", ""},
        {Thrown::Other, "anything else", ""},
    };
    for (const auto &[path, pathName] : paths)
      for (const auto &[kind, kindName, text] : kinds)
        QTest::addRow("%s, %s", pathName, kindName) << path << kind << QString::fromUtf8(text);
  }

  void everyPathShowsAnErrorByTheSameRule() {
    QFETCH(ErrorPath, path);
    QFETCH(Thrown, kind);
    BoxWatcher watcher;
    raiseAlong(path, kind);
    QCOMPARE(watcher.boxes.size(), size_t(1));
    QTEST(watcher.boxes[0].text, "text");
    QCOMPARE(watcher.boxes[0].title, Application->Title());
    QCOMPARE(watcher.boxes[0].icon, QMessageBox::Critical);
    QVERIFY(!QWidget::mouseGrabber());
  }

  void errorInAnEventIsCaughtWhereTheEventIsDispatched() {
    ThrowingObject target(Thrown::Exception);
    BoxWatcher watcher;
    QEvent direct(QEvent::User);
    QCOMPARE(QCoreApplication::sendEvent(&target, &direct), false);
    // Posted events go through the same dispatch in the message loop.
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    QTRY_COMPARE(watcher.boxes.size(), size_t(2));
    QCOMPARE(watcher.boxes[1].text, QStringLiteral("Floating point overflow."));
  }

  void errorInOnCreateIsShownAndTheFormIsCreated() {
    BoxWatcher watcher;
    TForm form;
    bool after = false;
    form.OnCreate = [&](TObject *) {
      throw EConvertError("bad");
      after = true;
    };
    form.DoCreate();
    QCOMPARE(watcher.boxes.size(), size_t(1));
    QCOMPARE(watcher.boxes[0].text, QStringLiteral("bad."));
    QVERIFY(!after);
  }

  void localeChangeReadsTheSeparatorAgain() {
    if (!UseNumericLocale("ru_RU.UTF-8", ','))
      QSKIP("no comma locale can be made here (localedef and the locale sources)");
    // The environment that gives the comma, set again after the reset.
    const char *const LocPath = getenv("LOCPATH");
    const std::string Folder = LocPath ? LocPath : "";
    ResetNumericLocale();
    QCOMPARE(DecimalSeparator(), '.');
    if (!Folder.empty())
      setenv("LOCPATH", Folder.c_str(), 1);
    setenv("LC_ALL", "ru_RU.UTF-8", 1);
    QCOMPARE(DecimalSeparator(), '.'); // read at start-up and on changes only
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
    QCOMPARE(DecimalSeparator(), ',');
    ResetNumericLocale();
  }

  void exitCodes_data() {
    QTest::addColumn<Thrown>("kind");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("boxes");
    QTest::addColumn<QString>("text");
    QTest::newRow("normal close") << Thrown::Nothing << 0 << 0 << "";
    QTest::newRow("program error") << Thrown::Exception << 1 << 1 << "Floating point overflow.";
    // Anything else is shown as an error with no text.
    QTest::newRow("standard library error") << Thrown::StdException << 1 << 1 << "";
    QTest::newRow("anything else") << Thrown::Other << 1 << 1 << "";
  }

  void exitCodes() {
    QFETCH(Thrown, kind);
    BoxWatcher watcher;
    const int code = RunGuarded([kind] { throwOne(kind); });
    QTEST(code, "code");
    QTEST(int(watcher.boxes.size()), "boxes");
    if (!watcher.boxes.empty())
      QTEST(watcher.boxes[0].text, "text");
  }
};

ZAPAS_GUI_TEST_MAIN(ApplicationTest)
#include "ApplicationTest.moc"
