#include "ui/Unit1.h"

#include "platform/Grids.h"
#include "platform/NumberText.h"

#include <QFont>

#include <string>

TForm1 *Form1 = nullptr;

namespace {

// The window's own font: 8-point "MS Sans Serif", or the nearest sans.
QFont windowFont() {
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setStyleHint(QFont::SansSerif);
  font.setPointSize(8);
  return font;
}

// The buttons' captions: bold "Lucida Console" 19 pixels high, or the
// nearest monospace.
QFont buttonFont() {
  QFont font(QStringLiteral("Lucida Console"));
  font.setStyleHint(QFont::TypeWriter);
  font.setPixelSize(19);
  font.setBold(true);
  return font;
}

TStringGrid *makeGrid(QWidget *box, int width, int height, int cols, int rows, int colWidth, int fixedRows) {
  auto *grid = new TStringGrid(box);
  SetBounds(grid, 8, 15, width, height);
  SetAnchors(grid, akLeft | akTop | akRight | akBottom);
  grid->SetDefaultColWidth(colWidth);
  grid->SetDefaultRowHeight(16);
  grid->SetColCount(cols);
  grid->SetRowCount(rows);
  grid->SetFixedCols(1);
  grid->SetFixedRows(fixedRows);
  return grid;
}

TSpeedButton *makeButton(QWidget *box, int top, const QString &caption) {
  auto *button = new TSpeedButton(box);
  SetBounds(button, 410, top, 23, 22);
  SetAnchors(button, akTop | akRight);
  button->setFont(buttonFont());
  button->SetCaption(caption);
  return button;
}

// A number text of the built-in example, written with the regional decimal
// separator: "0.5" is "0,5" where the separator is a comma.
std::string decimal(std::string text) {
  for (char &c : text)
    if (c == '.')
      c = DecimalSeparator();
  return text;
}

} // namespace

TForm1::TForm1(QWidget *parent) : TForm(parent) {
  setWindowTitle(QStringLiteral("Проблема запасов"));
  setFont(windowFont());
  // The design's outer size 463 x 305 leaves this inner size on the desktop
  // it was drawn for.
  move(191, 113);
  resize(455, 271);
  SetBorderWidth(6);

  // Created in tab order: demand, prices, results.
  GroupBox1 = new TGroupBox(this);
  GroupBox1->SetCaption(QStringLiteral("Спрос на газету"));
  SetBounds(GroupBox1, 0, 92, 443, 92);
  demandlist = makeGrid(GroupBox1, 395, 69, 7, 4, 40, 0);
  SpeedButton1 = makeButton(GroupBox1, 16, QStringLiteral("+"));
  SpeedButton2 = makeButton(GroupBox1, 40, QStringLiteral("-"));

  GroupBox2 = new TGroupBox(this);
  GroupBox2->SetCaption(QStringLiteral("Цены на газету"));
  SetBounds(GroupBox2, 0, 0, 443, 92);
  pricelist = makeGrid(GroupBox2, 428, 69, 7, 4, 60, 1);
  pricelist->SetShowHint(false);

  GroupBox3 = new TGroupBox(this);
  GroupBox3->SetCaption(QStringLiteral("Итоги"));
  SetBounds(GroupBox3, 0, 184, 443, 75);
  resultlist = makeGrid(GroupBox3, 395, 52, 5, 3, 60, 1);
  Button2 = makeButton(GroupBox3, 16, QStringLiteral("="));

  SetAlign(GroupBox2, TAlign::alTop);
  SetAlign(GroupBox3, TAlign::alBottom);
  SetAlign(GroupBox1, TAlign::alClient);

  // The first tab stop has the focus when the window opens.
  demandlist->setFocus(Qt::OtherFocusReason);

  OnCreate = [this](TObject *Sender) { FormCreate(Sender); };
  SpeedButton1->OnClick = [this](TObject *Sender) { SpeedButton1Click(Sender); };
  SpeedButton2->OnClick = [this](TObject *Sender) { SpeedButton2Click(Sender); };
  Button2->OnClick = [this](TObject *Sender) { Button2Click(Sender); };
}

TForm1::~TForm1() = default;

void TForm1::FormCreate(TObject *) {
  static const char *const priceTexts[4][7] = {
      {"", "Закупка", "Продажа", "Сдача", "-> Известия", "-> Правда", "-> SPID-инфо"},
      {"Известия", "0.5", "1.0", "0.2", "", "0.4", "0.0"},
      {"Правда", "0.7", "1.2", "0.3", "0.6", "", "0.1"},
      {"SPID-инфо", "1.0", "2.0", "0.4", "0.3", "0.5", ""},
  };
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 7; ++col)
      pricelist->Cells[col][row] = row == 0 || col == 0 ? std::string(priceTexts[row][col]) : decimal(priceTexts[row][col]);

  static const char *const demandTexts[4][7] = {
      {"Спрос", "0", "10", "20", "30", "40", "50"},
      {"Известия", "3", "17", "37", "29", "12", "2"},
      {"Правда", "4", "24", "33", "20", "12", "7"},
      {"SPID-инфо", "6", "12", "43", "27", "10", "2"},
  };
  demandlist->ColWidths[0] = 64;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 7; ++col)
      demandlist->Cells[col][row] = demandTexts[row][col];

  static const char *const resultCaptions[5] = {"", "Известия", "Правда", "SPID-инфо", "Итого"};
  for (int col = 0; col < 5; ++col)
    resultlist->Cells[col][0] = resultCaptions[col];
  resultlist->Cells[0][1] = "Запас";
  resultlist->Cells[0][2] = "Прибыль";
}

void TForm1::SpeedButton1Click(TObject *) {
  if (demandlist->ColCount() < MaxDemandColumns)
    demandlist->SetColCount(demandlist->ColCount() + 1);
}

void TForm1::SpeedButton2Click(TObject *) {
  if (demandlist->ColCount() > MinDemandColumns)
    demandlist->SetColCount(demandlist->ColCount() - 1);
}

void TForm1::Button2Click(TObject *) {}
