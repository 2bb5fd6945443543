// Every door through which a text reaches a cell keeps to the cell rule
// (document/CellText.h): typing and an input method, a paste into one cell,
// a paste of a range, a case file, the kept tables. One table of texts the
// window can be given (control characters, binary junk, a line of 32 K and
// of 5 MB, 99 columns of long cells) goes through each door; what lands is
// saved, opened again and kept for the next session, and comes back the
// same every time.

#include "tests/support/GuiTestSupport.h"

#include "document/CaseFile.h"
#include "document/CellText.h"
#include "widgets/Grids.h"
#include "ui/main/CaseDocument.h"
#include "ui/main/Unit1.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include <memory>

namespace {

TCaseTables tablesOf(TForm1 &form) { return TablesOf({form.pricelist, form.demandlist, form.resultlist}); }

// Junk with every kind of character a cell refuses, over and over:
// controls, NUL, a line separator, a high half without its low one, tab,
// line breaks, DEL, NEL.
QString junk(qsizetype units) {
  const QString piece = QStringLiteral("\u0001é") + QChar(0) + QStringLiteral("\u2028x") + QChar(0xD800) +
                        QStringLiteral("\t\n\r\u007f9\u0085 ");
  QString text;
  while (text.size() < units)
    text += piece;
  return text.left(units);
}

// 99 cells of N characters on each of Rows lines.
QString block(int rows, int width) {
  QStringList lines;
  for (int r = 0; r < rows; ++r) {
    QStringList cells;
    for (int c = 0; c < 99; ++c)
      cells << QString(width, QLatin1Char('x'));
    lines << cells.join(QLatin1Char('\t'));
  }
  return lines.join(QLatin1Char('\n'));
}

// A case file whose demand cell (1, 0) holds Text as it is, as another
// program (or an earlier version of this one) might have written it.
QByteArray fileHolding(const QString &text) {
  auto rows = [](int count, int length) {
    QJsonArray rows;
    for (int r = 0; r < count; ++r) {
      QJsonArray row;
      for (int c = 0; c < length; ++c)
        row.append(QString());
      rows.append(row);
    }
    return rows;
  };
  QJsonArray demand = rows(4, 6);
  QJsonArray first = demand[0].toArray();
  first[0] = text;
  demand[0] = first;
  QJsonObject root{{"format", "zapas-case"}, {"version", 1}, {"demandColumns", 7}};
  root.insert(QStringLiteral("prices"), rows(3, 6));
  root.insert(QStringLiteral("demand"), demand);
  root.insert(QStringLiteral("results"), rows(2, 4));
  return QJsonDocument(root).toJson();
}

const QString Full = QString(MaxCellLength, QLatin1Char('9'));

// What the status bar says of a paste into one cell, in parts that go
// together as the window puts them: a text cut to the cell's length, line
// breaks made blanks, control characters taken out.
QString pastedWith(const QString &changes) {
  return Said("Вставлено с изменениями: %1", "Pasted with changes: %1").arg(changes);
}
QString cutTo(qsizetype taken, qsizetype of) {
  return Said("в ячейку вошло знаков: %1 из %2 (она вмещает не больше 256)",
              "the cell took %1 of %2 characters (it holds at most 256)")
      .arg(taken)
      .arg(of);
}
QString blanked() { return Said("табуляции и переводы строк стали пробелами", "tabs and line breaks became spaces"); }
QString removed() { return Said("управляющие знаки убраны", "control characters were removed"); }

QString cellNote(qsizetype taken, qsizetype of) { return pastedWith(cutTo(taken, of)); }

// What the status bar says of a paste of a range.
QString rangePasted(int cells, int dropped, const QString &more) {
  return Said("Вставлено ячеек: %1, не поместилось: %2", "Cells pasted: %1, did not fit: %2").arg(cells).arg(dropped) +
         more;
}

} // namespace

class CellRuleTest : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<TForm1> form_;

  std::unique_ptr<TForm1> makeForm() {
    auto form = std::make_unique<TForm1>();
    form->DoCreate();
    return form;
  }
  QLineEdit *editor() { return form_->demandlist->InplaceEditor(); }
  static QString kept() { return TCaseDocument::KeptTablesPath(); }

  // What the window holds now, saved and opened in another window, and kept
  // and brought back in the next session, comes back text for text.
  void savedOpenedAndKeptComeBackTheSame() {
    const TCaseTables tables = tablesOf(*form_);
    const QString file = dir_->filePath(QStringLiteral("case.zapas"));
    QVERIFY(form_->Document->SaveTo(file));
    QVERIFY2(QFileInfo(file).size() < CaseFile::MaxFileSize, "a file the reader refuses");
    auto opened = makeForm();
    QVERIFY(opened->OpenFile(file));
    QVERIFY(tablesOf(*opened) == tables);
    QVERIFY2(opened->statusText() == Said("Открыт файл «%1»", "Opened the file “%1”").arg(file),
             qPrintable(opened->statusText()));

    QVERIFY(form_->Document->KeepTables());
    auto next = makeForm();
    QVERIFY(next->Document->RestoreAction->isEnabled());
    QVERIFY(next->Document->RestoreKept());
    QVERIFY(tablesOf(*next) == tables);
  }

  // The texts of the table, and what each door makes of them.
  void texts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cell");       // what one cell takes (typed or pasted into it)
    QTest::addColumn<QString>("cellStatus"); // and what the status bar says then
    QTest::addColumn<QString>("first");      // the current cell after Ctrl+V
    QTest::addColumn<QString>("pasteStatus");
    QTest::addColumn<QString>("read");  // the cell after opening a file holding the text
    QTest::addColumn<QString>("fault"); // or the file's fault

    const QString bad = Said("недопустимый знак в ячейке (1, 0) таблицы спроса",
                             "a character not allowed in cell (1, 0) of the demand table");
    const QString tooLarge = Said("больше 4 МБ", "larger than 4 MB");
    QTest::newRow("a number") << QStringLiteral("0,5") << QStringLiteral("0,5") << QString() << QStringLiteral("0,5")
                              << QString() << QStringLiteral("0,5") << QString();
    // The fault found: U+0001 pasted, then the kept tables could not be read.
    QTest::newRow("control characters") << QStringLiteral("1\u00012\t3") << QStringLiteral("12 3")
                                        << pastedWith(blanked() + "; " + removed()) << QStringLiteral("12")
                                        << rangePasted(2, 0,
                                                       Said(", очищено от управляющих знаков: 1",
                                                            ", cleaned of control characters: 1"))
                                        << QString() << bad;
    QTest::newRow("NEL and line separator")
        << QStringLiteral("a\u0085b\u2028c") << QStringLiteral("a b c") << pastedWith(blanked())
        << QStringLiteral("a b c") << pastedWith(blanked()) << QString() << bad;
    const QString cleanPiece = QStringLiteral("é x   9  ");
    QTest::newRow("a megabyte of junk")
        << junk(1 << 20) << (cleanPiece.repeated(28) + QStringLiteral("é x "))
        << pastedWith(cutTo(256, 1048576) + "; " + blanked() + "; " + removed()) << QStringLiteral("é x")
        << rangePasted(8, 161312, Said(", очищено от управляющих знаков: 4", ", cleaned of control characters: 4"))
        << QString() << bad;
    QTest::newRow("a line of 32 K") << QString(32768, QLatin1Char('9')) << Full << cellNote(256, 32768) << Full
                                    << cellNote(256, 32768) << Full << QString();
    // The fault found: a line of 5 MB froze the window in the editor's layout.
    QTest::newRow("a line of 5 MB") << QString(5 << 20, QLatin1Char('9')) << Full << cellNote(256, 5 << 20) << Full
                                    << cellNote(256, 5 << 20) << QString() << tooLarge;
    const QString pair = QString::fromUtf8("\xF0\x9F\x93\xB0");
    QTest::newRow("a pair of halves at the limit")
        << QString(255, QLatin1Char('x')) + pair + QStringLiteral("y") << QString(255, QLatin1Char('x'))
        << cellNote(255, 258) << QString(255, QLatin1Char('x')) << cellNote(255, 258) << QString(255, QLatin1Char('x'))
        << QString();
    // The fault found: the kept tables of this paste were larger than the
    // reader takes.
    QTest::newRow("3 rows of 99 cells of 15000")
        << block(3, 15000) << QString(256, QLatin1Char('x')) << cellNote(256, 4455296) << QString(256, QLatin1Char('x'))
        << rangePasted(297, 0, Said(", укорочено до 256 знаков: 297", ", cut to 256 characters: 297")) << QString()
        << tooLarge;
  }

private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QFile::remove(kept());
    form_ = makeForm();
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    form_->goToCell(form_->demandlist, 1, 0);
  }
  void cleanup() {
    form_.reset();
    dir_.reset();
  }

  // An input method hands the editor a whole text at once.
  void typing_data() { texts_data(); }
  void typing() {
    QFETCH(QString, text);
    QFETCH(QString, cell);
    QFETCH(QString, cellStatus);
    editor()->selectAll();
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(editor(), &commit);
    QCOMPARE(editor()->text(), cell);
    QCOMPARE(QString::fromStdString(form_->demandlist->GetCell(1, 0)), cell);
    if (!cellStatus.isEmpty())
      QCOMPARE(form_->statusText(), cellStatus);
    savedOpenedAndKeptComeBackTheSame();
  }

  // Keys stop at the limit, and say so.
  void typingStopsAtTheLimit() {
    editor()->selectAll();
    QTest::keyClicks(editor(), QString(MaxCellLength + 3, QLatin1Char('7')));
    QCOMPARE(form_->demandlist->GetCell(1, 0), std::string(MaxCellLength, '7'));
    QCOMPARE(form_->statusText(), Said("Ячейка вмещает не больше 256 знаков", "A cell holds at most 256 characters"));
    // A key that replaces the selection still types.
    editor()->setSelection(0, 1);
    QTest::keyClick(editor(), Qt::Key_5);
    QCOMPARE(editor()->text().front(), QLatin1Char('5'));
    savedOpenedAndKeptComeBackTheSame();
  }

  // The context menu's paste, the middle button and a drop put a text into
  // the one cell.
  void pasteIntoACell_data() { texts_data(); }
  void pasteIntoACell() {
    QFETCH(QString, text);
    QFETCH(QString, cell);
    QFETCH(QString, cellStatus);
    editor()->selectAll();
    form_->demandlist->PasteText(text);
    QCOMPARE(QString::fromStdString(form_->demandlist->GetCell(1, 0)), cell);
    if (!cellStatus.isEmpty())
      QCOMPARE(form_->statusText(), cellStatus);
    savedOpenedAndKeptComeBackTheSame();
  }

  // A paste into a cell that keeps some of its text gets what is left.
  void pasteIntoAFilledCellGetsWhatIsLeft() {
    form_->demandlist->Cells[1][0] = std::string(250, '1');
    form_->goToCell(form_->demandlist, 1, 0);
    editor()->end(false);
    form_->demandlist->PasteText(QString(20, QLatin1Char('2')));
    QCOMPARE(form_->demandlist->GetCell(1, 0), std::string(250, '1') + std::string(6, '2'));
    QCOMPARE(form_->statusText(), cellNote(6, 20));
  }

  // Ctrl+V: a range when the text has tabs or line breaks, one cell's text
  // otherwise.
  void paste_data() { texts_data(); }
  void paste() {
    QFETCH(QString, text);
    QFETCH(QString, first);
    QFETCH(QString, pasteStatus);
    QApplication::clipboard()->setText(text);
    QTest::keyClick(editor(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(QString::fromStdString(form_->demandlist->GetCell(1, 0)), first);
    if (!pasteStatus.isEmpty())
      QCOMPARE(form_->statusText(), pasteStatus);
    for (TStringGrid *grid : {form_->pricelist, form_->demandlist, form_->resultlist})
      for (int col = 0; col < grid->ColCount(); ++col)
        for (int row = 0; row < grid->RowCount(); ++row)
          QVERIFY(IsCellText(QString::fromStdString(grid->GetCell(col, row))));
    savedOpenedAndKeptComeBackTheSame();
  }

  // A file holding the text: read as the rule says, or refused and nothing
  // changes.
  void file_data() { texts_data(); }
  void file() {
    QFETCH(QString, text);
    QFETCH(QString, read);
    QFETCH(QString, fault);
    const QString path = dir_->filePath(QStringLiteral("given.zapas"));
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(fileHolding(text));
    out.close();
    const TCaseTables before = tablesOf(*form_);
    BoxWatcher watcher;
    const bool opened = form_->OpenFile(path);
    QCOMPARE(opened, fault.isEmpty());
    if (!opened) {
      QCOMPARE(watcher.boxes.size(), size_t(1));
      QVERIFY2(watcher.boxes[0].text.contains(fault), qPrintable(watcher.boxes[0].text));
      QVERIFY(tablesOf(*form_) == before);
      return;
    }
    QCOMPARE(QString::fromStdString(form_->demandlist->GetCell(1, 0)), read);
    // Texts cut on the way in: the status bar says so, and the tables are
    // not the file's any more.
    const bool cut = read != text;
    QCOMPARE(
        form_->statusText().contains(Said("длинные тексты укорочены (ячеек: 1, первая — (1, 0) таблицы спроса)",
                                          "longer texts were cut (cells: 1, the first: (1, 0) of the demand table)")),
        cut);
    QCOMPARE(form_->isWindowModified(), cut);
    savedOpenedAndKeptComeBackTheSame();
  }

  // The kept tables are such a file too: the next session brings them back
  // as the rule says, or tells why it cannot.
  void keptTables_data() { texts_data(); }
  void keptTables() {
    QFETCH(QString, text);
    QFETCH(QString, read);
    QFETCH(QString, fault);
    form_.reset();
    QDir().mkpath(QFileInfo(kept()).absolutePath());
    QFile out(kept());
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(fileHolding(text));
    out.close();
    form_ = makeForm();
    QVERIFY(form_->Document->RestoreAction->isEnabled());
    BoxWatcher watcher;
    QCOMPARE(form_->Document->RestoreKept(), fault.isEmpty());
    if (!fault.isEmpty()) {
      QCOMPARE(watcher.boxes.size(), size_t(1));
      QVERIFY2(watcher.boxes[0].text.contains(fault), qPrintable(watcher.boxes[0].text));
      return;
    }
    QCOMPARE(QString::fromStdString(form_->demandlist->GetCell(1, 0)), read);
    savedOpenedAndKeptComeBackTheSame();
  }
};

ZAPAS_GUI_TEST_MAIN(CellRuleTest)
#include "CellRuleTest.moc"
