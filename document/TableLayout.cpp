#include "document/Translations.h"
#include "document/TableLayout.h"

namespace {

QString quoted(const QString &Text) { return LayerText("TableLayout", "«%1»").arg(Text); }

// The example's number texts with a point for the separator, [row][column]
// from the first cell that is not a caption.
constexpr const char *ExamplePrices[TCaseTables::PriceRows][TCaseTables::PriceCols] = {
    {"0.5", "1.0", "0.2", "", "0.4", "0.0"},
    {"0.7", "1.2", "0.3", "0.6", "", "0.1"},
    {"1.0", "2.0", "0.4", "0.3", "0.5", ""},
};
constexpr int ExampleLevels = TableLayout::InitialDemandColumns - 1;
constexpr const char *ExampleDemand[TCaseTables::DemandRows][ExampleLevels] = {
    {"0", "10", "20", "30", "40", "50"},
    {"3", "17", "37", "29", "12", "2"},
    {"4", "24", "33", "20", "12", "7"},
    {"6", "12", "43", "27", "10", "2"},
};

} // namespace

namespace TableLayout {

TTableShape Shape(TTable Table) {
  switch (Table) {
  case TTable::Prices: return {1 + TCaseTables::PriceCols, 1 + TCaseTables::PriceRows, 1, 1};
  case TTable::Demand: return {InitialDemandColumns, TCaseTables::DemandRows, 1, 0};
  case TTable::Results: break;
  }
  return {1 + TCaseTables::ResultCols, 1 + TCaseTables::ResultRows, 1, 1};
}

QString TableCaption(TTable Table) {
  switch (Table) {
  case TTable::Prices: return LayerText("TableLayout", "Цены на газету");
  case TTable::Demand: return LayerText("TableLayout", "Спрос на газету");
  case TTable::Results: break;
  }
  return LayerText("TableLayout", "Итоги");
}

bool IsCaption(TTable Table, int Col, int Row) {
  const TTableShape S = Shape(Table);
  return Col >= 0 && Row >= 0 && (Col < S.FixedCols || Row < S.FixedRows);
}

int TitleOfCaption(TTable Table, int Col, int Row) {
  auto title = [](int Index, int First) {
    return Index >= First && Index < First + TitleNameCount ? Index - First : -1;
  };
  if (Table != TTable::Results && Col == 0)
    return title(Row, 1);
  if (Table == TTable::Prices && Row == 0)
    return title(Col, ShareCell(0, 0).Col);
  if (Table == TTable::Results && Row == 0)
    return title(Col, 1);
  return -1;
}

int TitleOfCell(TTable Table, int Col, int Row) {
  if (Table == TTable::Results)
    return TitleOfCaption(Table, Col, 0);
  return TitleOfCaption(Table, 0, Row);
}

QString UnreadCellNote(TTable Table, int Col, int Row) {
  for (int Title = 0; Title < TitleCount; ++Title) {
    const TTableCell Diagonal = ShareCell(Title, Title);
    if (Table == Diagonal.Table && Col == Diagonal.Col && Row == Diagonal.Row)
      return LayerText("TableLayout", "Не читается: газета не заменяет сама себя");
  }
  return {};
}

QString CaptionText(TTable Table, int Col, int Row, const TTitleNames &Names) {
  if (const int Title = TitleOfCaption(Table, Col, Row); Title >= 0)
    return (Table == TTable::Prices && Row == 0 ? QStringLiteral("-> ") : QString()) +
           Names[static_cast<std::size_t>(Title)];
  switch (Table) {
  case TTable::Prices:
    if (Row == 0 && Col >= 1 && Col <= 3)
      return std::array{LayerText("TableLayout", "Закупка"), LayerText("TableLayout", "Продажа"),
                        LayerText("TableLayout", "Сдача")}[std::size_t(Col - 1)];
    break;
  case TTable::Demand:
    if (Col == 0 && Row == 0)
      return LayerText("TableLayout", "Спрос");
    break;
  case TTable::Results:
    if (Row == 0 && Col == TotalCell().Col)
      return LayerText("TableLayout", "Итого");
    if (Col == 0 && Row == StockCell(0).Row)
      return LayerText("TableLayout", "Запас");
    if (Col == 0 && Row == ProfitCell(0).Row)
      return LayerText("TableLayout", "Прибыль");
    break;
  }
  return QString();
}

QString CellDescription(const TTableCell &Cell, const TTitleNames &Names) {
  // The table by its box's caption, the row by its caption, the column by
  // its caption where the table has a caption row.
  const QString RowName = CaptionText(Cell.Table, 0, Cell.Row, Names);
  const QString ColName = Shape(Cell.Table).FixedRows > 0 ? CaptionText(Cell.Table, Cell.Col, 0, Names) : QString();
  return LayerText("TableLayout", "%1, строка %2, столбец %3")
      .arg(quoted(TableCaption(Cell.Table)), RowName.isEmpty() ? QString::number(Cell.Row) : quoted(RowName),
           ColName.isEmpty() ? QString::number(Cell.Col) : quoted(ColName));
}

QString ShortCellName(const TTableCell &Cell, const TTitleNames &Names) {
  const QString RowName = quoted(CaptionText(Cell.Table, 0, Cell.Row, Names));
  if (Cell.Table == TTable::Demand)
    return Cell.Row == 0
               ? LayerText("TableLayout", "Уровень спроса, столбец %1").arg(Cell.Col)
               : LayerText("TableLayout", "Частота спроса %1, столбец %2").arg(RowName, QString::number(Cell.Col));
  return LayerText("TableLayout", "Цены, %1, %2").arg(RowName, quoted(CaptionText(Cell.Table, Cell.Col, 0, Names)));
}

} // namespace TableLayout

const QString *TextAt(const TCaseTables &Tables, const TTableCell &Cell) {
  return TextAt(const_cast<TCaseTables &>(Tables), Cell);
}

QString *TextAt(TCaseTables &Tables, const TTableCell &Cell) {
  // The texts begin at the first cell that is not a caption.
  const TTableShape S = TableLayout::Shape(Cell.Table);
  const int Row = Cell.Row - S.FixedRows, Col = Cell.Col - S.FixedCols;
  auto at = [Row, Col](auto &Texts) -> QString * {
    if (Row < 0 || Col < 0 || std::size_t(Row) >= Texts.size() || std::size_t(Col) >= Texts[0].size())
      return nullptr;
    return &Texts[std::size_t(Row)][std::size_t(Col)];
  };
  switch (Cell.Table) {
  case TTable::Prices: return at(Tables.Prices);
  case TTable::Demand: return at(Tables.Demand);
  case TTable::Results: break;
  }
  return at(Tables.Results);
}

TCaseTables BuiltInTables(char Separator) {
  auto decimal = [Separator](const char *Text) {
    QString Written = QString::fromLatin1(Text);
    Written.replace(QLatin1Char('.'), QLatin1Char(Separator));
    return Written;
  };
  TCaseTables Tables;
  for (std::size_t r = 0; r < Tables.Prices.size(); ++r)
    for (std::size_t c = 0; c < Tables.Prices[r].size(); ++c)
      Tables.Prices[r][c] = decimal(ExamplePrices[r][c]);
  for (std::size_t r = 0; r < Tables.Demand.size(); ++r)
    for (std::size_t c = 0; c < std::size_t(ExampleLevels); ++c)
      Tables.Demand[r][c] = QString::fromLatin1(ExampleDemand[r][c]);
  return Tables;
}
