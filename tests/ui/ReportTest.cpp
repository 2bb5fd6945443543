// The details window's PDF report read back as a reader's program reads it
// (pdftotext): every figure of every table is there, no word is broken,
// nothing runs off the page, no on-screen hint is printed, and the charts
// are vector drawings with text of a readable size. Also the rules, by
// example, of the page layout, of the charts' axis steps and of money to
// the kopeck.

#include "tests/support/GuiTestSupport.h"
#include "tests/support/OwnSettings.h"
#include "tests/support/PdfText.h"

#include "model/StockModel.h"
#include "tests/support/ExampleProblem.h"
#include "ui/common/ChartScale.h"
#include "ui/details/DetailsWindow.h"
#include "ui/details/ReportLayout.h"
#include "ui/main/Unit1.h"
#include "ui/details/ReportText.h"

#include <QFile>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace {

using Widths = std::vector<double>;
using Parts = std::vector<std::pair<int, int>>;

bool hasLetter(const QString &text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

QStringList wordsOf(const QString &text) {
  return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// The main window's demand table with Levels columns up to Largest, and
// the problem it reads as.
TStockProblem widenDemand(TForm1 &form, int levels, int32_t largest) {
  while (form.demandlist->ColCount() < levels + 1)
    form.SpeedButton1Click(form.SpeedButton1);
  TStockProblem problem = InitialExample();
  problem.LevelCount = levels;
  for (int k = 0; k < levels; ++k) {
    problem.Level[k] = k == levels - 1 ? largest : k * (largest / levels);
    form.demandlist->Cells[k + 1][0] = std::to_string(problem.Level[k]);
    for (int t = 0; t < TitleCount; ++t) {
      problem.Frequency[t][k] = (k * 7 + t * 3) % 11 + 1;
      form.demandlist->Cells[k + 1][t + 1] = std::to_string(static_cast<int>(problem.Frequency[t][k]));
    }
  }
  NormaliseFrequencies(problem);
  return problem;
}

} // namespace

Q_DECLARE_METATYPE(Widths)
Q_DECLARE_METATYPE(Parts)

class ReportTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() {
    UseOwnSettings();
    qRegisterMetaType<TStringGrid *>();
  }

  void splitsColumnsIntoPageWideParts_data() {
    QTest::addColumn<Widths>("widths");
    QTest::addColumn<double>("caption");
    QTest::addColumn<double>("page");
    QTest::addColumn<Parts>("parts");
    QTest::newRow("two parts") << Widths{30, 30, 30, 30} << 20.0 << 100.0 << Parts{{0, 2}, {2, 4}};
    QTest::newRow("one part") << Widths{30, 30} << 20.0 << 100.0 << Parts{{0, 2}};
    QTest::newRow("a column too wide alone") << Widths{90, 10} << 20.0 << 100.0 << Parts{{0, 1}, {1, 2}};
    QTest::newRow("no columns") << Widths{} << 20.0 << 100.0 << Parts{{0, 0}};
  }
  void splitsColumnsIntoPageWideParts() {
    QFETCH(Widths, widths);
    QFETCH(double, caption);
    QFETCH(double, page);
    QFETCH(Parts, parts);
    QCOMPARE(Report::SplitColumns(widths, caption, page), parts);
  }

  void fitsColumnWidthsIntoThePage_data() {
    QTest::addColumn<Widths>("least");
    QTest::addColumn<Widths>("most");
    QTest::addColumn<double>("page");
    QTest::addColumn<Widths>("widths");
    QTest::newRow("room to spare") << Widths{10, 10} << Widths{20, 40} << 100.0 << Widths{20, 40};
    QTest::newRow("just room") << Widths{10, 10} << Widths{20, 40} << 60.0 << Widths{20, 40};
    QTest::newRow("shared in proportion") << Widths{10, 10} << Widths{20, 40} << 40.0 << Widths{15, 25};
    QTest::newRow("not even the least") << Widths{10, 10} << Widths{20, 40} << 15.0 << Widths{10, 10};
  }
  void fitsColumnWidthsIntoThePage() {
    QFETCH(Widths, least);
    QFETCH(Widths, most);
    QFETCH(double, page);
    QFETCH(Widths, widths);
    QCOMPARE(Report::FitWidths(least, most, page), widths);
  }

  // Regression: a table that fitted on a page was split where it crossed
  // one, leaving the next page nearly empty. Rows is the table's length and
  // Filler the paragraphs before it: a table that fits starts the next page
  // with its heading; a table longer than a page still goes on over the
  // next, its caption row again on each.
  void tablesThatFitAPageArePrintedWhole_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("filler");
    QTest::addColumn<bool>("whole");
    QTest::newRow("fits after the filler") << 6 << 5 << true;
    QTest::newRow("crosses the page, fits on the next") << 20 << 30 << true;
    QTest::newRow("longer than a page") << 150 << 30 << false;
  }
  void tablesThatFitAPageArePrintedWhole() {
    QFETCH(int, rows);
    QFETCH(int, filler);
    QFETCH(bool, whole);
    Report::TDocument document;
    document.Title = QStringLiteral("Report");
    for (int i = 0; i < filler; ++i)
      document.paragraph(QStringLiteral("Filler line %1 of the page before the table.").arg(i));
    document.heading(QStringLiteral("Plans"));
    Report::TTable table;
    table.Rows.push_back({QStringLiteral("Row"), QStringLiteral("Stock")});
    for (int r = 0; r < rows; ++r)
      table.Rows.push_back({QStringLiteral("r%1").arg(r), QString::number(1000 + r)});
    document.table(table);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("table.pdf"));
    {
      QPdfWriter writer(path);
      writer.setPageSize(QPageSize(QPageSize::A4));
      writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
      Report::Print(document, writer);
    }
    QString error;
    const std::optional<PdfText> pdf = readPdf(path, &error);
    if (!pdf)
      QSKIP("pdftotext is not installed (poppler-utils; scripts/install-deps.sh installs it)");
    QVERIFY2(error.isEmpty(), qPrintable(error));
    std::map<QString, int> pageOf;
    int captions = 0;
    for (const PdfWord &word : pdf->words) {
      pageOf.emplace(word.text, word.page);
      captions += word.text == QStringLiteral("Stock");
    }
    const int first = pageOf[QStringLiteral("1000")], last = pageOf[QString::number(1000 + rows - 1)];
    QVERIFY(first > 0 && last > 0);
    if (whole) {
      QCOMPARE(last, first);
      QCOMPARE(pageOf[QStringLiteral("Plans")], first);
      QCOMPARE(captions, 1);
    } else {
      QVERIFY(last > first);
      QCOMPARE(captions, last - first + 1);
    }
  }

  void axisStepsAreRound_data() {
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("decimals");
    QTest::newRow("100000 copies") << 0.0 << 100000.0 << 6 << true << 20000.0 << 6 << 0;
    QTest::newRow("262143 copies") << 0.0 << 262143.0 << 5 << true << 100000.0 << 3 << 0;
    QTest::newRow("fives") << 0.0 << 50.0 << 11 << true << 5.0 << 11 << 0;
    QTest::newRow("tens") << 0.0 << 50.0 << 10 << true << 10.0 << 6 << 0;
    QTest::newRow("copies are whole") << 0.0 << 3.0 << 20 << true << 1.0 << 4 << 0;
    QTest::newRow("profits") << 12.0 << 47.0 << 5 << false << 10.0 << 3 << 0;
    QTest::newRow("shares") << 0.0 << 0.43 << 6 << false << 0.1 << 5 << 1;
    QTest::newRow("one value") << 5.0 << 5.0 << 4 << false << 1.0 << 1 << 0;
  }
  void axisStepsAreRound() {
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(int, ticks);
    QFETCH(bool, whole);
    QFETCH(double, step);
    QFETCH(int, count);
    QFETCH(int, decimals);
    QCOMPARE(ChartScale::AxisStep(low, high, ticks, whole), step);
    QCOMPARE(ChartScale::TickCount(low, high, step), count);
    QCOMPARE(ChartScale::StepDecimals(step), decimals);
  }

  void axisRangesRoundToTheStep() {
    QCOMPARE(ChartScale::RoundDown(12, 10), 10.0);
    QCOMPARE(ChartScale::RoundUp(47, 10), 50.0);
    QCOMPARE(ChartScale::RoundUp(-0.5, 0.2), -0.4);
    QCOMPARE(ChartScale::StepDecimals(0.5), 1);
    QCOMPARE(ChartScale::StepDecimals(0.02), 2);
  }

  // The rule of a money figure as the seller reads it, in the details
  // window and the report alike, by the examples of its header.
  void moneyReadsToTheKopeck_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<char>("separator");
    QTest::addColumn<QString>("text");
    const double infinity = std::numeric_limits<double>::infinity();
    QTest::newRow("many decimals") << 17.446484 << ',' << "17,45";
    QTest::newRow("whole") << 30.0 << ',' << "30,00";
    QTest::newRow("a result table's profit") << 15.384 << ',' << "15,38";
    QTest::newRow("fifteen digits") << 77906.1750924979 << ',' << "77906,18";
    QTest::newRow("a gap") << 0.2328 << ',' << "0,23";
    QTest::newRow("a half as the exact text has it") << 2.675 << ',' << "2,68";
    QTest::newRow("up to a whole") << 0.995 << ',' << "1,00";
    QTest::newRow("up to a new digit") << 99.996 << ',' << "100,00";
    QTest::newRow("negative") << -2.5 << ',' << "-2,50";
    QTest::newRow("negative to zero") << -0.004 << ',' << "0,00";
    QTest::newRow("tiny") << 0.00001 << ',' << "0,00";
    QTest::newRow("negative zero") << -0.0 << ',' << "0,00";
    QTest::newRow("the largest with kopecks") << 999999999999999.4 << ',' << "999999999999999,00";
    QTest::newRow("beyond the kopeck's reach") << 1e15 << ',' << "1E15";
    QTest::newRow("infinity") << infinity << ',' << "INF";
    QTest::newRow("not a number") << std::nan("") << ',' << "NAN";
    QTest::newRow("a point") << 17.446484 << '.' << "17.45";
  }
  void moneyReadsToTheKopeck() {
    QFETCH(double, value);
    QFETCH(char, separator);
    QFETCH(QString, text);
    QCOMPARE(ReportText::kopecks(value, separator), text);
  }

  void reportHoldsEveryFigureWhole_data() {
    QTest::addColumn<int>("levels");
    QTest::addColumn<int>("largest");
    QTest::newRow("the example") << 6 << 50;
    QTest::newRow("20 columns") << 20 << 1000;
    QTest::newRow("99 columns up to 262143") << MaxLevelCount << 262143;
  }
  // Regression: the report broke captions inside words ("Извести/я",
  // "Спр/ос"), wrapped profits, stacked digits one per line, let a table of
  // 99 columns run off the page after its 40th, and printed the window's
  // hints.
  void reportHoldsEveryFigureWhole() {
    QFETCH(int, levels);
    QFETCH(int, largest);
    TForm1 form;
    form.DoCreate();
    const TStockProblem problem = levels == 6 ? InitialExample() : widenDemand(form, levels, largest);
    DetailsWindow details;
    details.setTables(form.pricelist, form.demandlist, form.resultlist);
    details.show();
    QSignalSpy done(&details, &DetailsWindow::analysisFinished);
    details.showCalculation(problem, TOrderPlan{{31, 0, 30}}, false);
    // Above a few levels the best plans would take long: what was examined
    // by then is shown.
    if (levels > 6)
      details.stopAnalysis();
    QVERIFY(done.wait(60000));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("отчёт.pdf"));
    QString error;
    QVERIFY2(details.saveReport(path, &error), qPrintable(error));
    const std::optional<PdfText> pdf = readPdf(path, &error);
    if (!pdf)
      QSKIP("pdftotext is not installed (poppler-utils; scripts/install-deps.sh installs it)");
    QVERIFY2(error.isEmpty() && !pdf->words.empty(), qPrintable(error));

    // Every word of every text, each as often as the report prints it; the
    // report's time of day may have turned over meanwhile.
    std::map<QString, int> printed, expected;
    for (const PdfWord &word : pdf->words)
      ++printed[word.text];
    QStringList texts = Report::Texts(details.report());
    for (const QString &text : texts)
      for (const QString &word : wordsOf(text))
        if (!QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d\\.$")).match(word).hasMatch())
          ++expected[word];
    for (const auto &[word, count] : expected)
      QVERIFY2(printed[word] >= count,
               qPrintable(QStringLiteral("«%1»: %2 times of %3").arg(word).arg(printed[word]).arg(count)));
    // And, apart from what the report says it prints, every cell of the
    // main window's tables and of the window's own.
    QVERIFY(printed[QString::number(problem.Level[levels - 1])] >= 1);
    QStringList cells;
    for (const TStringGrid *grid : {form.pricelist, form.demandlist, form.resultlist})
      for (int r = 0; r < grid->RowCount(); ++r)
        for (int c = 0; c < grid->ColCount(); ++c)
          cells << QString::fromStdString(grid->GetCell(c, r));
    for (QTableWidget *table : {details.planTable(), details.topTable(), details.noSwitchTable(),
                                details.warningTable(), details.rangesTable()})
      for (int r = 0; r < table->rowCount(); ++r)
        for (int c = 0; c < table->columnCount(); ++c)
          if (table->item(r, c))
            cells << table->item(r, c)->text();
    for (const QString &cell : cells)
      for (const QString &word : wordsOf(cell))
        QVERIFY2(printed[word] >= 1, qPrintable(word));

    // No word with letters that is not a whole word of the report: no piece
    // of a broken word.
    for (const PdfWord &word : pdf->words)
      if (hasLetter(word.text))
        QVERIFY2(expected.count(word.text),
                 qPrintable(QStringLiteral("«%1» on page %2").arg(word.text).arg(word.page)));

    // In English, English throughout: the example's own texts are numbers
    // and the built-in names, so no word is Russian.
    if (TestLanguage() == TLanguage::English)
      for (const PdfWord &word : pdf->words)
        QVERIFY2(!word.text.contains(QRegularExpression(QStringLiteral("\\p{Cyrillic}"))),
                 qPrintable(QStringLiteral("«%1» on page %2").arg(word.text).arg(word.page)));

    // Nothing beyond the margins of 15 mm (42.5 points).
    for (const PdfWord &word : pdf->words) {
      const QSizeF page = pdf->pages[size_t(word.page - 1)];
      QVERIFY2(word.box.left() >= 42.5 - 1 && word.box.right() <= page.width() - 42.5 + 1,
               qPrintable(QStringLiteral("«%1» at %2 on page %3").arg(word.text).arg(word.box.left()).arg(word.page)));
    }

    // The window's hints stay in the window: a word of each ("Наведите
    // указатель на график…", "Подсказки строк…", "Двойной щелчок…").
    const QStringList hints = TestLanguage() == TLanguage::English
                                  ? QStringList{"Point", "tooltips", "click", "Double-click"}
                                  : QStringList{"Наведите", "Подсказки", "щелчок"};
    for (const PdfWord &word : pdf->words)
      QVERIFY2(!hints.contains(word.text), qPrintable(word.text));

    // The charts' texts are text, about as large as the report's own (a word
    // of 9-point text is 10 points high).
    int chartWords = 0;
    for (const PdfWord &word : pdf->words)
      if (word.text == Said("Распределение", "distribution") || word.text == Said("Доля", "Share")) {
        ++chartWords;
        QVERIFY2(word.box.height() >= 8.5, qPrintable(QString::number(word.box.height())));
      }
    // The demand chart's title and axis, and the days chart's axis when the
    // analysis came so far before it was stopped.
    QCOMPARE(chartWords, details.daysTable()->rowCount() > 0 ? 3 : 2);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!file.readAll().contains("/Subtype /Image"));
  }
};

ZAPAS_GUI_TEST_MAIN(ReportTest)
#include "ReportTest.moc"
