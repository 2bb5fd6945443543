// Renaming a title: from a double click on its caption or from the menu,
// checked in the dialog, undoable, saved and kept with the tables; the name
// then shows wherever a title is named (the tables' captions, the names of
// cells, the data checks, the details window with its charts, the report).

#include "tests/support/GuiTestSupport.h"
#include "tests/support/OwnSettings.h"
#include "tests/support/PdfText.h"

#include "document/CaseFile.h"
#include "document/CellText.h"
#include "widgets/Grids.h"
#include "ui/main/CaseDocument.h"
#include "ui/details/DetailsWindow.h"
#include "ui/details/ReportLayout.h"
#include "ui/main/SearchJob.h"
#include "ui/main/TitleDialog.h"
#include "ui/main/Titles.h"
#include "ui/main/Unit1.h"

#include <QAbstractSeries>
#include <QAction>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStyle>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QScreen>
#include <QTest>
#include <QUndoStack>
#include <QValueAxis>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

namespace {

// How the rename dialog is reached.
enum class Way { CaptionDoubleClick, MenuCommand };

// While it lives, answers every rename dialog with Answer and records what
// each one offered; a dialog the answer leaves open is cancelled.
class DialogAnswerer : public QObject {
public:
  using Answer = std::function<void(TTitleDialog &)>;
  // Polls instead of waiting for a signal: the command under test returns only once its dialog is
  // closed, so the answer has to come from a timer running inside the dialog's own event loop. For
  // the same reason an answerer must exist before the click or the trigger that opens the dialog.
  explicit DialogAnswerer(Answer answer) : answer_(std::move(answer)) {
    timer_.setInterval(5);
    connect(&timer_, &QTimer::timeout, this, [this] {
      // The timer goes on ticking while a dialog is open, so one already answered is skipped.
      // Other modal windows give a null cast here and are left alone.
      auto *dialog = qobject_cast<TTitleDialog *>(QApplication::activeModalWidget());
      if (!dialog || !dialog->isVisible() || dialog == last_)
        return;
      // Noted before the answer is given: if sending keys lets the timer fire again, the same
      // dialog is not answered a second time.
      last_ = dialog;
      // Recorded before the answer runs, since the answer changes both the chosen title and the
      // text in the field.
      offered.push_back({dialog->Title(), dialog->NameEdit->text(), dialog->NameEdit->selectedText()});
      answer_(*dialog);
      // The answer may have closed the dialog and destroyed it. The guarded pointer is tested
      // first, so the plain one is used only while the dialog still exists. Rejecting it here
      // keeps a refused name from blocking the test in the dialog's event loop.
      if (last_ && dialog->isVisible())
        dialog->reject();
    });
    timer_.start();
  }

  struct Offer {
    int title;
    QString name;
    QString selected;
  };
  std::vector<Offer> offered;

private:
  Answer answer_;
  QTimer timer_;
  // A QPointer turns null when the dialog is destroyed, so a later dialog that happens to get the
  // same address still counts as a new one.
  QPointer<TTitleDialog> last_;
};

// Chooses Title (unless -1), types Name over the name offered and presses
// Enter, as a user would.
DialogAnswerer::Answer typeName(const QString &name, int title = -1) {
  // Captures by value, because the answer runs later, from the timer, when the arguments of
  // typeName are gone. The title is chosen before the first letter is sent, so the letters go to
  // the name of the title finally chosen. An empty name sends no letters, only Enter.
  return [name, title](TTitleDialog &dialog) {
    if (title >= 0)
      dialog.TitleBox->setCurrentIndex(title);
    // Letters of any script, each as its key types it.
    for (const QChar letter : name)
      QTest::sendKeyEvent(QTest::Click, dialog.NameEdit, static_cast<Qt::Key>(letter.toUpper().unicode()),
                          QString(letter), Qt::NoModifier);
    // Enter goes to the name field and not to a button, so the test also covers accepting from the
    // keyboard.
    QTest::keyClick(dialog.NameEdit, Qt::Key_Return);
  };
}

// Double-clicks the middle of a caption of Grid: (col, 0) in its caption
// row, (0, row) in its caption column.
void doubleClickCaption(TStringGrid *grid, int col, int row) {
  // Row 0 means the horizontal header, but only in a grid that has a caption row; everything else
  // is looked for in the vertical header.
  QHeaderView *header = row == 0 && grid->FixedRows() > 0 ? grid->horizontalHeader() : grid->verticalHeader();
  // Header sections count only the cells that are not fixed, so the fixed ones are subtracted:
  // with one fixed column, grid column 6 is section 5.
  const int section = header == grid->horizontalHeader() ? col - grid->FixedCols() : row - grid->FixedRows();
  // The viewport position takes scrolling into account. A section that starts at 100 and is 60
  // wide is clicked at 130, far from the borders, where a double click fits the column instead.
  const int along = header->sectionViewportPosition(section) + header->sectionSize(section) / 2;
  const int across =
      (header->orientation() == Qt::Horizontal ? header->viewport()->height() : header->viewport()->width()) / 2;
  // The event goes to the viewport, the child widget in which an item view receives its mouse
  // events. The point is (along, across) for a horizontal header and is swapped for a vertical
  // one.
  QTest::mouseDClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                     header->orientation() == Qt::Horizontal ? QPoint(along, across) : QPoint(across, along));
}

QString caption(const TStringGrid *grid, int col, int row) { return QString::fromStdString(grid->GetCell(col, row)); }

// Every caption that names title T, with the price table's "-> " taken off.
QStringList captionsOf(const TForm1 &form, int t) {
  // The price table has three other columns between its caption column and the shares, hence t +
  // 4. For title 1 the four captions are at (0, 2) and (5, 0) in the prices, (0, 2) in the demand
  // and (2, 0) in the results.
  QString share = caption(form.pricelist, t + 4, 0);
  // Taken off only if present, so a share caption that lost its arrow passes here; the arrow
  // itself is checked in theNameShowsEverywhere.
  if (share.startsWith(QStringLiteral("-> ")))
    share.remove(0, 3);
  return {caption(form.pricelist, 0, t + 1), share, caption(form.demandlist, 0, t + 1),
          caption(form.resultlist, t + 1, 0)};
}

// One entry for each caption that captionsOf returns. A caption added there needs another entry
// here, or every comparison of the two lists fails.
QStringList all(const QString &name) { return {name, name, name, name}; }

// Whether a caption shows whole in its header, as the header itself judges
// it (it shows a cut one whole as a tooltip).
bool captionShowsWhole(const TStringGrid *grid, int col, int row) {
  const bool inRow = row == 0 && grid->FixedRows() > 0;
  const QHeaderView *header = inRow ? grid->horizontalHeader() : grid->verticalHeader();
  // A column caption has the width of its own section, while all row captions share the width of
  // the vertical header.
  const int room = inRow ? header->sectionSize(col - grid->FixedCols()) : header->width();
  const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
  // The style's margin is needed on both sides of the text: with a margin of 4, a text 90 wide
  // needs 98.
  return header->fontMetrics().horizontalAdvance(caption(grid, col, row)) + 2 * margin <= room;
}

TCaseTables tablesOf(TForm1 &form) { return TablesOf({form.pricelist, form.demandlist, form.resultlist, form.Titles}); }

// Every text the details window shows: its tables' captions and cells, its
// notes, and its charts' titles, series and axes.
QStringList textsOf(const DetailsWindow &details) {
  QStringList texts;
  // findChildren also searches nested widgets, so a table added to any part of the window is
  // covered without a change here.
  for (const QTableWidget *table : details.findChildren<QTableWidget *>()) {
    for (int c = 0; c < table->columnCount(); ++c)
      if (table->horizontalHeaderItem(c))
        texts << table->horizontalHeaderItem(c)->text();
    for (int r = 0; r < table->rowCount(); ++r) {
      if (table->verticalHeaderItem(r))
        texts << table->verticalHeaderItem(r)->text();
      // QTableWidget returns null for a cell that was never given an item, so each one is tested.
      // Tooltips are collected as well, because an old name could linger there unseen.
      for (int c = 0; c < table->columnCount(); ++c)
        if (table->item(r, c))
          texts << table->item(r, c)->text() << table->item(r, c)->toolTip();
    }
  }
  for (const QLabel *label : details.findChildren<QLabel *>())
    texts << label->text();
  // Chart texts are graphics items in a scene, not child labels, so the search for QLabel above
  // does not reach them and they are read from the chart itself.
  for (auto kind : {DetailsWindow::ChartKind::Profit, DetailsWindow::ChartKind::Demand}) {
    QChart *chart = details.chartView(kind)->chart();
    texts << chart->title();
    for (QAbstractSeries *series : chart->series())
      texts << series->name();
    for (QAbstractAxis *axis : chart->axes())
      texts << axis->titleText();
  }
  return texts;
}

// Every caption of the main window's tables, and what assistive technology
// reads of them.
QStringList captionTexts(const TForm1 &form) {
  QStringList texts;
  for (const TStringGrid *grid : {form.pricelist, form.demandlist, form.resultlist}) {
    // These two loops count grid cells with the fixed ones included, so the corner caption is
    // collected twice. That does no harm, as the lists are only searched for names.
    for (int c = 0; c < grid->ColCount(); ++c)
      texts << caption(grid, c, 0);
    for (int r = 0; r < grid->RowCount(); ++r)
      texts << caption(grid, 0, r);
    // The model counts sections from the first cell that is not fixed. Its accessible text is a
    // separate answer from the caption's, so it could keep an old name while the caption shows the
    // new one.
    for (int s = 0; s < grid->model()->columnCount(); ++s)
      texts << grid->model()->headerData(s, Qt::Horizontal, Qt::AccessibleTextRole).toString();
    for (int s = 0; s < grid->model()->rowCount(); ++s)
      texts << grid->model()->headerData(s, Qt::Vertical, Qt::AccessibleTextRole).toString();
  }
  return texts;
}

// The texts among Texts that hold one of Names.
QStringList naming(const QStringList &texts, const TTitleNames &names) {
  // A text that holds two of the names is listed twice, which is enough for callers that ask
  // whether the list is empty. The names must not be empty themselves: every text contains the
  // empty string.
  QStringList found;
  for (const QString &text : texts)
    for (const QString &name : names)
      if (text.contains(name))
        found << text;
  return found;
}

// The built-in example's names in the group's language.
const TTitleNames &ExampleNames() {
  // A local static is built at the first call and not at program start, because Said has to pick a
  // language first. Later calls return the same list.
  static const TTitleNames Names{Said("Известия", "Izvestia"), Said("Правда", "Pravda"),
                                 Said("SPID-инфо", "SPID-info")};
  return Names;
}

// These names differ from one another and contain no built-in name of either language, nor are
// they contained in one. That is what lets naming tell a renamed text from one left behind.
const TTitleNames OwnNames{QStringLiteral("Труд"), QStringLiteral("Мир новостей"), QStringLiteral("Вечерка")};

} // namespace

// Lets Way be stored in a QVariant, as the columns of a test's data table require.
Q_DECLARE_METATYPE(Way)

class TitleTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TForm1> form_;
  std::unique_ptr<QTemporaryDir> dir_;

  // Runs DoCreate but does not show the window. Tests use it for a second and a third window
  // beside form_, to see what a new one starts with.
  static std::unique_ptr<TForm1> makeForm() {
    auto form = std::make_unique<TForm1>();
    form->DoCreate();
    return form;
  }
  QString path(const QString &name) const { return dir_->filePath(name); }

  // Makes one undo step for each title, so going back takes TitleCount undos. The names are set
  // one after another, so each must also differ from those the other titles hold at that moment. A
  // failed QCOMPARE leaves only this helper, not the test that called it.
  void renameAll(TForm1 &form, const TTitleNames &names) {
    for (int t = 0; t < TitleCount; ++t)
      QCOMPARE(form.Document->RenameTitle(t, names[size_t(t)]), QString());
  }

  // Clicks "=" and waits for the search to end and, with the details window
  // open, for its analysis too.
  void calculate(DetailsWindow *details) {
    // Optional because a spy needs a live object, and there is none to watch when the details
    // window is not open. Both spies are made before the click, so that a signal sent early is
    // still counted.
    std::optional<QSignalSpy> analysed;
    if (details)
      analysed.emplace(details, &DetailsWindow::analysisFinished);
    QSignalSpy finished(form_.get(), &TForm1::calculationFinished);
    form_->Button2->Click();
    QVERIFY(finished.wait(20000));
    // Looks at what the spy has collected so far instead of calling wait(), which would only
    // accept a further signal and would time out if the analysis had ended during the wait for the
    // search.
    if (details)
      QTRY_VERIFY_WITH_TIMEOUT(!analysed->isEmpty(), 20000);
  }

private slots:
  void initTestCase() {
    UseOwnSettings();
    // init deletes the file of kept tables before each test. In test mode QStandardPaths points to
    // locations of its own, so the user's files are out of reach; if this check fails, QTest runs
    // none of the tests.
    QVERIFY(QStandardPaths::isTestModeEnabled());
  }

  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    // Has to come before the window is made, so that it does not meet tables kept by an earlier
    // test, such as namesAreSavedOpenedAndKept.
    QFile::remove(TCaseDocument::KeptTablesPath());
    form_ = makeForm();
    form_->show();
    // Clicks on headers and checks of widths need real geometry, which a window has only once it
    // is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
  }

  // Runs after a failed test too, when a search may still be under way or, if init itself failed,
  // there may be no form at all. The form goes before the directory that holds the files it has
  // open.
  void cleanup() {
    if (form_)
      form_->Search->Abandon();
    form_.reset();
    dir_.reset();
  }

  void renamesFromACaptionOrTheMenu_data() {
    QTest::addColumn<Way>("way");
    QTest::addColumn<Table>("table");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("offered"); // the title the dialog offers first
    QTest::addColumn<int>("chosen");  // the one chosen there, or -1
    using enum Way;
    // In the row captions title t stands in row t + 1, so row 2 offers title 1. In the next row of
    // data column 6 is the share of title 6 - 4 = 2, and in the result table column 1 is title 0.
    QTest::newRow("price table's row caption") << CaptionDoubleClick << Table::Prices << 0 << 2 << 1 << -1;
    QTest::newRow("price table's \"->\" caption") << CaptionDoubleClick << Table::Prices << 6 << 0 << 2 << -1;
    QTest::newRow("demand table's row caption") << CaptionDoubleClick << Table::Demand << 0 << 3 << 2 << -1;
    QTest::newRow("result table's column caption") << CaptionDoubleClick << Table::Results << 1 << 0 << 0 << -1;
    QTest::newRow("menu in a price") << MenuCommand << Table::Prices << 2 << 3 << 2 << -1;
    QTest::newRow("menu in a share") << MenuCommand << Table::Prices << 4 << 2 << 1 << -1;
    QTest::newRow("menu in a frequency") << MenuCommand << Table::Demand << 4 << 1 << 0 << -1;
    QTest::newRow("menu in a result") << MenuCommand << Table::Results << 2 << 2 << 1 << -1;
    // A demand level belongs to no single title, so the dialog starts at title 0 and the test
    // picks title 2 there. The total below works the same way, with title 1 picked.
    QTest::newRow("menu in a level asks which") << MenuCommand << Table::Demand << 3 << 0 << 0 << 2;
    QTest::newRow("menu in a total asks which") << MenuCommand << Table::Results << 4 << 2 << 0 << 1;
  }
  void renamesFromACaptionOrTheMenu() {
    QFETCH(Way, way);
    QFETCH(Table, table);
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(int, offered);
    QFETCH(int, chosen);
    // A copy, not a reference: it must still hold the old names after the rename.
    const TTitleNames before = form_->Titles->Names();
    const int renamed = chosen >= 0 ? chosen : offered;
    DialogAnswerer answerer(typeName(QStringLiteral("Труд"), chosen));
    TStringGrid *grid = TableOf(*form_, table);
    if (way == Way::CaptionDoubleClick) {
      doubleClickCaption(grid, col, row);
    } else {
      form_->goToCell(grid, col, row);
      form_->renameAction->trigger();
    }
    // Exactly one dialog must have opened. The check also guards the reads of offered[0] that
    // follow.
    QCOMPARE(answerer.offered.size(), size_t(1));
    QCOMPARE(answerer.offered[0].title, offered);
    // The name offered is the title's own, selected to be typed over.
    QCOMPARE(answerer.offered[0].name, before[size_t(offered)]);
    QCOMPARE(answerer.offered[0].selected, before[size_t(offered)]);
    // Goes through all titles and not just the renamed one, so a rename that reaches the wrong
    // title, or only some of the four captions, is noticed.
    for (int t = 0; t < TitleCount; ++t) {
      const QString name = t == renamed ? QStringLiteral("Труд") : before[size_t(t)];
      QCOMPARE(form_->Titles->Name(t), name);
      QCOMPARE(captionsOf(*form_, t), all(name));
    }
    QCOMPARE(form_->statusText(), Said("Газета «%1» теперь называется «Труд»", "The title “%1” is now called “Труд”")
                                      .arg(before[size_t(renamed)]));
  }

  // The other captions name no title; a double click on a column's border
  // fits the column, as ever.
  void otherCaptionsRenameNothing_data() {
    QTest::addColumn<Table>("table");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text"); // the caption's text: the row's name in Russian
    QTest::newRow("Закупка") << Table::Prices << 1 << 0 << Said("Закупка", "Purchase");
    QTest::newRow("Спрос") << Table::Demand << 0 << 0 << Said("Спрос", "Demand");
    QTest::newRow("Запас") << Table::Results << 0 << 1 << Said("Запас", "Stock");
    QTest::newRow("Итого") << Table::Results << 4 << 0 << Said("Итого", "Total");
  }
  void otherCaptionsRenameNothing() {
    QFETCH(Table, table);
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, text);
    // Makes sure the coordinates still point to the caption that is meant; if a table's layout
    // changes, the test fails here instead of quietly trying another caption.
    QCOMPARE(caption(TableOf(*form_, table), col, row), text);
    DialogAnswerer answerer(typeName(QStringLiteral("Труд")));
    doubleClickCaption(TableOf(*form_, table), col, row);
    QVERIFY(answerer.offered.empty());
    QVERIFY(form_->Titles->Names() == BuiltInTitleNames());
    QCOMPARE(form_->Document->UndoStack()->count(), 0);
  }

  void doubleClickOnACaptionsBorderFitsItsColumn() {
    // The text has to be wider than the column, otherwise the check at the end would hold without
    // any fitting.
    form_->pricelist->Cells[5][1] = "a much longer text than fits";
    QHeaderView *header = form_->pricelist->horizontalHeader();
    const int section = 5 - form_->pricelist->FixedCols();
    // The last pixel inside the section lies in the zone where QHeaderView resizes: a section that
    // starts at 100 and is 60 wide is clicked at 159.
    const QPoint border(header->sectionViewportPosition(section) + header->sectionSize(section) - 1,
                        header->viewport()->height() / 2);
    DialogAnswerer answerer(typeName(QStringLiteral("Труд")));
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, border);
    QVERIFY(answerer.offered.empty());
    QVERIFY(form_->pricelist->CellTextFits(5, 1));
  }

  void badNamesAreRefusedWithTheDialogsMessage_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    const QString empty = Said("Имя не может быть пустым.", "The name cannot be empty.");
    QTest::newRow("empty") << QString() << empty;
    QTest::newRow("blanks only") << QStringLiteral("   ") << empty;
    const QString control = Said("В имени недопустимый знак: имя пишется в одну строку, без табуляций и других "
                                 "управляющих знаков.",
                                 "A character not allowed in the name: a name is one line, without tabs or other "
                                 "control characters.");
    QTest::newRow("a tab") << QStringLiteral("Тр\tуд") << control;
    QTest::newRow("a control character") << QStringLiteral("Труд\u0001") << control;
    QTest::newRow("a line separator") << QStringLiteral("Труд\u2028Мир") << control;
    QTest::newRow("too long") << QString(MaxCellLength + 1, QChar(0x044F))
                              << Said("Имя длиннее 256 знаков.", "The name is longer than 256 characters.");
    QTest::newRow("another title's name")
        << Said("Известия", "Izvestia")
        << Said("Другая газета уже называется «Известия»: имена газет должны различаться.",
                "Another title is already called “Izvestia”: title names must differ.");
    QTest::newRow("another title's name in capitals, with blanks")
        << Said(" SPID-ИНФО ", " SPID-INFO ")
        << Said("Другая газета уже называется «SPID-инфо»: имена газет должны различаться.",
                "Another title is already called “SPID-info”: title names must differ.");
  }
  void badNamesAreRefusedWithTheDialogsMessage() {
    QFETCH(QString, name);
    QFETCH(QString, message);
    form_->goToCell(form_->pricelist, 2, 2);
    const TCaseTables before = tablesOf(*form_);
    QString held, shown;
    bool okEnabled = true, stayedOpen = false;
    DialogAnswerer answerer([&](TTitleDialog &dialog) {
      dialog.NameEdit->setText(name);
      held = dialog.NameEdit->text();
      shown = dialog.Message->text();
      okEnabled = dialog.OkButton->isEnabled();
      QTest::keyClick(dialog.NameEdit, Qt::Key_Return);
      dialog.accept();
      stayedOpen = dialog.isVisible();
    });
    form_->renameAction->trigger();
    QCOMPARE(answerer.offered.size(), size_t(1));
    QCOMPARE(held, name);
    QCOMPARE(shown, message);
    QVERIFY(!okEnabled);
    QVERIFY(stayedOpen);
    // The command refuses it as the dialog does, and nothing changes.
    const QString fault = form_->Document->RenameTitle(1, name);
    QCOMPARE(fault.left(1).toUpper() + fault.mid(1) + QLatin1Char('.'), message);
    QVERIFY(tablesOf(*form_) == before);
    QCOMPARE(captionsOf(*form_, 1), all(ExampleNames()[1]));
    QCOMPARE(form_->Document->UndoStack()->count(), 0);
    QVERIFY(!form_->Document->IsModified());
  }

  void renameIsUndoneAndRedone() {
    const QString file = path(QStringLiteral("задача.zapas"));
    // Results must exist before the rename, or the checks below that they stay current would have
    // nothing to show.
    calculate(nullptr);
    QVERIFY(form_->Document->SaveTo(file));
    QVERIFY(!form_->isWindowModified());
    // The blanks around the name are dropped before it is stored, as the captions on the next line
    // show. An empty answer means that the rename was accepted.
    QCOMPARE(form_->Document->RenameTitle(1, QStringLiteral(" Труд ")), QString());
    QCOMPARE(captionsOf(*form_, 1), all(QStringLiteral("Труд")));
    QVERIFY(form_->isWindowModified());
    // A name changes no figure: the results are still those of the tables.
    QVERIFY(!form_->tablesChangedSinceCalculation());
    QCOMPARE(form_->GroupBox3->title(), Said("Итоги", "Results"));

    form_->Document->UndoAction->trigger();
    QCOMPARE(captionsOf(*form_, 1), all(ExampleNames()[1]));
    QCOMPARE(form_->statusText(), Said("Отменено действие «Переименовать газету «Правда» в «Труд»»",
                                       "Undone: “Rename the title “Pravda” to “Труд””"));
    form_->Document->RedoAction->trigger();
    QCOMPARE(captionsOf(*form_, 1), all(QStringLiteral("Труд")));
    QCOMPARE(form_->statusText(),
             Said("Газета «Правда» теперь называется «Труд»", "The title “Pravda” is now called “Труд”"));

    // Its own name again, in other letters or not, renames nothing new.
    QCOMPARE(form_->Document->RenameTitle(1, QStringLiteral("Труд")), QString());
    // Still the single step that was undone and redone above: giving a title the name it already
    // has adds nothing to the undo stack.
    QCOMPARE(form_->Document->UndoStack()->count(), 1);
    form_->Document->SaveAction->trigger();
    QVERIFY(!form_->isWindowModified());
    QVERIFY(LoadCaseFile(file).Tables->Titles ==
            (TTitleNames{ExampleNames()[0], QStringLiteral("Труд"), ExampleNames()[2]}));
  }

  // A name is no part of a calculation: undoing a file opened since brings
  // the calculation back, renamed or not.
  void anUndoneOpenBringsTheCalculationBackWhateverTheNames() {
    const QString file = path(QStringLiteral("без итогов.zapas"));
    // Written before the calculation, so the file holds tables without results and the built-in
    // names. Opening it therefore replaces both the results and the new name.
    QCOMPARE(SaveCaseFile(file, tablesOf(*form_)), QString());
    calculate(nullptr);
    QCOMPARE(form_->Document->RenameTitle(1, QStringLiteral("Труд")), QString());
    QVERIFY(form_->OpenFile(file));
    QVERIFY(form_->Titles->Names() == BuiltInTitleNames());
    // Undoes only the opening. The rename is an earlier step and stays in force, so title 1 is
    // found under its new name.
    form_->Document->UndoAction->trigger();
    QCOMPARE(form_->Titles->Name(1), QStringLiteral("Труд"));
    // The calculation that returns must be the one the search made, not one built from a file's
    // figures.
    QVERIFY(form_->lastCalculation() && !form_->lastCalculation()->FromFile);
    QCOMPARE(form_->GroupBox3->title(), Said("Итоги", "Results"));
  }

  // Regression guard for every place that names a title: none keeps a copy
  // of the built-in names.
  void theNameShowsEverywhere() {
    const std::string sep(1, DecimalSeparator());
    // A sale price below the purchase price: a data check names the title.
    form_->pricelist->Cells[2][2] = "0" + sep + "6";
    // Opened before calculating, so that calculate also waits for the analysis and the window's
    // tables and charts are filled when their texts are read.
    DetailsWindow *details = form_->showDetails();
    calculate(details);
    const TTitleNames builtIn = BuiltInTitleNames();
    // The counterpart of the empty lists below: if no built-in name were found before the rename,
    // finding none afterwards would prove nothing.
    QVERIFY(!naming(textsOf(*details), builtIn).isEmpty());

    renameAll(*form_, OwnNames);
    QCOMPARE(naming(captionTexts(*form_), builtIn), QStringList());
    // No new calculation has run since the rename, so the window must have put the new names into
    // the results it already showed.
    QCOMPARE(naming(textsOf(*details), builtIn), QStringList());
    for (int t = 0; t < TitleCount; ++t)
      QCOMPARE(captionsOf(*form_, t), all(OwnNames[size_t(t)]));
    QCOMPARE(caption(form_->pricelist, 5, 0), QStringLiteral("-> Мир новостей"));
    QCOMPARE(form_->pricelist->model()->headerData(1, Qt::Vertical, Qt::AccessibleTextRole).toString(),
             QStringLiteral("Мир новостей"));

    // The names of cells.
    const QString salePrice = Said("«Цены на газету», строка «Мир новостей», столбец «Продажа»",
                                   "“Newspaper prices”, row “Мир новостей”, column “Sale”");
    QCOMPARE(form_->cellDescription(form_->pricelist, 2, 2), salePrice);
    QCOMPARE(form_->cellDescription(form_->pricelist, 6, 1),
             Said("«Цены на газету», строка «Труд», столбец «-> Вечерка»",
                  "“Newspaper prices”, row “Труд”, column “-> Вечерка”"));
    QCOMPARE(form_->cellDescription(form_->resultlist, 3, 2),
             Said("«Итоги», строка «Прибыль», столбец «Вечерка»", "“Results”, row “Profit”, column “Вечерка”"));
    form_->goToCell(form_->demandlist, 2, 3);
    QCOMPARE(form_->statusText(),
             Said("«Спрос на газету», строка «Вечерка», столбец 2", "“Newspaper demand”, row “Вечерка”, column 2"));

    // The data checks, in the status bar and in the details window.
    const QString check = Said("Цена продажи «Мир новостей» не выше цены закупки",
                               "The sale price of “Мир новостей” is not above its purchase price");
    QVERIFY2(form_->warningCount->toolTip().contains(check), qPrintable(form_->warningCount->toolTip()));
    QVERIFY(details->warningTable()->item(0, 0)->text().startsWith(check));
    QCOMPARE(details->warningTable()->item(0, 1)->text(), salePrice);

    // The details window's tables and charts.
    QCOMPARE(details->planTable()->horizontalHeaderItem(1)->text(), QStringLiteral("Мир новостей"));
    // Column 2 is the last title's stock and column 3 the first title's profit, so the two checks
    // cover the point where one group of columns ends and the next begins.
    QCOMPARE(details->topTable()->horizontalHeaderItem(2)->text(), Said("Запас:\nВечерка", "Stock:\nВечерка"));
    QCOMPARE(details->topTable()->horizontalHeaderItem(3)->text(), Said("Прибыль:\nТруд", "Profit:\nТруд"));
    QCOMPARE(details->noSwitchTable()->verticalHeaderItem(4)->text(),
             Said("Прибыль: Мир новостей", "Profit: Мир новостей"));
    for (auto kind : {DetailsWindow::ChartKind::Profit, DetailsWindow::ChartKind::Demand}) {
      const QList<QAbstractSeries *> series = details->chartView(kind)->chart()->series();
      QCOMPARE(series.size(), qsizetype(TitleCount));
      for (int t = 0; t < TitleCount; ++t)
        QCOMPARE(series[t]->name(), OwnNames[size_t(t)]);
    }

    // The report, as a reader's program reads it.
    const QString pdf = path(QStringLiteral("отчёт.pdf"));
    QString error;
    QVERIFY2(details->saveReport(pdf, &error), qPrintable(error));
    // An empty result means that the tool is not there, while a tool that ran and failed is caught
    // by the error check below. QSKIP leaves the whole test, so the undo checks further down run
    // only where the tool is installed.
    const std::optional<PdfText> text = readPdf(pdf, &error);
    if (!text)
      QSKIP("pdftotext is not installed (poppler-utils; scripts/install-deps.sh installs it)");
    QVERIFY2(error.isEmpty() && !text->words.empty(), qPrintable(error));
    std::map<QString, int> printed;
    for (const PdfWord &word : text->words)
      ++printed[word.text];
    // Nor the built-in names of either language.
    for (const auto &[word, count] : printed)
      for (const char *builtIn : {"Известия", "Правда", "Izvestia", "Pravda", "SPID"})
        QVERIFY2(!word.contains(QString::fromUtf8(builtIn)), qPrintable(word));
    // Each name as often as the report names the title: in the three tables
    // of the main window (twice in the price table), the breakdown, the best
    // plans and the comparison (twice each), and the two charts' legends.
    int named = 0;
    // Counted in the report's own texts first, to have a figure to hold the PDF against. By the
    // list above the least is 4 in the main tables, 1 in the breakdown, 2 + 2 in the plans and the
    // comparison, and 2 in the legends: 11. This name is used because it is one word, as the PDF
    // is read word by word.
    for (const QString &reportText : Report::Texts(details->report()))
      named += static_cast<int>(reportText.count(QStringLiteral("Вечерка")));
    QVERIFY2(named >= 11, qPrintable(QString::number(named)));
    QVERIFY2(printed[QStringLiteral("Вечерка")] >= named,
             qPrintable(QString::number(printed[QStringLiteral("Вечерка")])));

    // Undone, the built-in names come back everywhere.
    for (int t = 0; t < TitleCount; ++t)
      form_->Document->UndoAction->trigger();
    QCOMPARE(naming(captionTexts(*form_), OwnNames), QStringList());
    QCOMPARE(naming(textsOf(*details), OwnNames), QStringList());
    QCOMPARE(details->planTable()->horizontalHeaderItem(0)->text(), ExampleNames()[0]);

    // A cell "=" cannot read is named by its title's name.
    renameAll(*form_, OwnNames);
    // Row 1 is title 0 and column 5 the share that goes to title 1, so the message has to name two
    // titles at once.
    form_->pricelist->Cells[5][1] = "x";
    // Made before the command is triggered, so that it is there to meet the message box.
    BoxWatcher boxes;
    form_->calculateAction->trigger();
    QCOMPARE(boxes.boxes.size(), size_t(1));
    QVERIFY2(form_->statusText().startsWith(
                 Said("Цены, «Труд», «-> Мир новостей» — ", "Prices, “Труд”, “-> Мир новостей” — ")),
             qPrintable(form_->statusText()));
  }

  void namesAreSavedOpenedAndKept() {
    renameAll(*form_, OwnNames);
    const QString file = path(QStringLiteral("имена.zapas"));
    QVERIFY(form_->Document->SaveTo(file));
    QVERIFY(LoadCaseFile(file).Tables->Titles == OwnNames);

    auto other = makeForm();
    QVERIFY(other->Titles->Names() == BuiltInTitleNames());
    QVERIFY(other->OpenFile(file));
    QVERIFY(other->Titles->Names() == OwnNames);
    QCOMPARE(captionsOf(*other, 2), all(QStringLiteral("Вечерка")));
    QVERIFY(tablesOf(*other) == tablesOf(*form_));
    // Opening a file is one undo step that covers the names as well as the cells, so a single undo
    // brings all the built-in names back.
    other->Document->UndoAction->trigger();
    QVERIFY(other->Titles->Names() == BuiltInTitleNames());
    QCOMPARE(captionsOf(*other, 2), all(ExampleNames()[2]));
    other->Document->RedoAction->trigger();
    QVERIFY(other->Titles->Names() == OwnNames);

    // The kept tables keep the names; the window opens with the example's.
    QVERIFY(form_->Document->KeepTables());
    // A new window does not take up the kept tables by itself: it starts with the example's names
    // until RestoreKept is called, and that too can be undone.
    auto next = makeForm();
    QVERIFY(next->Titles->Names() == BuiltInTitleNames());
    QVERIFY(next->Document->RestoreKept());
    QVERIFY(next->Titles->Names() == OwnNames);
    QCOMPARE(captionsOf(*next, 0), all(QStringLiteral("Труд")));
    next->Document->UndoAction->trigger();
    QVERIFY(next->Titles->Names() == BuiltInTitleNames());
  }

  void fileWithBadNamesIsRefused_data() {
    QTest::addColumn<QByteArray>("titles");
    QTest::addColumn<QString>("fault");
    // The two names differ only in case. The fault gives the number of the first of them, counted
    // from 1, and quotes the second.
    QTest::newRow("alike") << QByteArray("[\"Труд\", \"труд\", \"Мир\"]")
                           << Said(
                                  "неверное имя газеты 1 в списке titles: другая газета уже называется «труд»",
                                  "title name 1 in the list “titles” is wrong: another title is already called “труд”");
    QTest::newRow("blank") << QByteArray("[\"Труд\", \" \", \"Мир\"]")
                           << Said("неверное имя газеты 2 в списке titles: имя не может быть пустым",
                                   "title name 2 in the list “titles” is wrong: the name cannot be empty");
    // The doubled backslash leaves the JSON escape \t in the file, which is read as a tab. A raw
    // tab inside a JSON string would make the file invalid for another reason.
    QTest::newRow("a tab") << QByteArray("[\"Труд\", \"Мир\", \"Ве\\tчерка\"]")
                           << Said("неверное имя газеты 3 в списке titles: в имени недопустимый знак",
                                   "title name 3 in the list “titles” is wrong: a character not allowed in the name");
    QTest::newRow("two names") << QByteArray("[\"Труд\", \"Мир\"]")
                               << Said("неверный список имён газет titles (нужно 3 текста)",
                                       "the list of title names “titles” is wrong (it needs 3 texts)");
  }
  void fileWithBadNamesIsRefused() {
    QFETCH(QByteArray, titles);
    QFETCH(QString, fault);
    QByteArray data = FormatCase(tablesOf(*form_));
    // The built-in names as the window in the group's language saves them.
    const QByteArray line = "\"titles\": [\"" + ExampleNames()[0].toUtf8() + "\",\"" + ExampleNames()[1].toUtf8() +
                            "\",\"" + ExampleNames()[2].toUtf8() + "\"]";
    // Without this check a change in how the file is written would make the replacement below do
    // nothing, and the file would then be a good one.
    QVERIFY(data.contains(line));
    data.replace(line, "\"titles\": " + titles);
    // Changes a cell text as well, so that cells taken over from the refused file would show in
    // the comparison of the tables at the end.
    data.replace("\"17\"", "\"99\"");
    const QString file = path(QStringLiteral("плохие имена.zapas"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly) && out.write(data) == data.size());
    out.close();
    // A name that is neither the file's nor built in, so the last checks notice both a name taken
    // from the file and a reset to the example's names.
    form_->Document->RenameTitle(0, QStringLiteral("Своё"));
    const TCaseTables before = tablesOf(*form_);

    BoxWatcher boxes;
    QVERIFY(!form_->OpenFile(file));
    QCOMPARE(boxes.boxes.size(), size_t(1));
    QVERIFY2(boxes.boxes[0].text.contains(file) && boxes.boxes[0].text.contains(fault),
             qPrintable(boxes.boxes[0].text));
    QVERIFY(tablesOf(*form_) == before);
    QCOMPARE(captionsOf(*form_, 0), all(QStringLiteral("Своё")));
  }

  // Regression: the window stayed at its first width, so that after a
  // rename to a long name the price table scrolled and its last share
  // column was out of view. It widens to show the price and result tables
  // whole, as far as the screen allows, and stays on the screen.
  void aLongNameWidensTheWindowAsFarAsTheScreenAllows() {
    const int before = form_->width();
    const QRect room = form_->screen()->availableGeometry();
    QCOMPARE(form_->Document->RenameTitle(2, QStringLiteral("Аргументы и факты")), QString());
    QTRY_VERIFY(form_->width() > before);
    for (TStringGrid *grid : {form_->pricelist, form_->resultlist}) {
      QTRY_VERIFY2(!grid->horizontalScrollBar()->isVisible(), qPrintable(grid->accessibleName()));
      QVERIFY(grid->horizontalHeader()->length() <= grid->viewport()->width());
    }
    QVERIFY(room.contains(form_->frameGeometry()));
    // A name the screen cannot hold: the window as wide as the screen, the
    // table scrolling, every row still in view.
    QCOMPARE(form_->Document->RenameTitle(0, QString(MaxCellLength, QChar(0x044F))), QString());
    QTRY_VERIFY(form_->pricelist->horizontalScrollBar()->isVisible());
    QTRY_COMPARE(form_->frameGeometry().width(), room.width());
    QVERIFY(room.contains(form_->frameGeometry()));
    QTRY_VERIFY(lastRowInView(form_->pricelist));
  }

  // A name wider than its column widens it, up to a limit that leaves the
  // cells their room; the caption then shows whole as a tooltip.
  void longNamesWidenTheirColumnsUpToALimit() {
    const int captionColumn = form_->pricelist->ColWidths[0];
    const int shareColumn = form_->pricelist->ColWidths[4];
    const int resultColumn = form_->resultlist->ColWidths[1];
    const QString longer = QStringLiteral("Комсомольская правда");
    QCOMPARE(form_->Document->RenameTitle(0, longer), QString());
    // The four captions of title 0, in the order of captionsOf. Only the first entry spells out
    // std::tuple; the list's type is deduced from it, and the others convert to it.
    for (auto [grid, col, row] : {std::tuple{form_->pricelist, 0, 1},
                                  {form_->pricelist, 4, 0},
                                  {form_->demandlist, 0, 1},
                                  {form_->resultlist, 1, 0}}) {
      QVERIFY2(captionShowsWhole(grid, col, row), qPrintable(caption(grid, col, row)));
    }
    // Exactly the longest name allowed, so it is accepted, yet far too wide for any column to show
    // whole.
    QCOMPARE(form_->Document->RenameTitle(0, QString(MaxCellLength, QChar(0x044F))), QString());
    QVERIFY(!captionShowsWhole(form_->pricelist, 0, 1));
    // The tables grown wider than their boxes keep every row in view.
    QTRY_VERIFY(form_->pricelist->horizontalScrollBar()->isVisible());
    // Retried because the scroll bar takes its room from the rows and the layout settles only
    // while events are handled.
    for (TStringGrid *grid : {form_->pricelist, form_->demandlist, form_->resultlist})
      QTRY_VERIFY(lastRowInView(grid));
    for (TStringGrid *grid : {form_->pricelist, form_->demandlist})
      QVERIFY(grid->ColWidths[0] < grid->width() / 2);
    QVERIFY(form_->pricelist->ColWidths[4] < form_->pricelist->width() / 2);
    // A short name must bring back the widths noted at the start: they follow from the present
    // names and do not just grow with each rename.
    QCOMPARE(form_->Document->RenameTitle(0, QStringLiteral("Мир")), QString());
    QCOMPARE(form_->pricelist->ColWidths[0], captionColumn);
    QCOMPARE(form_->pricelist->ColWidths[4], shareColumn);
    QCOMPARE(form_->resultlist->ColWidths[1], resultColumn);
  }
};

ZAPAS_GUI_TEST_MAIN(TitleTest)
#include "TitleTest.moc"
