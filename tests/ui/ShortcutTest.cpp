// The keys of the main window, the details window and the help window: a
// key means one thing in a window, and the same in every window where it
// means anything. The group runs on the offscreen platform and, as
// gui.keys.x11, on an X server, whose key bindings differ (there the
// platform's Delete also holds Ctrl+D).

#include "tests/support/GuiTestSupport.h"
#include "tests/support/OwnSettings.h"

#include "widgets/GridRange.h"
#include "tests/support/ExampleProblem.h"
#include "ui/help/CalculationHelp.h"
#include "ui/details/DetailsWindow.h"
#include "ui/main/Unit1.h"

#include <QAction>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <map>
#include <memory>
#include <set>

namespace {

// The window the key is pressed in.
enum class Where {
  Cell,    // the main window, typing in a cell
  Range,   // the main window, a range of cells selected
  Details, // the details window
  Help,    // the help window
};

// What the key does.
enum class Effect {
  OpensDetails,
  AsksForReport, // the dialog "Сохранить отчёт"
  AsksForCase,   // the case file's dialog "Сохранить как"
  OpensHelp,
  Closes, // the window the key was pressed in
  Nothing,
};

// Makes Window the active one, as a click on it would.
void activate(QWidget *window) {
  window->show();
  window->raise();
  window->activateWindow();
  QApplication::setActiveWindow(window);
  QTRY_COMPARE(QApplication::activeWindow(), window);
}

// Every key of a window's actions, with the actions it starts.
std::map<QString, std::set<QString>> keysOf(QWidget *window) {
  std::map<QString, std::set<QString>> keys;
  QList<QAction *> actions = window->findChildren<QAction *>();
  actions += window->actions();
  for (QAction *action : actions) {
    // Another window's actions are not this one's.
    const QWidget *owner = qobject_cast<QWidget *>(action->parent());
    if (owner && owner->window() != window && !qobject_cast<const QMenu *>(owner))
      continue;
    QString text = action->text();
    text.remove(QLatin1Char('&'));
    for (const QKeySequence &key : action->shortcuts())
      keys[key.toString(QKeySequence::PortableText)].insert(text);
  }
  return keys;
}

} // namespace

Q_DECLARE_METATYPE(Where)
Q_DECLARE_METATYPE(Effect)

class ShortcutTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TForm1> form_;

  QWidget *windowOf(Where where) {
    switch (where) {
    case Where::Cell:
    case Where::Range: break;
    case Where::Details: {
      DetailsWindow *details = form_->showDetails();
      QSignalSpy analysed(details, &DetailsWindow::analysisFinished);
      if (details->analysisRunning())
        analysed.wait(20000);
      return details;
    }
    case Where::Help: return form_->showCalculationHelp();
    }
    return form_.get();
  }

private slots:
  void initTestCase() {
    UseOwnSettings();
    qRegisterMetaType<TStringGrid *>();
  }
  void init() {
    // Regression: Qt said "Ambiguous shortcut overload: Ctrl+D", and Ctrl+D
    // did nothing.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("Ambiguous shortcut")));
    form_ = std::make_unique<TForm1>();
    form_->DoCreate();
    activate(form_.get());
    QSignalSpy finished(form_.get(), &TForm1::calculationFinished);
    form_->Button2->Click();
    QVERIFY(finished.wait(20000));
  }
  void cleanup() { form_.reset(); }

  void keyMeansOneThing_data() {
    QTest::addColumn<Where>("where");
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<Effect>("effect");
    const QKeySequence ctrlD(Qt::CTRL | Qt::Key_D), ctrlP(Qt::CTRL | Qt::Key_P), ctrlS(Qt::CTRL | Qt::Key_S);
    const QKeySequence esc(Qt::Key_Escape), f1(Qt::Key_F1);
    QTest::newRow("Ctrl+D in a cell") << Where::Cell << ctrlD << Effect::OpensDetails;
    QTest::newRow("Ctrl+D with a range") << Where::Range << ctrlD << Effect::OpensDetails;
    QTest::newRow("Ctrl+D in the details") << Where::Details << ctrlD << Effect::Nothing;
    QTest::newRow("Ctrl+P in a cell") << Where::Cell << ctrlP << Effect::AsksForReport;
    QTest::newRow("Ctrl+P in the details") << Where::Details << ctrlP << Effect::AsksForReport;
    QTest::newRow("Ctrl+P in the help") << Where::Help << ctrlP << Effect::Nothing;
    // Regression: Ctrl+S saved the report in the details window.
    QTest::newRow("Ctrl+S in a cell") << Where::Cell << ctrlS << Effect::AsksForCase;
    QTest::newRow("Ctrl+S in the details") << Where::Details << ctrlS << Effect::Nothing;
    QTest::newRow("Ctrl+S in the help") << Where::Help << ctrlS << Effect::Nothing;
    QTest::newRow("F1 in a cell") << Where::Cell << f1 << Effect::OpensHelp;
    QTest::newRow("F1 in the details") << Where::Details << f1 << Effect::OpensHelp;
    QTest::newRow("Esc in the details") << Where::Details << esc << Effect::Closes;
    // Regression: Esc closed the details window but not the help.
    QTest::newRow("Esc in the help") << Where::Help << esc << Effect::Closes;
  }
  void keyMeansOneThing() {
    QFETCH(Where, where);
    QFETCH(QKeySequence, key);
    QFETCH(Effect, effect);
    QWidget *window = windowOf(where);
    activate(window);
    if (where == Where::Cell || where == Where::Range) {
      form_->demandlist->setFocus();
      QTRY_VERIFY(form_->demandlist->InplaceEditor()->hasFocus());
    }
    if (where == Where::Range)
      SelectRange(*form_->demandlist, TGridRect{1, 1, 3, 2});
    const std::string cell = form_->demandlist->Cells[2][1];
    const bool detailsOpen = form_->detailsWindow() && form_->detailsWindow()->isVisible();
    auto *help = form_->findChild<CalculationHelpWindow *>();
    const bool helpOpen = help && help->isVisible();

    // A dialog the key opens is answered with Cancel, and its title noted.
    QStringList dialogs;
    QTimer watcher;
    connect(&watcher, &QTimer::timeout, this, [&dialogs] {
      if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
        dialogs << dialog->windowTitle();
        dialog->reject();
      }
    });
    watcher.start(5);
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    QTest::keyClick(target, static_cast<Qt::Key>(key[0].key()), key[0].keyboardModifiers());
    watcher.stop();

    help = form_->findChild<CalculationHelpWindow *>();
    switch (effect) {
    case Effect::OpensDetails:
      QVERIFY(!detailsOpen);
      QVERIFY(form_->detailsWindow() && form_->detailsWindow()->isVisible());
      break;
    case Effect::AsksForReport:
      // The dialogs' captions in the language in effect.
      QCOMPARE(dialogs, QStringList{QCoreApplication::translate("DetailsWindow", "Сохранить отчёт")});
      break;
    case Effect::AsksForCase:
      QCOMPARE(dialogs, QStringList{QCoreApplication::translate("TCaseDocument", "Сохранить как")});
      break;
    case Effect::OpensHelp:
      QVERIFY(!helpOpen);
      QVERIFY(help && help->isVisible());
      break;
    case Effect::Closes: QVERIFY(!window->isVisible()); break;
    case Effect::Nothing:
      QCOMPARE(dialogs, QStringList{});
      QVERIFY(window->isVisible());
      QCOMPARE((form_->detailsWindow() && form_->detailsWindow()->isVisible()), detailsOpen);
      QCOMPARE(help && help->isVisible(), helpOpen);
      break;
    }
    // Nothing typed or cleared on the way.
    QCOMPARE(form_->demandlist->Cells[2][1], cell);
  }

  void noKeyOfAWindowStartsTwoCommands_data() {
    QTest::addColumn<Where>("where");
    QTest::newRow("main") << Where::Cell;
    QTest::newRow("details") << Where::Details;
    QTest::newRow("help") << Where::Help;
  }
  void noKeyOfAWindowStartsTwoCommands() {
    QFETCH(Where, where);
    QWidget *window = windowOf(where);
    for (const auto &[key, commands] : keysOf(window))
      QVERIFY2(commands.size() == 1,
               qPrintable(key + QStringLiteral(": ") +
                          QStringList(commands.begin(), commands.end()).join(QStringLiteral(", "))));
  }
};

ZAPAS_GUI_TEST_MAIN(ShortcutTest)
#include "ShortcutTest.moc"
