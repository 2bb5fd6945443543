// The plan limits in the window: the dialog's faults, named in the dialog
// with nothing changed, its reading and "Сбросить"; "=" within the limits,
// the caption and tooltip that say so, limits no plan meets, and the limits
// as part of the tables' document (undo, a case file saved and opened).

#include "tests/support/GuiTestSupport.h"

#include "core/NumberText.h"
#include "document/CaseFile.h"
#include "document/TableReader.h"
#include "widgets/Grids.h"
#include "ui/main/CaseDocument.h"
#include "ui/limits/Limits.h"
#include "ui/limits/LimitsDialog.h"
#include "ui/main/SearchJob.h"
#include "ui/main/Titles.h"
#include "ui/main/Unit1.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include <functional>
#include <memory>

namespace {

// A field of the dialog and the text typed into it.
struct TTyped {
  TLimitField Field;
  int Title;
  const char *Text;
};
using Typing = QList<TTyped>;

TPlanLimits budgetOf(double Budget) {
  TPlanLimits Limits;
  Limits.Budget = Budget;
  return Limits;
}

// The best plan within Limits as the model finds it, and whether there is one.
std::optional<TOrderPlan> modelBest(const TStockProblem &Problem, const TPlanLimits &Limits) {
  std::optional<TOrderPlan> Best;
  TSearchControl Control;
  SearchBestPlan(
      Problem, Limits, [&](const TOrderPlan &Plan, const TPlanOutcome &) { Best = Plan; }, Control);
  return Best;
}

} // namespace

Q_DECLARE_METATYPE(Typing)

class LimitsTest : public QObject {
  Q_OBJECT
  std::unique_ptr<TForm1> form_;

  void calculate() {
    form_->Button2->Click();
    QTRY_VERIFY_WITH_TIMEOUT(!form_->Search->Running(), 20000);
  }
  std::string cell(int Col, int Row) const { return form_->resultlist->Cells[Col][Row]; }
  // The window's tables as "=" reads them.
  TStockProblem problem() const {
    return *ReadProblem(TablesOf({form_->pricelist, form_->demandlist, form_->resultlist}), DecimalSeparator()).Problem;
  }

private slots:
  void init() {
    form_ = std::make_unique<TForm1>();
    form_->DoCreate();
  }
  void cleanup() { form_.reset(); }

  // Each fault is named under the fields, and "OK" leaves the dialog open
  // with the limits it was given.
  void dialogNamesTheFault_data() {
    QTest::addColumn<Typing>("typed");
    QTest::addColumn<QString>("fault");
    QTest::newRow("text in the budget") << Typing{{TLimitField::Budget, -1, "много"}}
                                        << Said("Бюджет: «много» — не число", "Budget: “много” is not a number");
    QTest::newRow("a negative budget") << Typing{{TLimitField::Budget, -1, "-5"}}
                                       << Said("Бюджет: бюджет меньше 0", "Budget: the budget is below 0");
    QTest::newRow("a fraction of a copy")
        << Typing{{TLimitField::Space, -1, "10,5"}}
        << Said("Место: «10,5» — не целое число копий", "Space: “10,5” is not a whole number of copies");
    QTest::newRow("a minimum above its maximum")
        << Typing{{TLimitField::MinStock, 1, "20"}, {TLimitField::MaxStock, 1, "10"}}
        << Said("Правда: наименьший запас: наименьший запас больше наибольшего",
                "Pravda: minimum stock: the minimum stock is above the maximum");
    QTest::newRow("a share above 100 %") << Typing{{TLimitField::MaxHandBackShare, 2, "120"}}
                                         << Said("SPID-инфо: доля сдачи: 120 % — вне пределов от 0 до 100 %",
                                                 "SPID-info: return share: 120 % is outside 0 to 100 %");
    QTest::newRow("text in a service level")
        << Typing{{TLimitField::MinFillRate, 0, "90%"}}
        << Said("Известия: уровень обслуживания: «90%» — не число", "Izvestia: service level: “90%” is not a number");
    QTest::newRow("a space above 2^53") << Typing{{TLimitField::Space, -1, "9007199254740993"}}
                                        << Said("Место: число копий больше 9007199254740992",
                                                "Space: more than 9007199254740992 copies");
    QTest::newRow("a stock above 2147483647") << Typing{{TLimitField::MaxStock, 0, "2147483648"}}
                                              << Said("Известия: наибольший запас: число копий больше 2147483647",
                                                      "Izvestia: maximum stock: more than 2147483647 copies");
    QTest::newRow("a space beyond 64 bits")
        << Typing{{TLimitField::Space, -1, "99999999999999999999"}}
        << Said("Место: число копий больше 9007199254740992", "Space: more than 9007199254740992 copies");
    QTest::newRow("a negative space in digits")
        << Typing{{TLimitField::Space, -1, "-3000000000"}}
        << Said("Место: «-3000000000» — не целое число копий", "Space: “-3000000000” is not a whole number of copies");
    QTest::newRow("the first of two faults") << Typing{{TLimitField::Space, -1, "-1"}, {TLimitField::Budget, -1, "x"}}
                                             << Said("Бюджет: «x» — не число", "Budget: “x” is not a number");
  }

  void dialogNamesTheFault() {
    QFETCH(Typing, typed);
    QFETCH(QString, fault);
    const TPlanLimits before = budgetOf(10);
    TLimitsDialog dialog(nullptr, before, BuiltInTitleNames(), ',');
    for (const TTyped &t : typed)
      dialog.Field(t.Field, t.Title)->setText(QString::fromUtf8(t.Text));
    dialog.show();
    dialog.OkButton->click();
    QCOMPARE(dialog.Message->text(), fault);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(dialog.Limits() == before);
  }

  // The dialog refused a space above 2147483647 that case files and JSON
  // lines take: it opens such limits and takes back its own texts, up to
  // the same 2^53.
  void dialogTakesTheRangeTheFilesTake_data() {
    QTest::addColumn<qint64>("space");
    QTest::addColumn<int>("maxStock");
    QTest::newRow("a space above 32 bits") << qint64(3000000000) << 7;
    QTest::newRow("the largest space") << qint64(9007199254740992) << 2147483646;
  }
  void dialogTakesTheRangeTheFilesTake() {
    QFETCH(qint64, space);
    QFETCH(int, maxStock);
    TPlanLimits limits;
    limits.Space = space;
    limits.MaxStock[1] = maxStock;
    TLimitsDialog dialog(nullptr, limits, BuiltInTitleNames(), ',');
    QCOMPARE(dialog.Field(TLimitField::Space)->text(), QString::number(space));
    dialog.show();
    dialog.OkButton->click();
    QCOMPARE(dialog.Message->text(), QString());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(dialog.Limits() == limits);
  }

  // Empty fields are no limits, percentages are shares, numbers are read
  // with the decimal separator; "Сбросить" empties every field.
  void dialogReadsTheFieldsAndResets() {
    TLimitsDialog dialog(nullptr, TPlanLimits{}, BuiltInTitleNames(), ',');
    dialog.Field(TLimitField::Budget)->setText(QStringLiteral(" 45,5 "));
    dialog.Field(TLimitField::MinStock, 0)->setText(QStringLiteral("5"));
    dialog.Field(TLimitField::MinFillRate, 1)->setText(QStringLiteral("90"));
    dialog.Field(TLimitField::MaxHandBackShare, 2)->setText(QStringLiteral("2,5"));
    dialog.show();
    dialog.OkButton->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    TPlanLimits expected;
    expected.Budget = 45.5;
    expected.MinStock[0] = 5;
    expected.MinFillRate[1] = 0.9;
    expected.MaxHandBackShare[2] = 0.025;
    QVERIFY(dialog.Limits() == expected);

    TLimitsDialog again(nullptr, expected, BuiltInTitleNames(), ',');
    QCOMPARE(again.Field(TLimitField::Budget)->text(), QStringLiteral("45,5"));
    QCOMPARE(again.Field(TLimitField::MinFillRate, 1)->text(), QStringLiteral("90"));
    QCOMPARE(again.Field(TLimitField::MaxHandBackShare, 2)->text(), QStringLiteral("2,5"));
    again.show();
    again.ResetButton->click();
    QVERIFY(again.Field(TLimitField::Budget)->text().isEmpty());
    QVERIFY(again.Field(TLimitField::MinStock, 0)->text().isEmpty());
    again.OkButton->click();
    QVERIFY(again.Limits() == TPlanLimits{});
  }

  // "=" finds the model's best plan within the limits; the caption says the
  // results are within limits and the tooltip lists them; undoing the
  // limits makes the results those of earlier tables.
  void calculationKeepsWithinTheLimits() {
    const TPlanLimits limits = budgetOf(20);
    const std::optional<TOrderPlan> best = modelBest(problem(), limits);
    QVERIFY(best);
    form_->Document->SetLimits(limits);
    QVERIFY(form_->Limits->Value() == limits);
    calculate();
    for (int t = 0; t < TitleCount; ++t)
      QCOMPARE(cell(1 + t, 1), std::to_string(best->Stock[t]));
    QVERIFY(MeetsLimits(problem(), limits, *best));
    QVERIFY2(form_->GroupBox3->title().startsWith(Said("Итоги с ограничениями", "Results with limits")),
             qPrintable(form_->GroupBox3->title()));
    QVERIFY2(form_->GroupBox3->toolTip().contains(Said("бюджет 20", "budget 20")),
             qPrintable(form_->GroupBox3->toolTip()));
    QCOMPARE(form_->statusText(), Said("Расчёт окончен: в итогах лучший план в пределах ограничений",
                                       "Calculation done: the results show the best plan within the limits"));
    QVERIFY(form_->lastCalculation()->Limits == limits);

    form_->Document->UndoStack()->undo();
    QVERIFY(!form_->Limits->IsSet());
    QVERIFY(form_->tablesChangedSinceCalculation());
  }

  // Limits no plan meets: the status says so in words, with no error box,
  // and the result table holds no plan.
  void noPlanWithinTheLimitsIsNotAnAnswer() {
    TPlanLimits limits;
    limits.MinStock[0] = 51; // above the largest level, 50
    limits.Space = 50;
    form_->Document->SetLimits(limits);
    calculate();
    QCOMPARE(form_->statusText(),
             Said("Ни один план не укладывается в ограничения: ослабьте их («Расчёт» → «Ограничения…»)",
                  "No plan meets the limits: relax them (“Calculation” → “Limits…”)"));
    QVERIFY2(form_->GroupBox3->title().contains(Said("не ответ", "no answer")), qPrintable(form_->GroupBox3->title()));
    QVERIFY(form_->lastCalculation()->NoPlanWithin);
    for (int t = 0; t < TitleCount; ++t)
      QCOMPARE(cell(1 + t, 1), std::string());
    QCOMPARE(cell(4, 2), std::string());
  }

  // A least stock above the largest level was answered as "no plan meets
  // the limits": the plans with that stock are searched, and the best of
  // them is the answer.
  void leastStockAboveTheLevelsIsSearched() {
    TPlanLimits limits;
    limits.MinStock[0] = 51; // above the largest level, 50
    form_->Document->SetLimits(limits);
    calculate();
    QCOMPARE(form_->statusText(), Said("Расчёт окончен: в итогах лучший план в пределах ограничений",
                                       "Calculation done: the results show the best plan within the limits"));
    QVERIFY(!form_->lastCalculation()->NoPlanWithin);
    QCOMPARE(cell(1, 1), std::string("51"));
    QCOMPARE(cell(2, 1), std::string("0"));
    QCOMPARE(cell(3, 1), std::string("30"));
  }

  // Every plan within the limits loses money (every copy costs more than
  // it sells for, and title 0 must stock one): the best of them is shown,
  // as the ranking within the limits gives it, and said to be at a loss.
  void everyPlanAtALossShowsTheBestOfThem() {
    for (int row = 1; row <= TitleCount; ++row)
      form_->pricelist->Cells[1][row] = "5";
    TPlanLimits limits;
    limits.MinStock[0] = 1;
    form_->Document->SetLimits(limits);
    const std::vector<TRankedPlan> best = SearchTopPlans(problem(), limits, 1);
    QCOMPARE(best.size(), size_t(1));
    QVERIFY(best[0].Outcome.Total < 0);
    calculate();
    QCOMPARE(form_->statusText(),
             Said("В пределах ограничений каждый план убыточен: в итогах наименее убыточный из них",
                  "Every plan within the limits loses money: the results show the one that loses least"));
    QVERIFY(form_->lastCalculation()->AtALoss);
    for (int t = 0; t < TitleCount; ++t)
      QCOMPARE(cell(1 + t, 1), std::to_string(best[0].Plan.Stock[t]));
  }

  // Saved with the tables and opened again, the limits come back; an
  // opened file's limits replace the window's, undoably.
  void limitsTravelWithTheCaseFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("limits.zapas"));
    TPlanLimits limits = budgetOf(33.5);
    limits.MaxHandBackShare[1] = 0.1;
    form_->Document->SetLimits(limits);
    QVERIFY(form_->Document->SaveTo(path));
    init(); // another window, with no file open and no limits
    QVERIFY(!form_->Limits->IsSet());
    QVERIFY(form_->Document->Open(path));
    QVERIFY(form_->Limits->Value() == limits);
    form_->Document->UndoStack()->undo();
    QVERIFY(form_->Limits->Value() == TPlanLimits{});
  }
};

ZAPAS_GUI_TEST_MAIN(LimitsTest)
#include "LimitsTest.moc"
