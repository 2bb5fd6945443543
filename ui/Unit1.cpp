#include "ui/Unit1.h"

#include "model/StockModel.h"
#include "platform/Application.h"
#include "platform/Float.h"
#include "platform/Grids.h"
#include "platform/NumberText.h"
#include "ui/CaseDocument.h"
#include "ui/RangeCommands.h"
#include "ui/SearchJob.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>
#include <QFont>
#include <QLocale>
#include <QProgressDialog>
#include <QTimer>

#include <string>

TForm1 *Form1 = nullptr;

const char *const TForm1::CancelledCaption = "Итоги: поиск прерван, лучший из проверенных планов";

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

  Document = new TCaseDocument(this, {pricelist, demandlist, resultlist});
  Ranges = new TRangeCommands(this, {demandlist, pricelist, resultlist}, demandlist, MaxDemandColumns,
                              Document->UndoStack());
  addActions({Document->OpenAction, Document->SaveAction, Document->SaveAsAction, Document->RestoreAction,
              Document->UndoAction, Document->RedoAction, Ranges->CopyAction, Ranges->CutAction, Ranges->PasteAction,
              Ranges->ClearAction, Ranges->SelectAllAction});
  setAcceptDrops(true);
  for (TStringGrid *grid : {demandlist, pricelist, resultlist})
    grid->InplaceEditor()->installEventFilter(this);

  OnCreate = [this](TObject *Sender) {
    FormCreate(Sender);
    // Changes count from the initial texts on.
    Document->Start();
  };
  SpeedButton1->OnClick = [this](TObject *Sender) { SpeedButton1Click(Sender); };
  SpeedButton2->OnClick = [this](TObject *Sender) { SpeedButton2Click(Sender); };
  Button2->OnClick = [this](TObject *Sender) { Button2Click(Sender); };

  Search = new TSearchJob(this);
  connect(Search, &TSearchJob::Improved, this, &TForm1::SearchImproved);
  connect(Search, &TSearchJob::Finished, this, &TForm1::SearchFinished);
  ProgressTimer = new QTimer(this);
  connect(ProgressTimer, &QTimer::timeout, this, &TForm1::UpdateProgress);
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

void TForm1::Button2Click(TObject *) {
  if (Search->Running())
    return;

  // Every input is read before anything is written: a text that is not a
  // number ends the command here, with the result table untouched.
  const char Separator = DecimalSeparator();
  auto readFloat = [&](TStringGrid *grid, int col, int row) {
    return StoreDouble(StrToFloat(grid->Cells[col][row], Separator));
  };
  TStockProblem Problem{};
  Problem.SwitchShare[0][1] = readFloat(pricelist, 5, 1);
  Problem.SwitchShare[0][2] = readFloat(pricelist, 6, 1);
  Problem.SwitchShare[1][0] = readFloat(pricelist, 4, 2);
  Problem.SwitchShare[1][2] = readFloat(pricelist, 6, 2);
  Problem.SwitchShare[2][0] = readFloat(pricelist, 4, 3);
  Problem.SwitchShare[2][1] = readFloat(pricelist, 5, 3);
  for (int t = 0; t < TitleCount; ++t) {
    Problem.PurchasePrice[t] = readFloat(pricelist, 1, t + 1);
    Problem.SalePrice[t] = readFloat(pricelist, 2, t + 1);
    Problem.ReturnPrice[t] = readFloat(pricelist, 3, t + 1);
  }
  Problem.LevelCount = demandlist->ColCount() - 1;
  for (int k = 0; k < Problem.LevelCount; ++k)
    Problem.Level[k] = StrToInt(demandlist->Cells[k + 1][0]);
  for (int t = 0; t < TitleCount; ++t)
    for (int k = 0; k < Problem.LevelCount; ++k)
      Problem.Frequency[t][k] = StrToInt(demandlist->Cells[k + 1][t + 1]);
  NormaliseFrequencies(Problem);

  ResultSeparator = Separator;
  GroupBox3->SetCaption(QStringLiteral("Итоги"));
  Search->Start(Problem);
  Document->SetSearchRunning(true);
  QTimer::singleShot(ProgressDelayMs, this, [this] {
    if (Search->Running())
      ShowProgress();
  });
}

void TForm1::SearchImproved(const TOrderPlan &Plan, const TPlanOutcome &Outcome) {
  for (int t = 0; t < TitleCount; ++t) {
    resultlist->Cells[t + 1][1] = FloatToStr(Plan.Stock[t], ResultSeparator);
    resultlist->Cells[t + 1][2] = FloatToStr(Outcome.Profit[t], ResultSeparator);
  }
  resultlist->Cells[4][2] = FloatToStr(Outcome.Total, ResultSeparator);
}

void TForm1::SearchFinished(bool Cancelled, std::exception_ptr Error) {
  Document->SetSearchRunning(false);
  ProgressTimer->stop();
  if (Progress)
    Progress->hide();
  if (Cancelled)
    GroupBox3->SetCaption(QString::fromUtf8(CancelledCaption));
  if (Error) {
    try {
      std::rethrow_exception(Error);
    } catch (...) {
      TApplication::HandleException();
    }
  }
}

void TForm1::ShowProgress() {
  if (!Progress) {
    Progress = new QProgressDialog(this);
    Progress->setWindowTitle(windowTitle());
    Progress->setCancelButtonText(QStringLiteral("Отмена"));
    Progress->setRange(0, 1000);
    Progress->setMinimumDuration(0);
    Progress->setAutoClose(false);
    Progress->setAutoReset(false);
    Progress->setWindowModality(Qt::WindowModal);
    connect(Progress, &QProgressDialog::canceled, Search, &TSearchJob::Cancel);
  }
  Progress->reset();
  UpdateProgress();
  Progress->show();
  ProgressTimer->start(100);
}

void TForm1::UpdateProgress() {
  if (!Progress)
    return;
  const uint64_t Examined = Search->Examined();
  const uint64_t Total = Search->Total();
  const QLocale Locale;
  // Beyond 64 bits the total is shown as the cube it is.
  const QString TotalText = Total == UINT64_MAX ? Search->SideText() + QStringLiteral("³") : Locale.toString(Total);
  Progress->setLabelText(QStringLiteral("Проверено планов: %1 из %2").arg(Locale.toString(Examined), TotalText));
  Progress->setValue(static_cast<int>(Search->Fraction() * 1000));
}

bool TForm1::OpenFile(const QString &Path) { return !Search->Running() && Document->Open(Path); }

namespace {
// The local file a drop carries, or nothing.
QString droppedFile(const QMimeData *data) {
  if (!data || !data->hasUrls())
    return {};
  for (const QUrl &url : data->urls())
    if (url.isLocalFile())
      return url.toLocalFile();
  return {};
}
} // namespace

void TForm1::dragEnterEvent(QDragEnterEvent *event) {
  if (!droppedFile(event->mimeData()).isEmpty() && !Search->Running())
    event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent *event) {
  const QString path = droppedFile(event->mimeData());
  if (path.isEmpty())
    return;
  event->acceptProposedAction();
  OpenFile(path);
}

// The cells' editors take dropped text; a dropped file opens instead.
bool TForm1::eventFilter(QObject *watched, QEvent *event) {
  switch (event->type()) {
  case QEvent::DragEnter:
  case QEvent::DragMove:
  case QEvent::Drop: {
    auto *drop = static_cast<QDropEvent *>(event);
    if (droppedFile(drop->mimeData()).isEmpty())
      break;
    if (event->type() == QEvent::Drop)
      dropEvent(drop);
    else if (!Search->Running())
      drop->acceptProposedAction();
    return true;
  }
  default:
    break;
  }
  return TForm::eventFilter(watched, event);
}

void TForm1::closeEvent(QCloseEvent *event) {
  if (!Document->Close()) {
    event->ignore();
    return;
  }
  Search->Abandon();
  TForm::closeEvent(event);
}
