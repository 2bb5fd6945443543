// The main window's "=": the tables read as the layout says
// (document/TableReader.h), the search on its worker thread, the result
// table, and what the results of a file are.

#include "ui/main/Unit1.h"

#include "core/NumberText.h"
#include "document/TableReader.h"
#include "widgets/Application.h"
#include "widgets/Grids.h"
#include "ui/main/CaseDocument.h"
#include "ui/limits/Limits.h"
#include "ui/main/SearchJob.h"
#include "ui/main/Titles.h"

#include <algorithm>
#include <stdexcept>

bool TForm1::searchRunning() const { return Search->Running(); }

void TForm1::Button2Click(TObject *) {
  if (Search->Running())
    return;

  // Every input is read before anything is written: a text that is not a
  // number ends the command here, with the result table untouched, and the
  // cell it is in becomes current so that it can be corrected at once. The
  // status bar says in words what is wrong there; the box keeps its message.
  const TCaseTables tables = TablesOf(caseGrids());
  const TTablesRead read = ReadProblem(tables, DecimalSeparator());
  if (!read.Problem) {
    const TReadFault &fault = read.Fault;
    TStringGrid *grid = gridOf(fault.Cell.Table);
    goToCell(grid, fault.Cell.Col, fault.Cell.Row);
    showStatus(TableLayout::ShortCellName(fault.Cell, Titles->Names()) + QStringLiteral(" — ") +
               ReadingHint(fault.Kind, grid->GetCell(fault.Cell.Col, fault.Cell.Row), DecimalSeparator()));
    // The data checks of earlier tables say nothing of these.
    updateWarnings(false);
    std::rethrow_exception(fault.Error);
  }
  const TStockProblem &Problem = *read.Problem;

  ResultSeparator = DecimalSeparator();
  // Until a plan makes a profit, the best plan is to order nothing.
  const TOrderPlan Nothing{};
  const TPlanOutcome NothingOutcome = EvaluatePlan(Problem, Nothing);
  running_ = TCalculation{Problem, false, Nothing, NothingOutcome, false};
  running_->Limits = tables.Limits;
  runningTables_ = tables;
  changedDuringSearch_ = false;
  showResultsLimits(tables.Limits);
  Search->Start(Problem, tables.Limits);
  startProgress();
  writeResults(Nothing, NothingOutcome);
  // The data checks and faults shown are those of the last calculation.
  updateWarnings(false);
  noteResults(TResultsNote::Searching);
  updateActions();
  emit searchRunningChanged(true);
}

void TForm1::writeResults(const TOrderPlan &Plan, const TPlanOutcome &Outcome) {
  auto write = [this](const TTableCell &cell, double value) {
    resultlist->Cells[cell.Col][cell.Row] = FloatToStr(value, ResultSeparator);
  };
  for (int t = 0; t < TitleCount; ++t) {
    write(TableLayout::StockCell(t), Plan.Stock[t]);
    write(TableLayout::ProfitCell(t), Outcome.Profit[t]);
  }
  write(TableLayout::TotalCell(), Outcome.Total);
}

void TForm1::SearchImproved(const TOrderPlan &Plan, const TPlanOutcome &Outcome) {
  writeResults(Plan, Outcome);
  if (running_) {
    running_->HasPlan = true;
    running_->Plan = Plan;
    running_->Outcome = Outcome;
  }
}

void TForm1::fitResultColumns() {
  // Profits of up to 15 digits: each column as wide as its longest text,
  // and never narrower than the design's; a title's name as far as a
  // caption widens its column.
  for (int col = 1; col < resultlist->ColCount(); ++col) {
    int width = std::max(Scaled(60), captionWidth(resultlist, col));
    for (int row = 1; row < resultlist->RowCount(); ++row)
      width = std::max(width, resultlist->TextWidth(QString::fromStdString(resultlist->GetCell(col, row))));
    if (TableLayout::TitleOfCaption(TTable::Results, col, 0) < 0)
      width = std::max(width, resultlist->FitColWidth(col));
    resultlist->ColWidths[col] = width;
  }
}

void TForm1::SearchFinished(bool Cancelled, std::exception_ptr Error) {
  endProgress();
  std::optional<TCalculation> finished;
  finished.swap(running_);
  updateActions();
  emit searchRunningChanged(false);
  fitResultColumns();
  if (Error) {
    noteResults(TResultsNote::Overflow);
    try {
      std::rethrow_exception(Error);
    } catch (...) {
      TApplication::HandleException();
    }
    return;
  }
  if (!finished)
    return;
  finished->Cancelled = Cancelled;
  if (!finished->HasPlan && !Cancelled)
    if (const auto within = Search->WithinLimits()) {
      if (within->NoPlan) {
        // Not an answer: the table shows no plan at all.
        finished->NoPlanWithin = true;
        for (int t = 0; t < TitleCount; ++t)
          for (const TTableCell &cell : {TableLayout::StockCell(t), TableLayout::ProfitCell(t)})
            resultlist->Cells[cell.Col][cell.Row] = std::string();
        const TTableCell total = TableLayout::TotalCell();
        resultlist->Cells[total.Col][total.Row] = std::string();
      } else if (within->Best) {
        finished->AtALoss = true;
        finished->Plan = within->Best->Plan;
        finished->Outcome = within->Best->Outcome;
        writeResults(finished->Plan, finished->Outcome);
      }
    }
  lastCalculation_ = finished;
  tablesChanged_ = changedDuringSearch_;
  const QString examined = planCountText(Search->Examined(), Search->Side());
  const TResultsNote note = Cancelled
                                ? (finished->HasPlan ? TResultsNote::Cancelled : TResultsNote::CancelledWithoutProfit)
                            : finished->HasPlan      ? TResultsNote::Optimum
                            : finished->NoPlanWithin ? TResultsNote::NoPlanWithinLimits
                            : finished->AtALoss      ? TResultsNote::AtALossWithinLimits
                                                     : TResultsNote::NoProfit;
  searched_ = finished;
  searchedTables_ = runningTables_;
  if (searchedTables_)
    searchedTables_->Results = TablesOf(caseGrids()).Results;
  searchedNote_ = note;
  searchedExamined_ = examined;
  noteResults(tablesChanged_ ? TResultsNote::ChangedDuringSearch : note, examined);
  emit calculationFinished();
}

void TForm1::tablesLoaded() {
  // A file opened, the kept tables restored, or either undone or redone:
  // the result table holds what they brought, not a calculation of this
  // session, unless the texts are again exactly those of the last search.
  if (Search->Running())
    return; // the search's end says that the tables changed
  const TCaseTables now = TablesOf(caseGrids());
  fitResultColumns();
  // The names are no part of a calculation.
  const auto sameFigures = [&now](TCaseTables searched) {
    searched.Titles = now.Titles;
    return searched == now;
  };
  if (searched_ && searchedTables_ && sameFigures(*searchedTables_)) {
    lastCalculation_ = searched_;
    showResultsLimits(searched_->Limits);
    tablesChanged_ = false;
    noteResults(searchedNote_, searchedExamined_);
    emit calculationFinished();
    return;
  }
  // The plan of the result table, priced for these tables, is what the
  // details window explains; without one there is nothing to explain. The
  // caption marks the results (unless the file brought none at all).
  lastCalculation_.reset();
  tablesChanged_ = false;
  showResultsLimits(now.Limits);
  if (const std::optional<TStockProblem> Problem = ReadProblem(now, DecimalSeparator()).Problem) {
    try {
      TOrderPlan Plan{};
      bool inCube = true; // a plan that "=" could have found
      for (int t = 0; t < TitleCount; ++t) {
        const TTableCell stock = TableLayout::StockCell(t);
        Plan.Stock[t] = StrToInt(resultlist->GetCell(stock.Col, stock.Row));
        inCube = inCube && Plan.Stock[t] >= 0 && Plan.Stock[t] <= MaxLevel(*Problem);
      }
      if (!inCube)
        throw std::range_error("no plan of the search");
      const TPlanOutcome Outcome = EvaluatePlan(*Problem, Plan);
      TCalculation Loaded{*Problem, Outcome.Total > 0, Plan, Outcome, false};
      Loaded.FromFile = true;
      Loaded.Limits = now.Limits;
      lastCalculation_ = Loaded;
    } catch (...) {
      // No plan there (or none that can be priced): the texts stay as they are.
    }
  }
  bool anyResult = false;
  for (const auto &row : now.Results)
    for (const QString &text : row)
      anyResult = anyResult || !text.isEmpty();
  // Opening and restoring say so in the status bar after this.
  noteResults(anyResult ? TResultsNote::FromFile : TResultsNote::NoResults);
  emit calculationFinished();
}

void TForm1::onTablesEdited() {
  if (Search && Search->Running()) {
    changedDuringSearch_ = true;
  } else if (lastCalculation_ && !tablesChanged_) {
    tablesChanged_ = true;
    faultCount_ = 0;
    noteResults(lastCalculation_->FromFile ? TResultsNote::FromFileChanged : TResultsNote::ChangedAfterSearch);
  }
  emit tablesChanged();
}
