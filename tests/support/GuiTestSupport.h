#pragma once

// Helpers for the window's tests: a main() that makes the application
// object, and a watcher that answers error boxes.

#include "widgets/Application.h"
#include "widgets/Grids.h"
#include "core/NumberText.h"
#include "tests/support/TestLocales.h"
#include "ui/main/CellTextRule.h"
#include "ui/settings/Language.h"
#include "ui/main/Unit1.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QObject>
#include <QRect>
#include <QScrollBar>
#include <QStandardPaths>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstdlib>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

// Makes Name (such as "ru_RU.UTF-8") the numeric locale of the environment
// and reads the decimal separator again. The locale is generated with
// localedef into the build folder, or else taken from the system. False
// when neither gives a locale whose separator is Expected.
inline bool UseNumericLocale(const std::string &Name, char Expected) {
  const bool Generated = Name.find('_') != std::string::npos && MakeTestLocales({SourceLocale(Name)});
  setenv("LC_ALL", Name.c_str(), 1);
  if (Generated) {
    setenv("LOCPATH", TestLocaleDir(), 1);
    RefreshDecimalSeparator();
    if (DecimalSeparator() == Expected)
      return true;
  }
  unsetenv("LOCPATH");
  RefreshDecimalSeparator();
  return DecimalSeparator() == Expected;
}

// What QCOMPARE prints for a grid's cell text or column width.
template <class Value> char *toString(const TStringGrid::Ref<Value, 0> &Element) {
  if constexpr (std::is_same_v<Value, std::string>)
    return QTest::toString(QString::fromStdString(Element));
  else
    return QTest::toString(Value(Element));
}

// Frees accessibility interfaces that Qt handed out for the caller to own
// (the header cells of a table cell).
inline void ReleaseInterfaces(const QList<QAccessibleInterface *> &Interfaces) {
  for (QAccessibleInterface *Interface : Interfaces)
    QAccessible::deleteAccessibleInterface(QAccessible::registerAccessibleInterface(Interface));
}

// A number text written with the comma of the built-in texts, such as
// "0,5", with Separator in its place.
inline std::string withSeparator(std::string text, char separator) {
  for (char &c : text)
    if (c == ',')
      c = separator;
  return text;
}

// Back to the environment's own setting.
inline void ResetNumericLocale() {
  unsetenv("LC_ALL");
  unsetenv("LOCPATH");
  RefreshDecimalSeparator();
}

// The main window's three tables, for test rows.
using Table = TTable;
Q_DECLARE_METATYPE(TTable)

inline TStringGrid *TableOf(TForm1 &Form, Table Which) { return Form.gridOf(Which); }

// The grid's last row is whole in its viewport, with nothing to scroll to
// vertically.
inline bool lastRowInView(const TStringGrid *grid) {
  const QRect last = grid->visualRect(grid->CellIndex(grid->ColCount() - 1, grid->RowCount() - 1));
  return last.isValid() && last.bottom() < grid->viewport()->height() && !grid->verticalScrollBar()->isVisible();
}

// Whether a label shows the whole of its text on one line.
inline bool showsWhole(const QLabel *label) {
  return label->isVisible() && label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width();
}

// What an error box looked like when it was answered.
struct SeenBox {
  QString text;
  QString title;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  int buttonCount = 0;
  bool hasParent = true;
  Qt::WindowModality modality = Qt::NonModal;
  Qt::TextFormat textFormat = Qt::AutoText;
  // The window the box stands for (its transient parent), if any, and
  // where it stood once shown.
  const QWindow *transientParent = nullptr;
  QRect frame;
};

// While it lives, meets every modal dialog of class Dialog as it shows:
// Seen runs at the dialog's Show event, with the windows as they are while
// it is up, and Answer right after, once the dialog's own event loop runs
// (a dialog that Answer leaves open is rejected).
template <class Dialog> class ModalWatcher : public QObject {
public:
  using Handler = std::function<void(Dialog &)>;
  ModalWatcher(Handler Seen, Handler Answer) : seen_(std::move(Seen)), answer_(std::move(Answer)) {
    qApp->installEventFilter(this);
  }
  ~ModalWatcher() override { qApp->removeEventFilter(this); }

protected:
  bool eventFilter(QObject *Watched, QEvent *Event) override {
    auto *dialog = Event->type() == QEvent::Show ? qobject_cast<Dialog *>(Watched) : nullptr;
    if (!dialog || !dialog->isModal())
      return false;
    seen_(*dialog);
    QTimer::singleShot(0, dialog, [this, dialog] {
      answer_(*dialog);
      if (dialog->isVisible())
        dialog->reject();
    });
    return false;
  }

private:
  Handler seen_, answer_;
};

// Gives Qt's own file dialog, shown, the file Path and accepts it with the
// dialog's own check of the file, as typing the name and Enter would;
// returns the files the dialog had selected then. Regression:
// QFileDialog::selectFile leaves the name box as it is while that box has
// the focus, which it has once the dialog is the active window, so an
// answer that came after the dialog's activation (a timer meeting it one
// way or the other) gave no name, the dialog stayed open and the group
// hung. The box gives up the focus first, so the name goes in either way;
// a dialog that stays open all the same is rejected, so that the test
// fails instead of hanging.
inline QStringList ChooseFile(QFileDialog &Dialog, const QString &Path) {
  if (QWidget *Focus = Dialog.focusWidget())
    Focus->clearFocus();
  Dialog.selectFile(Path);
  const QStringList Chosen = Dialog.selectedFiles();
  static_cast<QDialog &>(Dialog).accept(); // the file dialog's own, which checks the file
  if (Dialog.isVisible())
    Dialog.reject();
  return Chosen;
}

// While it lives, closes every message box that opens, with its OK button,
// and records what it showed; OnBox, when set, runs as the box shows.
class BoxWatcher : public QObject {
public:
  BoxWatcher()
      : modal_([this](QMessageBox &box) { see(box); },
               [this](QMessageBox &box) {
                 if (!boxes.empty())
                   boxes.back().frame = box.frameGeometry();
                 if (QAbstractButton *ok = box.button(QMessageBox::Ok))
                   ok->click();
               }) {}

  std::vector<SeenBox> boxes;
  std::function<void()> OnBox;

private:
  void see(const QMessageBox &box) {
    SeenBox seen;
    seen.text = box.text();
    seen.title = box.windowTitle();
    seen.icon = box.icon();
    seen.buttons = box.standardButtons();
    seen.buttonCount = static_cast<int>(box.buttons().size());
    seen.hasParent = box.parentWidget() != nullptr;
    seen.modality = box.windowModality();
    seen.textFormat = box.textFormat();
    seen.transientParent = box.windowHandle() ? box.windowHandle()->transientParent() : nullptr;
    boxes.push_back(seen);
    if (OnBox)
      OnBox();
  }

  ModalWatcher<QMessageBox> modal_;
};

// Counts the calls queued to any object that the event loop delivers.
class QueuedCallCounter : public QObject {
public:
  QueuedCallCounter() { qApp->installEventFilter(this); }
  ~QueuedCallCounter() override { qApp->removeEventFilter(this); }
  int calls = 0;

protected:
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() == QEvent::MetaCall)
      ++calls;
    return false;
  }
};

// Delivers every call queued so far, and what those calls queue in turn:
// once a worker is joined, whatever it queued for the GUI thread has come
// (or was dropped) when this returns.
inline void deliverQueuedCalls() {
  for (int round = 0; round < 10; ++round)
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

// The language a group of window tests runs in: English with
// ZAPAS_TEST_LANGUAGE=en (as ctest runs the groups named gui.*.en),
// Russian, the program's own, otherwise.
inline TLanguage TestLanguage() {
  const char *Language = std::getenv("ZAPAS_TEST_LANGUAGE");
  return Language && std::string(Language) == "en" ? TLanguage::English : TLanguage::Russian;
}

// A text the window says, as the group's language says it: the Russian
// source text or its English translation, written out by the test so that
// a wrong or missing translation fails as a wrong source text does,
//   Said("Итоги", "Results") -> "Итоги" in gui.calc, "Results" in gui.calc.en
inline QString Said(const char *Russian, const char *English) {
  return QString::fromUtf8(TestLanguage() == TLanguage::English ? English : Russian);
}

#define ZAPAS_GUI_TEST_MAIN(TestClass)                                                                                 \
  int main(int argc, char **argv) {                                                                                    \
    /* The kept tables and the settings go to Qt's test folders. */                                                    \
    QStandardPaths::setTestModeEnabled(true);                                                                          \
    TApplication app(argc, argv);                                                                                      \
    UseCellTextRule();                                                                                                 \
    if (TestLanguage() == TLanguage::English && !SetLanguage(TLanguage::English))                                      \
      return 1;                                                                                                        \
    TestClass test;                                                                                                    \
    return QTest::qExec(&test, argc, argv);                                                                            \
  }
