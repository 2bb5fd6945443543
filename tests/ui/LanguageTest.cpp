// The program in either language: every text of every window in the
// language in effect (the group runs in Russian as gui.language and in
// English as gui.language.en), the language as the desktop gives it or as
// the menu chooses it, and a change of language that keeps the tables, a
// running search, the results and an open details window.

#include "tests/support/GuiTestSupport.h"
#include "tests/support/OwnSettings.h"

#include "document/CaseFile.h"
#include "document/CellText.h"
#include "document/SalesRecordCsv.h"
#include "document/TableLayout.h"
#include "ui/help/CalculationHelp.h"
#include "ui/main/CaseDocument.h"
#include "ui/details/DetailsWindow.h"
#include "ui/settings/Language.h"
#include "ui/limits/LimitsDialog.h"
#include "ui/main/SearchJob.h"
#include "ui/record/DemandWindow.h"
#include "ui/main/TitleDialog.h"
#include "ui/main/Titles.h"
#include "ui/settings/UserSettings.h"

#include <QAbstractAxis>
#include <QAbstractButton>
#include <QAction>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <QUndoStack>

#include <memory>
#include <set>

namespace {

// A text a person reads, and where it is.
struct ShownText {
  QString where;
  QString text;
};

QString plain(const QString &text) {
  return Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

QString nameOf(const QObject *object) {
  return QString::fromLatin1(object->metaObject()->className()) +
         (object->objectName().isEmpty() ? QString() : QLatin1Char(' ') + object->objectName());
}

// Every text of Root and its children that a person reads or hears: window
// captions, labels, buttons, box titles, tabs, table items and headers, a
// browser's page, charts, menus and actions, tooltips and accessible names,
// the grids' captions. What the user types (a line edit's text, the
// tables' cells that are no captions) is left out, and so are Skipped.
std::vector<ShownText> textsOf(QWidget *root, const std::set<const QObject *> &skipped) {
  std::vector<ShownText> texts;
  auto add = [&texts](const QObject *object, const char *what, const QString &text) {
    if (!text.trimmed().isEmpty())
      texts.push_back({nameOf(object) + QLatin1Char(' ') + QLatin1String(what), plain(text)});
  };
  QList<QWidget *> widgets = root->findChildren<QWidget *>();
  widgets.prepend(root);
  for (QWidget *w : widgets) {
    if (skipped.count(w))
      continue;
    if (w->isWindow())
      add(w, "window title", w->windowTitle());
    add(w, "tooltip", w->toolTip());
    add(w, "accessible name", w->accessibleName());
    add(w, "accessible description", w->accessibleDescription());
    add(w, "status tip", w->statusTip());
    add(w, "what's this", w->whatsThis());
    if (auto *label = qobject_cast<QLabel *>(w))
      add(w, "text", label->text());
    if (auto *button = qobject_cast<QAbstractButton *>(w))
      add(w, "text", button->text());
    if (auto *box = qobject_cast<QGroupBox *>(w))
      add(w, "title", box->title());
    if (auto *edit = qobject_cast<QLineEdit *>(w))
      add(w, "placeholder", edit->placeholderText());
    if (auto *combo = qobject_cast<QComboBox *>(w))
      for (int i = 0; i < combo->count(); ++i)
        add(w, "item", combo->itemText(i));
    if (auto *tabs = qobject_cast<QTabWidget *>(w))
      for (int i = 0; i < tabs->count(); ++i) {
        add(w, "tab", tabs->tabText(i));
        add(w, "tab tooltip", tabs->tabToolTip(i));
      }
    if (auto *table = qobject_cast<QTableWidget *>(w)) {
      for (int r = 0; r < table->rowCount(); ++r)
        for (int c = 0; c < table->columnCount(); ++c)
          if (const QTableWidgetItem *item = table->item(r, c)) {
            add(w, "item", item->text());
            add(w, "item tooltip", item->toolTip());
          }
      for (int c = 0; c < table->columnCount(); ++c)
        if (const QTableWidgetItem *item = table->horizontalHeaderItem(c)) {
          add(w, "column header", item->text());
          add(w, "column header tooltip", item->toolTip());
        }
      for (int r = 0; r < table->rowCount(); ++r)
        if (const QTableWidgetItem *item = table->verticalHeaderItem(r)) {
          add(w, "row header", item->text());
          add(w, "row header tooltip", item->toolTip());
        }
    }
    if (auto *browser = qobject_cast<QTextBrowser *>(w))
      add(w, "page", browser->toPlainText());
    if (auto *view = qobject_cast<QChartView *>(w)) {
      QChart *chart = view->chart();
      add(w, "chart title", chart->title());
      for (QAbstractAxis *axis : chart->axes())
        add(w, "axis title", axis->titleText());
      for (QAbstractSeries *series : chart->series())
        add(w, "series", series->name());
    }
    if (auto *grid = qobject_cast<TStringGrid *>(w); grid && qobject_cast<TForm1 *>(root)) {
      const TTable table = static_cast<TForm1 *>(root)->tableOf(grid);
      for (int r = 0; r < grid->RowCount(); ++r)
        for (int c = 0; c < grid->ColCount(); ++c)
          if (TableLayout::IsCaption(table, c, r))
            add(w, "caption", QString::fromStdString(grid->GetCell(c, r)));
    }
    if (auto *menu = qobject_cast<QMenu *>(w))
      add(w, "title", menu->title());
    for (QAction *action : w->actions()) {
      if (skipped.count(action))
        continue;
      add(action, "text", action->text());
      add(action, "tooltip", action->toolTip());
      add(action, "status tip", action->statusTip());
    }
  }
  return texts;
}

const QRegularExpression Cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
// Words a Russian text may hold: names of things (file formats, keys,
// libraries, the built-in example's title), never English left
// untranslated.
const std::set<QString> LatinWords = {
    QStringLiteral("Qt"),  QStringLiteral("PDF"),     QStringLiteral("PNG"),    QStringLiteral("SVG"),
    QStringLiteral("pdf"), QStringLiteral("png"),     QStringLiteral("svg"),    QStringLiteral("SPID"),
    QStringLiteral("Esc"), QStringLiteral("Ctrl"),    QStringLiteral("Shift"),  QStringLiteral("Enter"),
    QStringLiteral("Del"), QStringLiteral("Return"),  QStringLiteral("double"), QStringLiteral("MIT"),
    QStringLiteral("UTF"), QStringLiteral("Windows"), QStringLiteral("FIFO"),   QStringLiteral("zapas"),
    QStringLiteral("OK"),  QStringLiteral("CSV"),
};

// What is not in the language in effect: in English any Cyrillic letter, in
// Russian an English word. A file's path is the user's, not a text.
QStringList foreignTexts(const std::vector<ShownText> &texts) {
  QStringList found;
  for (ShownText shown : texts) {
    shown.text.remove(QRegularExpression(QStringLiteral("/[^\\s«»]*")));
    if (CurrentLanguage() == TLanguage::English) {
      if (shown.text.contains(Cyrillic))
        found << shown.where + QStringLiteral(": ") + shown.text;
      continue;
    }
    QRegularExpressionMatchIterator words =
        QRegularExpression(QStringLiteral("(?<![\\w$])[A-Za-z]{2,}(?![\\w])")).globalMatch(shown.text);
    while (words.hasNext()) {
      const QString word = words.next().captured();
      if (!LatinWords.count(word)) {
        found << shown.where + QStringLiteral(": ") + shown.text;
        break;
      }
    }
  }
  return found;
}

// The other language.
TLanguage other(TLanguage language) { return language == TLanguage::English ? TLanguage::Russian : TLanguage::English; }

// The tables' texts as the window holds them.
TCaseTables TablesOf(const TForm1 &form) {
  return TablesOf(TCaseGrids{form.pricelist, form.demandlist, form.resultlist, form.Titles});
}

} // namespace

Q_DECLARE_METATYPE(TLanguage)

class LanguageTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TForm1> form_;

  void showForm() {
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
  }

  void calculate() {
    QSignalSpy finished(form_.get(), &TForm1::calculationFinished);
    form_->Button2Click(form_->Button2);
    QVERIFY(finished.count() > 0 || finished.wait(30000));
  }

  // A demand level above the bounded search's limit: "=" would take years.
  void makeHuge() { form_->demandlist->Cells[6][0] = "300000"; }

  // Puts Language into effect and waits until the main window speaks it.
  void switchTo(TLanguage language) {
    QVERIFY(SetLanguage(language));
    QCOMPARE(CurrentLanguage(), language);
    const QString prices = TableLayout::TableCaption(TTable::Prices);
    QTRY_COMPARE(form_->GroupBox2->title(), prices);
  }

  // The texts of a window with nothing foreign in them, and some at all (a
  // message box has its caption, its text and a button at least).
  void checkTexts(QWidget *window, const std::set<const QObject *> &skipped = {}) {
    const std::vector<ShownText> texts = textsOf(window, skipped);
    QVERIFY(texts.size() >= 2);
    const QStringList foreign = foreignTexts(texts);
    QVERIFY2(foreign.isEmpty(), qPrintable(foreign.join(QLatin1Char('\n'))));
  }

  // The language menu names each language in its own words; the recent
  // files are the user's.
  std::set<const QObject *> languageNames() const {
    std::set<const QObject *> skipped{form_->russianAction, form_->englishAction};
    for (QAction *recent : form_->Document->RecentMenu->actions())
      skipped.insert(recent);
    return skipped;
  }

private slots:
  void initTestCase() { UseOwnSettings(); }

  void init() {
    QVERIFY(SetLanguage(TestLanguage()));
    form_ = std::make_unique<TForm1>();
    form_->DoCreate();
  }

  void cleanup() {
    if (form_)
      form_->Search->Abandon();
    form_.reset();
    SetLanguage(TestLanguage());
  }

  void desktopLanguage_data() {
    QTest::addColumn<QStringList>("uiLanguages");
    QTest::addColumn<TLanguage>("language");
    QTest::newRow("American English first") << QStringList{"en-US", "ru-RU"} << TLanguage::English;
    QTest::newRow("English alone") << QStringList{"en"} << TLanguage::English;
    QTest::newRow("British English, underscore") << QStringList{"en_GB"} << TLanguage::English;
    QTest::newRow("Russian first") << QStringList{"ru-RU", "en-US"} << TLanguage::Russian;
    QTest::newRow("German, then English") << QStringList{"de-DE", "en-US"} << TLanguage::Russian;
    QTest::newRow("C") << QStringList{"C"} << TLanguage::Russian;
    QTest::newRow("POSIX") << QStringList{"POSIX"} << TLanguage::Russian;
    QTest::newRow("none") << QStringList{} << TLanguage::Russian;
    QTest::newRow("a language starting with en") << QStringList{"eno"} << TLanguage::Russian;
  }

  void desktopLanguage() {
    QFETCH(QStringList, uiLanguages);
    QTEST(DesktopLanguage(uiLanguages), "language");
  }

  // The menu's choice takes effect at once, marks itself, and is what the
  // next session starts in; a code of no language is no choice.
  void theMenusChoiceIsRememberedForTheNextSession() {
    for (TLanguage language : {other(TestLanguage()), TestLanguage()}) {
      QAction *action = language == TLanguage::English ? form_->englishAction : form_->russianAction;
      action->trigger();
      QCOMPARE(CurrentLanguage(), language);
      QCOMPARE(StartLanguage(), language);
      QCOMPARE(RememberedLanguage(), LanguageCode(language));
      QTRY_COMPARE(form_->GroupBox2->title(), TableLayout::TableCaption(TTable::Prices));
      QVERIFY(action->isChecked());
    }
    RememberLanguage(QStringLiteral("de"));
    QCOMPARE(StartLanguage(), DesktopLanguage(QLocale::system().uiLanguages()));
    QCOMPARE(LanguageOfCode(QStringLiteral("en")), std::optional{TLanguage::English});
    QCOMPARE(LanguageOfCode(QStringLiteral("ru")), std::optional{TLanguage::Russian});
    UserSettings()->remove(QStringLiteral("language"));
  }

  // Qt's own texts (the cell editor's context menu, the buttons of its
  // dialogs) follow the program's language.
  void qtsOwnTextsFollow() {
    switchTo(TLanguage::English);
    QCOMPARE(QCoreApplication::translate("QLineEdit", "&Paste"), QStringLiteral("&Paste"));
    switchTo(TLanguage::Russian);
    if (QCoreApplication::translate("QLineEdit", "&Paste") == QStringLiteral("&Paste"))
      QSKIP("Qt's Russian translation (qt6-translations-l10n) is not installed");
    QCOMPARE(QCoreApplication::translate("QLineEdit", "&Paste"), QStringLiteral("В&ставить"));
  }

  // The main window after a calculation, its menus, status bar and captions.
  void mainWindowSpeaksTheLanguage() {
    showForm();
    calculate();
    QVERIFY(!form_->statusText().isEmpty());
    checkTexts(form_.get(), languageNames());
    // The built-in example's titles in the language.
    QCOMPARE(form_->Titles->Names(), BuiltInTitleNames());
    QCOMPARE(QString::fromStdString(form_->pricelist->GetCell(0, 1)),
             TestLanguage() == TLanguage::English ? QStringLiteral("Izvestia") : QStringLiteral("Известия"));
  }

  // The details window on each of its tabs, once its analysis is shown,
  // and the help page.
  void detailsAndHelpSpeakTheLanguage() {
    showForm();
    calculate();
    DetailsWindow *details = form_->showDetails();
    QSignalSpy analysed(details, &DetailsWindow::analysisFinished);
    QVERIFY(!details->analysisRunning() || analysed.wait(30000));
    for (int tab = 0; tab < details->tabs()->count(); ++tab) {
      details->tabs()->setCurrentIndex(tab);
      checkTexts(details);
    }
    checkTexts(form_->showCalculationHelp());

    // The report as it is written into the PDF: its title, date, headings,
    // paragraphs, tables and the charts' words.
    const Report::TDocument report = details->report();
    std::vector<ShownText> texts{{QStringLiteral("report title"), report.Title}};
    for (const Report::TBlock &block : report.Blocks) {
      texts.push_back({QStringLiteral("report block"), block.Text});
      for (const std::vector<QString> &row : block.Grid.Rows)
        for (const QString &cell : row)
          texts.push_back({QStringLiteral("report table"), cell});
      for (const QString &word : block.Picture.Texts)
        texts.push_back({QStringLiteral("report drawing"), word});
    }
    const QStringList foreign = foreignTexts(texts);
    QVERIFY2(foreign.isEmpty(), qPrintable(foreign.join(QLatin1Char('\n'))));
  }

  // The dialogs and message boxes the window shows: about, renaming a
  // title, the question about unsaved changes and the error box.
  void dialogsSpeakTheLanguage() {
    showForm();
    int seen = 0;
    {
      ModalWatcher<QMessageBox> watcher(
          [&](QMessageBox &box) {
            checkTexts(&box);
            ++seen;
          },
          [](QMessageBox &) {});
      form_->aboutAction->trigger();
    }
    {
      ModalWatcher<TTitleDialog> watcher(
          [&](TTitleDialog &dialog) {
            checkTexts(&dialog);
            ++seen;
          },
          [](TTitleDialog &) {});
      form_->renameAction->trigger();
    }
    {
      // The limits dialog, also with the fault it names in a field typed
      // wrong (the user's own text aside).
      ModalWatcher<TLimitsDialog> watcher([&](TLimitsDialog &dialog) { checkTexts(&dialog); },
                                          [&](TLimitsDialog &dialog) {
                                            dialog.Field(TLimitField::Budget)->setText(QStringLiteral("x"));
                                            dialog.OkButton->click();
                                            QVERIFY(dialog.isVisible());
                                            QVERIFY(!dialog.Message->text().isEmpty());
                                            dialog.Field(TLimitField::Budget)->clear();
                                            checkTexts(&dialog);
                                            ++seen;
                                          });
      form_->limitsAction->trigger();
    }
    {
      // The demand window is modal to the main window alone: it is open
      // once the command returns.
      form_->demandAction->trigger();
      auto *window = form_->findChild<DemandWindow *>();
      QVERIFY(window && window->isVisible());
      checkTexts(window);
      ++seen;
      window->close();
    }
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("1.zapas"));
    QVERIFY(form_->Document->SaveTo(path));
    form_->pricelist->Cells[1][1] = "0";
    {
      ModalWatcher<QMessageBox> watcher(
          [&](QMessageBox &box) {
            checkTexts(&box);
            ++seen;
          },
          [](QMessageBox &box) { box.button(QMessageBox::Cancel)->click(); });
      QVERIFY(!form_->Document->MayDiscardChanges());
    }
    {
      // The error box is captioned with the program's name.
      ModalWatcher<QMessageBox> watcher(
          [&](QMessageBox &box) {
            box.setWindowTitle(QString());
            checkTexts(&box);
            ++seen;
          },
          [](QMessageBox &) {});
      QVERIFY(!form_->OpenFile(folder.filePath(QStringLiteral("missing.zapas"))));
    }
    QCOMPARE(seen, 6);
  }

  // The tables' captions and box titles fit their cells and boxes in
  // either language, as the window opens.
  void builtInTextsFit() {
    showForm();
    for (TStringGrid *grid : {form_->pricelist, form_->demandlist, form_->resultlist}) {
      const TTable table = form_->tableOf(grid);
      for (int r = 0; r < grid->RowCount(); ++r)
        for (int c = 0; c < grid->ColCount(); ++c)
          if (TableLayout::IsCaption(table, c, r))
            QVERIFY2(grid->CellTextFits(c, r), grid->GetCell(c, r).c_str());
    }
    for (TGroupBox *box : {form_->GroupBox1, form_->GroupBox2, form_->GroupBox3})
      QVERIFY2(box->fontMetrics().horizontalAdvance(box->title()) + form_->Scaled(16) < box->width(),
               qPrintable(box->title()));
  }

  // A change of language while "=" searches: the search goes on, the cells
  // keep what was typed (in the editor too), and it ends with its results
  // said in the new language.
  void switchingDuringASearchKeepsItAndTheTables() {
    showForm();
    makeHuge();
    form_->pricelist->Cells[1][2] = withSeparator("0,75", DecimalSeparator());
    form_->Button2Click(form_->Button2);
    QTRY_VERIFY(form_->searchRunning());
    form_->goToCell(form_->demandlist, 2, 1);
    QTest::keyClicks(form_->demandlist->InplaceEditor(), QStringLiteral("9"));
    const QString typing = form_->demandlist->InplaceEditor()->text();
    const TCaseTables before = TablesOf(*form_);

    switchTo(other(TestLanguage()));
    QVERIFY(form_->searchRunning());
    QCOMPARE(form_->demandlist->InplaceEditor()->text(), typing);
    QVERIFY(TablesOf(*form_).Prices == before.Prices);
    QVERIFY(TablesOf(*form_).Demand == before.Demand);
    QCOMPARE(form_->GroupBox1->title(), TableLayout::TableCaption(TTable::Demand));

    QSignalSpy finished(form_.get(), &TForm1::calculationFinished);
    form_->stopAction->trigger();
    QVERIFY(finished.count() > 0 || finished.wait(30000));
    QVERIFY(!form_->searchRunning());
    QVERIFY(form_->lastCalculation() && form_->lastCalculation()->Cancelled);
    QVERIFY(!form_->resultlist->GetCell(4, 2).empty());
    checkTexts(form_.get(), languageNames());
  }

  // A change of language with the details window open: its figures stay,
  // its texts change, a running analysis goes on; the result table keeps
  // its figures.
  void switchingWithDetailsOpenKeepsThem() {
    showForm();
    calculate();
    DetailsWindow *details = form_->showDetails(1);
    QSignalSpy analysed(details, &DetailsWindow::analysisFinished);
    QVERIFY(!details->analysisRunning() || analysed.wait(30000));
    const QString results = TablesOf(*form_).Results[1][3];
    const QString profit = details->planTable()->item(details->planTable()->rowCount() - 1, 3)->text();
    const int bestPlans = details->topTable()->rowCount();
    const QString tabTitle = details->tabs()->tabText(0);

    switchTo(other(TestLanguage()));
    QTRY_VERIFY(details->tabs()->tabText(0) != tabTitle);
    QVERIFY(details->isVisible());
    QCOMPARE(details->tabs()->currentIndex(), 1);
    QVERIFY(details->hasCalculation());
    QCOMPARE(details->planTable()->item(details->planTable()->rowCount() - 1, 3)->text(), profit);
    QCOMPARE(details->topTable()->rowCount(), bestPlans);
    QCOMPARE(TablesOf(*form_).Results[1][3], results);
    checkTexts(details);
    switchTo(TestLanguage());
    QTRY_COMPARE(details->tabs()->tabText(0), tabTitle);
  }

  void switchingDuringTheDetailsAnalysisKeepsIt() {
    showForm();
    makeHuge();
    form_->Button2Click(form_->Button2);
    QTRY_VERIFY(form_->searchRunning());
    QSignalSpy finished(form_.get(), &TForm1::calculationFinished);
    form_->stopAction->trigger();
    QVERIFY(finished.count() > 0 || finished.wait(30000));
    DetailsWindow *details = form_->showDetails(1);
    QVERIFY(details->analysisRunning());
    switchTo(other(TestLanguage()));
    QVERIFY(details->analysisRunning());
    checkTexts(details);
    QSignalSpy analysed(details, &DetailsWindow::analysisFinished);
    details->stopAnalysis();
    QVERIFY(analysed.count() > 0 || analysed.wait(30000));
    QVERIFY(details->topTable()->rowCount() > 0);
    checkTexts(details);
  }

  // The messages worded from the model's patterns (a day's fault in the
  // sales record) and the case files' messages are in the language too.
  void documentMessagesSpeakTheLanguage() {
    // The record's header as a user of the language types it: the reader
    // takes either, and quotes it in its message.
    const QString header = CurrentLanguage() == TLanguage::English
                               ? QStringLiteral("Day\tTitle 1 delivered\tTitle 1: sold\n")
                               : QStringLiteral("День\tГазета 1: завезено\tГазета 1: продано\n");
    const TSalesRecordRead sales = ParseSalesRecordText(header + QStringLiteral("1\t40\t42\n"), BuiltInTitleNames());
    QVERIFY(!sales.Error.isEmpty());
    QVERIFY2(sales.Error.contains(QStringLiteral("42")) && sales.Error.contains(QStringLiteral("40")),
             qPrintable(sales.Error));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("1.zapas"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"({"format": "zapas-case", "version": 99})");
    file.close();
    const TCaseRead read = LoadCaseFile(path);
    QVERIFY(!read.Tables);
    const QStringList foreign = foreignTexts({{QStringLiteral("sales record"), sales.Error},
                                              {QStringLiteral("case file"), read.Error},
                                              {QStringLiteral("cell"), CellFullNote()}});
    QVERIFY2(foreign.isEmpty(), qPrintable(foreign.join(QLatin1Char('\n'))));
  }

  // The built-in names follow the language; a title the user renamed keeps
  // its name, and the change of language is no change of the tables.
  void aRenamedTitleKeepsItsName() {
    showForm();
    QVERIFY(form_->Document->RenameTitle(1, QStringLiteral("Вечерка")).isEmpty());
    const int edits = form_->Document->UndoStack()->count();
    const bool modified = form_->Document->IsModified();
    switchTo(other(TestLanguage()));
    const TTitleNames builtIn = BuiltInTitleNames();
    QCOMPARE(form_->Titles->Names(), (TTitleNames{builtIn[0], QStringLiteral("Вечерка"), builtIn[2]}));
    QCOMPARE(QString::fromStdString(form_->pricelist->GetCell(0, 1)), builtIn[0]);
    QCOMPARE(QString::fromStdString(form_->pricelist->GetCell(0, 2)), QStringLiteral("Вечерка"));
    QCOMPARE(form_->Document->UndoStack()->count(), edits);
    QCOMPARE(form_->Document->IsModified(), modified);
  }
};

ZAPAS_GUI_TEST_MAIN(LanguageTest)
#include "LanguageTest.moc"
