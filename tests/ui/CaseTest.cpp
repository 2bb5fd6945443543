// Case files in the window: saving and opening give back every text, a bad
// file changes nothing and says what is wrong, the caption follows the open
// file, closing asks about unsaved changes, the tables are kept for the next
// session and come back on request, and every file command can be undone.

#include "tests/support/GuiTestSupport.h"

#include "document/CaseFile.h"
#include "document/CellText.h"
#include "widgets/Grids.h"
#include "ui/main/CaseDocument.h"
#include "ui/main/SearchJob.h"
#include "ui/settings/UserSettings.h"
#include "ui/main/Unit1.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <QUrl>

#include <functional>
#include <memory>

#include <sys/stat.h>

namespace {

using Edit = std::function<void(TForm1 &)>;

TCaseGrids gridsOf(TForm1 &form) { return {form.pricelist, form.demandlist, form.resultlist}; }
TCaseTables tablesOf(TForm1 &form) { return TablesOf(gridsOf(form)); }

QByteArray contents(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void write(const QString &path, const QByteArray &data) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  QCOMPARE(file.write(data), data.size());
}

// While it lives, answers every message box with Button and records its
// text.
class Answerer : public QObject {
public:
  explicit Answerer(QMessageBox::StandardButton button)
      : modal_([this](QMessageBox &box) { texts.push_back(box.text()); },
               [button](QMessageBox &box) {
                 if (QAbstractButton *b = box.button(button))
                   b->click();
               }) {}
  QStringList texts;

private:
  ModalWatcher<QMessageBox> modal_;
};

// What stands at a path the window is to open.
enum class Standing { File, Folder, Fifo, Device };

bool make(Standing what, const QString &path, const QByteArray &data = {}) {
  switch (what) {
  case Standing::File: {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
  }
  case Standing::Folder: return QDir().mkpath(path);
  case Standing::Fifo: return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
  case Standing::Device: return QFile::link(QStringLiteral("/dev/zero"), path);
  }
  return false;
}

// The window's caption, in the group's language, with no file open or with
// the file Name open.
QString caption() { return Said("Проблема запасов", "The Stock Problem"); }
QString caption(const QString &name) { return QStringLiteral("%1[*] — %2").arg(name, caption()); }

// A file's path in the quotation marks of the group's language, as the
// case files' messages name it.
QString quoted(const QString &name) { return Said("«%1»", "“%1”").arg(name); }

// The question before a file with changes is closed.
QString saveChangesTo(const QString &name) {
  return Said("Сохранить изменения в файле «%1»?", "Save the changes to the file “%1”?").arg(name);
}

} // namespace

Q_DECLARE_METATYPE(Edit)
Q_DECLARE_METATYPE(Standing)
Q_DECLARE_METATYPE(QMessageBox::StandardButton)

class CaseTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TForm1> form_;
  std::unique_ptr<QTemporaryDir> dir_;

  std::unique_ptr<TForm1> makeForm() {
    auto form = std::make_unique<TForm1>();
    form->DoCreate();
    return form;
  }
  QString path(const QString &name) const { return dir_->filePath(name); }
  static QString kept() { return TCaseDocument::KeptTablesPath(); }
  void type(TStringGrid *grid, int col, int row, const QString &text) {
    form_->goToCell(grid, col, row);
    QTest::keyClicks(grid->InplaceEditor(), text);
  }

private slots:
  void initTestCase() {
    // The window's test main puts the kept tables and the settings in Qt's
    // test folders.
    QVERIFY(QStandardPaths::isTestModeEnabled());
    QVERIFY(kept().contains(QStringLiteral("qttest")));
  }

  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QFile::remove(kept());
    QSettings(QSettings::UserScope, QStringLiteral("zapas"), QStringLiteral("zapas"))
        .remove(QStringLiteral("recentFiles"));
    form_ = makeForm();
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  }

  void cleanup() {
    form_.reset();
    dir_.reset();
  }

  void saveThenOpenGivesBackEveryText_data() {
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<int>("columns");
    QTest::newRow("odd texts, three columns and texts hidden by \"-\"") << Edit([](TForm1 &f) {
      f.pricelist->Cells[1][1] = "";
      f.pricelist->Cells[2][1] = "   ";
      f.pricelist->Cells[4][1] = "не число";
      f.demandlist->Cells[1][0] = "1,5e";
      f.demandlist->Cells[2][3] = std::string(MaxCellLength, '7'); // the longest a cell takes
      f.resultlist->Cells[4][1] = "«Итого» \"в кавычках\" \\ <b>";
      for (int i = 0; i < 4; ++i)
        f.SpeedButton2Click(nullptr);
    }) << 3;
    QTest::newRow("a hundred columns") << Edit([](TForm1 &f) {
      while (f.demandlist->ColCount() < TableLayout::MaxDemandColumns)
        f.SpeedButton1Click(nullptr);
      f.demandlist->Cells[99][0] = "1000";
      f.demandlist->Cells[99][3] = "1";
    }) << 100;
  }

  void saveThenOpenGivesBackEveryText() {
    QFETCH(Edit, edit);
    QFETCH(int, columns);
    edit(*form_);
    const TCaseTables saved = tablesOf(*form_);
    QVERIFY(form_->Document->SaveTo(path(QStringLiteral("case.zapas"))));

    auto other = makeForm();
    QVERIFY(other->OpenFile(path(QStringLiteral("case.zapas"))));
    QVERIFY(tablesOf(*other) == saved);
    QCOMPARE(other->demandlist->ColCount(), columns);
    // Hidden columns come back with their texts.
    while (other->demandlist->ColCount() < 7)
      other->SpeedButton1Click(nullptr);
    QCOMPARE(other->demandlist->GetCell(6, 0), form_->demandlist->GetCell(6, 0));
  }

  void captionFollowsTheOpenFile() {
    QCOMPARE(form_->windowTitle(), caption());
    type(form_->demandlist, 1, 1, QStringLiteral("5"));
    QCOMPARE(form_->windowTitle(), caption());
    QVERIFY(!form_->isWindowModified());

    const QString file = path(QStringLiteral("задача.zapas"));
    QVERIFY(form_->Document->SaveTo(file));
    QCOMPARE(form_->windowFilePath(), file);
    QCOMPARE(form_->windowTitle(), caption(QStringLiteral("задача.zapas")));
    QVERIFY(!form_->isWindowModified());
    type(form_->pricelist, 1, 1, QStringLiteral("9"));
    QVERIFY(form_->isWindowModified());
    form_->Document->SaveAction->trigger();
    QVERIFY(!form_->isWindowModified());
    QCOMPARE(LoadCaseFile(file).Tables->Prices[0][0], QStringLiteral("9"));
  }

  void badFileChangesNothing_data() {
    QTest::addColumn<Standing>("standing");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("fault");
    QByteArray good = FormatCase(TCaseTables());
    const Standing file = Standing::File;
    QTest::newRow("not a case file") << file << QByteArray("Спрос\t0\t10\n")
                                     << Said("это не файл задачи запасов.", "this is not a stock problem file.");
    QTest::newRow("newer version") << file << QByteArray(good).replace("\"version\": 2", "\"version\": 7")
                                   << Said("более новой версией программы (версия формата 7",
                                           "by a newer version of the program (format version 7");
    QTest::newRow("version 1.5") << file << QByteArray(good).replace("\"version\": 2", "\"version\": 1.5")
                                 << Said("версия формата 1.5 неверна", "format version 1.5 is wrong");
    QTest::newRow("wrong shape") << file << QByteArray(good).replace("\"results\": [", "\"results\": [[],")
                                 << Said("неверная форма таблицы итогов (нужно 2 строки по 4 текста)",
                                         "the results table (it needs 2 rows of 4 texts) has the wrong shape");
    QTest::newRow("column count") << file << QByteArray(good).replace("\"demandColumns\": 7", "\"demandColumns\": 101")
                                  << Said("число столбцов таблицы спроса 101 вне пределов 3..100.",
                                          "the demand table's column count 101 is outside 3..100.");
    QTest::newRow("not UTF-8") << file << QByteArray(good).replace("\"version\"", "\"versi\xff\"")
                               << Said("не в кодировке UTF-8.", "is not in UTF-8.");
    QTest::newRow("too large") << file << good + QByteArray(CaseFile::MaxFileSize, '\n')
                               << Said("больше 4 МБ", "larger than 4 MB");
    QTest::newRow("a folder") << Standing::Folder << QByteArray() << Said("это папка.", "this is a folder.");
    // Regression: a named pipe blocked the window in open() for good.
    QTest::newRow("a named pipe") << Standing::Fifo << QByteArray()
                                  << Said("это именованный канал (FIFO), а не файл.",
                                          "this is a named pipe (FIFO), not a file.");
    QTest::newRow("a device") << Standing::Device << QByteArray()
                              << Said("это устройство, а не файл.", "this is a device, not a file.");
  }

  void badFileChangesNothing() {
    QFETCH(Standing, standing);
    QFETCH(QByteArray, data);
    QFETCH(QString, fault);
    // A file is open, with changes: they stay, and so does the file.
    const QString open = path(QStringLiteral("open.zapas"));
    QVERIFY(form_->Document->SaveTo(open));
    type(form_->demandlist, 2, 2, QStringLiteral("1"));
    const TCaseTables before = tablesOf(*form_);
    const QString bad = path(QStringLiteral("плохой.zapas"));
    QVERIFY(make(standing, bad, data));

    BoxWatcher watcher;
    QVERIFY(!form_->OpenFile(bad));
    QCOMPARE(watcher.boxes.size(), size_t(1));
    const QString text = watcher.boxes[0].text;
    QVERIFY2(text.contains(quoted(bad)), qPrintable(text));
    QVERIFY2(text.contains(fault), qPrintable(text));
    QCOMPARE(watcher.boxes[0].icon, QMessageBox::Critical);
    QVERIFY(tablesOf(*form_) == before);
    QCOMPARE(form_->Document->FilePath(), open);
    QVERIFY(form_->isWindowModified());
    QCOMPARE(form_->Document->UndoStack()->count(), 0);
  }

  // The error box names the file and the reason; the old file and the
  // document stay as they were.
  void failedSaveChangesNothing() {
    const QString file = path(QStringLiteral("case.zapas"));
    QVERIFY(form_->Document->SaveTo(file));
    type(form_->demandlist, 1, 1, QStringLiteral("4"));
    const QString gone = path(QStringLiteral("gone/case.zapas"));
    BoxWatcher watcher;
    QVERIFY(!form_->Document->SaveTo(gone));
    QCOMPARE(watcher.boxes.size(), size_t(1));
    QVERIFY2(watcher.boxes[0].text.startsWith(
                 Said("Не удалось сохранить файл %1: ", "Could not save the file %1: ").arg(quoted(gone))),
             qPrintable(watcher.boxes[0].text));
    QCOMPARE(form_->Document->FilePath(), file);
    QVERIFY(form_->isWindowModified());
    QVERIFY(!QFile::exists(gone));
  }

  void openingIsUndoable() {
    TCaseTables file;
    file.DemandColumns = 4;
    file.Demand[0][0] = QStringLiteral("5");
    write(path(QStringLiteral("other.zapas")), FormatCase(file));
    const TCaseTables before = tablesOf(*form_);

    QVERIFY(form_->OpenFile(path(QStringLiteral("other.zapas"))));
    QVERIFY(tablesOf(*form_) == file);
    QCOMPARE(form_->Document->UndoStack()->undoText(),
             Said("Открыть «%1»", "Open “%1”").arg(QStringLiteral("other.zapas")));
    form_->Document->UndoAction->trigger();
    QVERIFY(tablesOf(*form_) == before);
    QCOMPARE(form_->windowTitle(), caption());
    form_->Document->RedoAction->trigger();
    QVERIFY(tablesOf(*form_) == file);
    QCOMPARE(form_->windowTitle(), caption(QStringLiteral("other.zapas")));
  }

  void closing_data() {
    QTest::addColumn<bool>("fileOpen");
    QTest::addColumn<bool>("edited");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("saved");
    QTest::newRow("no file open: never asks") << false << true << QMessageBox::Cancel << 0 << true << false;
    QTest::newRow("file unchanged: does not ask") << true << false << QMessageBox::Cancel << 0 << true << false;
    QTest::newRow("changes, cancel") << true << true << QMessageBox::Cancel << 1 << false << false;
    QTest::newRow("changes, discard") << true << true << QMessageBox::Discard << 1 << true << false;
    QTest::newRow("changes, save") << true << true << QMessageBox::Save << 1 << true << true;
  }

  void closing() {
    QFETCH(bool, fileOpen);
    QFETCH(bool, edited);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(int, questions);
    QFETCH(bool, closes);
    QFETCH(bool, saved);
    const QString file = path(QStringLiteral("case.zapas"));
    if (fileOpen)
      QVERIFY(form_->Document->SaveTo(file));
    const QByteArray old = contents(file);
    if (edited)
      type(form_->demandlist, 3, 1, QStringLiteral("8"));

    Answerer answerer(answer);
    QCOMPARE(form_->close(), closes);
    QCOMPARE(answerer.texts.size(), questions);
    if (questions)
      QCOMPARE(answerer.texts[0], saveChangesTo(QStringLiteral("case.zapas")));
    QCOMPARE(form_->isVisible(), !closes);
    if (fileOpen)
      QCOMPARE(contents(file) != old, saved);
  }

  void openingAnotherFileAsksAboutChanges() {
    write(path(QStringLiteral("other.zapas")), FormatCase(TCaseTables()));
    QVERIFY(form_->Document->SaveTo(path(QStringLiteral("mine.zapas"))));
    type(form_->demandlist, 3, 1, QStringLiteral("8"));
    const TCaseTables mine = tablesOf(*form_);
    {
      Answerer cancel(QMessageBox::Cancel);
      QVERIFY(!form_->OpenFile(path(QStringLiteral("other.zapas"))));
      QCOMPARE(cancel.texts, QStringList{saveChangesTo(QStringLiteral("mine.zapas"))});
    }
    QVERIFY(tablesOf(*form_) == mine);
    QCOMPARE(form_->Document->FilePath(), path(QStringLiteral("mine.zapas")));
    Answerer discard(QMessageBox::Discard);
    QVERIFY(form_->OpenFile(path(QStringLiteral("other.zapas"))));
    QVERIFY(tablesOf(*form_) == TCaseTables());
  }

  // A killed program loses at most the last few seconds of typing.
  void keptTablesAreWrittenSoonAfterAChange() {
    type(form_->demandlist, 1, 0, QStringLiteral("7"));
    QVERIFY(!QFile::exists(kept())); // not at every keystroke
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(kept()), TCaseDocument::KeepDelayMs + 2000);
    QVERIFY(*LoadCaseFile(kept()).Tables == tablesOf(*form_));

    form_->Document->SetKeepDelay(20);
    type(form_->pricelist, 3, 2, QStringLiteral("5"));
    QTRY_VERIFY(LoadCaseFile(kept()).Tables->Prices[1][2].endsWith(QLatin1Char('5')));
  }

  // Regression: changes without a pause (a long search's results) put off
  // keeping the tables for as long as they went on.
  void keptTablesAreWrittenDuringChangesWithoutAPause() {
    form_->Document->SetKeepDelay(200);
    QElapsedTimer clock;
    clock.start();
    int n = 0;
    while (!QFile::exists(kept()) && clock.elapsed() < 3000) {
      form_->resultlist->Cells[1][1] = std::to_string(++n);
      QTest::qWait(10);
    }
    QVERIFY(QFile::exists(kept()));
    QVERIFY(clock.elapsed() < 1000);
  }

  // Regression: every write of a cell set the window's caption again, which
  // during a long search flooded the window system so much that it could
  // no longer close the window.
  void cellWritesLeaveTheCaptionAlone() {
    struct Counter : QObject {
      int changes = 0;
      bool eventFilter(QObject *, QEvent *e) override {
        changes += e->type() == QEvent::ModifiedChange || e->type() == QEvent::WindowTitleChange;
        return false;
      }
    } counter;
    form_->installEventFilter(&counter);
    for (int i = 0; i < 50; ++i)
      form_->resultlist->Cells[2][2] = std::to_string(i);
    QCOMPARE(counter.changes, 0);
    QVERIFY(form_->Document->SaveTo(path(QStringLiteral("case.zapas"))));
    counter.changes = 0;
    for (int i = 0; i < 50; ++i)
      form_->resultlist->Cells[2][2] = std::to_string(i);
    QVERIFY(form_->isWindowModified());
    QVERIFY(counter.changes <= 2);
    form_->removeEventFilter(&counter);
  }

  void keptTablesAreWrittenOnClose() {
    type(form_->resultlist, 1, 1, QStringLiteral("x"));
    QVERIFY(form_->close());
    QVERIFY(*LoadCaseFile(kept()).Tables == tablesOf(*form_));
  }

  // Regression: a session that changed nothing wrote its built-in example
  // over the tables the session before had kept.
  void untouchedSessionLeavesTheKeptTablesAlone() {
    type(form_->demandlist, 1, 0, QStringLiteral("42"));
    QVERIFY(form_->close());
    const QByteArray keptBefore = contents(kept());
    auto next = makeForm();
    next->show();
    QVERIFY(next->close());
    QCOMPARE(contents(kept()), keptBefore);
  }

  // Regression: the kept tables are read as the window starts; a named
  // pipe in their place would have kept it from ever showing. Asked for,
  // they say what is wrong.
  void keptTablesThatAreNoFileSayWhy() {
    form_.reset();
    QFile::remove(kept());
    QVERIFY(QDir().mkpath(QFileInfo(kept()).absolutePath()));
    QVERIFY(make(Standing::Fifo, kept()));
    form_ = makeForm();
    QVERIFY(form_->Document->RestoreAction->isEnabled());
    BoxWatcher watcher;
    const TCaseTables before = tablesOf(*form_);
    QVERIFY(!form_->Document->RestoreKept());
    QCOMPARE(watcher.boxes.size(), size_t(1));
    QVERIFY2(watcher.boxes[0].text.contains(
                 Said("это именованный канал (FIFO), а не файл", "this is a named pipe (FIFO), not a file")),
             qPrintable(watcher.boxes[0].text));
    QVERIFY(tablesOf(*form_) == before);
    QFile::remove(kept());
  }

  // The file dialogs open in the folder the last one was left in, and
  // remember the folder chosen, in this session and the next.
  void fileDialogsOpenInTheLastFolder_data() {
    QTest::addColumn<bool>("saving");
    QTest::newRow("Открыть…") << false;
    QTest::newRow("Сохранить как…") << true;
  }

  void fileDialogsOpenInTheLastFolder() {
    QFETCH(bool, saving);
    const QString first = path(QStringLiteral("first")), second = path(QStringLiteral("second"));
    QVERIFY(QDir().mkpath(first) && QDir().mkpath(second));
    write(second + QStringLiteral("/case.zapas"), FormatCase(TCaseTables()));
    RememberFolder(first + QStringLiteral("/any.zapas"));

    // Answers the dialog when it shows: what folder it opened in, then the
    // file in the other folder (ChooseFile: the answer once came after the
    // dialog's activation, gave it no name and hung the group).
    QString shownIn;
    QStringList chosen;
    QTimer answer;
    answer.setInterval(5);
    connect(&answer, &QTimer::timeout, this, [&] {
      auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
      if (!dialog || !dialog->isVisible())
        return;
      answer.stop();
      shownIn = dialog->directory().absolutePath();
      chosen = ChooseFile(*dialog, second + QStringLiteral("/case.zapas"));
    });
    answer.start();
    Answerer overwrite(QMessageBox::Yes); // "replace the file?" when saving
    if (saving)
      QVERIFY(form_->Document->SaveAs());
    else
      form_->Document->OpenAction->trigger();
    QCOMPARE(shownIn, first);
    QCOMPARE(chosen, QStringList{second + QStringLiteral("/case.zapas")});
    QCOMPARE(form_->Document->FilePath(), second + QStringLiteral("/case.zapas"));
    QCOMPARE(LastFolder(), second);
  }

  void restoreBringsTheKeptTablesBack() {
    QVERIFY(!form_->Document->RestoreAction->isEnabled()); // nothing kept yet
    type(form_->demandlist, 1, 0, QStringLiteral("42"));
    form_->SpeedButton2Click(nullptr);
    const TCaseTables last = tablesOf(*form_);
    QVERIFY(form_->close());

    auto next = makeForm();
    const TCaseTables example = tablesOf(*next);
    QCOMPARE(example.Demand[0][0], QStringLiteral("0")); // the window still opens with the example
    QVERIFY(next->Document->RestoreAction->isEnabled());
    next->Document->RestoreAction->trigger();
    QVERIFY(tablesOf(*next) == last);
    QCOMPARE(next->Document->UndoStack()->undoText(),
             Said("Вернуть таблицы прошлого сеанса", "Restore the last session's tables"));
    next->Document->UndoAction->trigger();
    QVERIFY(tablesOf(*next) == example);
    next->Document->RedoAction->trigger();
    QVERIFY(tablesOf(*next) == last);
  }

  void fileCommandsAreDisabledWhileASearchRuns() {
    write(path(QStringLiteral("other.zapas")), FormatCase(TCaseTables()));
    QVERIFY(form_->Document->SaveTo(path(QStringLiteral("mine.zapas"))));
    form_->demandlist->Cells[6][0] = "2147483647"; // a search that takes long
    form_->Button2->Click();
    QVERIFY(form_->searchRunning());
    for (QAction *a : {form_->Document->OpenAction, form_->Document->SaveAction, form_->Document->SaveAsAction,
                       form_->Document->RestoreAction, form_->Document->RecentMenu->menuAction()})
      QVERIFY2(!a->isEnabled(), qPrintable(a->text()));
    const TCaseTables before = tablesOf(*form_);
    QVERIFY(!form_->OpenFile(path(QStringLiteral("other.zapas"))));
    QVERIFY(tablesOf(*form_) == before);
    form_->Search->Cancel();
    QTRY_VERIFY(!form_->searchRunning());
    QVERIFY(form_->Document->OpenAction->isEnabled());
    QVERIFY(form_->Document->RecentMenu->menuAction()->isEnabled());
  }

  void droppedFileOpens() {
    TCaseTables file;
    file.Prices[0][0] = QStringLiteral("dropped");
    write(path(QStringLiteral("drop.zapas")), FormatCase(file));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path(QStringLiteral("drop.zapas")))});
    data.setText(path(QStringLiteral("drop.zapas")));
    // Onto a cell's editor, which would otherwise take the text.
    QWidget *target = form_->pricelist->InplaceEditor();
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &drop);
    QVERIFY(tablesOf(*form_) == file);
    QCOMPARE(form_->Document->FilePath(), path(QStringLiteral("drop.zapas")));
  }

  void recentFilesKeepTheLastEight() {
    for (int i = 0; i < 10; ++i)
      QVERIFY(form_->Document->SaveTo(path(QStringLiteral("case%1.zapas").arg(i))));
    QVERIFY(form_->Document->SaveTo(path(QStringLiteral("case5.zapas")))); // moves to the top
    const QStringList recent = form_->Document->RecentFiles();
    QCOMPARE(recent.size(), TCaseDocument::MaxRecentFiles);
    QCOMPARE(recent.front(), path(QStringLiteral("case5.zapas")));
    QCOMPARE(recent[1], path(QStringLiteral("case9.zapas")));
    QVERIFY(!recent.contains(path(QStringLiteral("case1.zapas"))));
    const QList<QAction *> items = form_->Document->RecentMenu->actions();
    QCOMPARE(items.size(), TCaseDocument::MaxRecentFiles);
    QCOMPARE(items[1]->text(), QStringLiteral("&2 case9.zapas"));

    // Kept across sessions; choosing one opens it.
    form_->pricelist->Cells[1][1] = "changed";
    auto next = makeForm();
    QCOMPARE(next->Document->RecentFiles(), recent);
    next->Document->RecentMenu->actions()[1]->trigger();
    QCOMPARE(next->Document->FilePath(), path(QStringLiteral("case9.zapas")));
  }

  // The file menu holds the file commands first, above the report and
  // "Выход".
  void fileMenuOrder() {
    QStringList texts;
    for (QAction *a : form_->fileMenu->actions())
      if (!a->isSeparator())
        texts << a->text().remove(QLatin1Char('&'));
    QCOMPARE(texts, (QStringList{Said("Открыть…", "Open…"), Said("Сохранить", "Save"),
                                 Said("Сохранить как…", "Save As…"), Said("Недавние файлы", "Recent Files"),
                                 Said("Вернуть таблицы прошлого сеанса", "Restore the Last Session's Tables"),
                                 Said("Сохранить отчёт…", "Save Report…"), Said("Выход", "Exit")}));
    QCOMPARE(form_->Document->OpenAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    QCOMPARE(form_->Document->SaveAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    QCOMPARE(form_->Document->SaveAsAction->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  }
};

ZAPAS_GUI_TEST_MAIN(CaseTest)
#include "CaseTest.moc"
