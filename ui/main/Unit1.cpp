#include "ui/main/Unit1.h"

#include "document/TableLayout.h"
#include "widgets/Application.h"
#include "widgets/Grids.h"
#include "ui/main/CaseDocument.h"
#include "ui/main/CellTextRule.h"
#include "ui/record/CaseRecord.h"
#include "ui/limits/Limits.h"
#include "ui/main/RangeCommands.h"
#include "ui/main/SearchJob.h"
#include "ui/main/TableEdit.h"
#include "ui/main/Titles.h"
#include "ui/settings/UserSettings.h"

#include "core/NumberText.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFont>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

TForm1 *Form1 = nullptr;

namespace {

// The window's own font: 8-point "MS Sans Serif" where it exists, otherwise
// Liberation Sans. That face has Arial's metrics, and Arial is the nearest
// common relative of the design's face in width and shape; the usual
// fallback, DejaVu Sans, is a good fifth wider.
QFont windowFont() {
  QFont font;
  font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")});
  font.setStyleHint(QFont::SansSerif);
  font.setPointSize(8);
  return font;
}

// The buttons' captions: bold "Lucida Console" 19 pixels high, or the
// nearest monospace.
QFont buttonFont() {
  QFont font;
  font.setFamilies({QStringLiteral("Lucida Console"), QStringLiteral("Liberation Mono")});
  font.setStyleHint(QFont::TypeWriter);
  font.setPixelSize(19);
  font.setBold(true);
  return font;
}

// The design font's average character width, in pixels.
constexpr double DesignCharWidth = 5;

// The average character width of a font, as its own metrics give it (the
// same measure as the design font's 5 pixels).
double averageCharWidth(const QFont &font) { return QFontMetricsF(font).averageCharWidth(); }

} // namespace

int TForm1::Scaled(int Design) const { return static_cast<int>(std::lround(Design * scale_)); }

TForm1::TForm1(QWidget *parent) : TForm(parent) {
  setWindowTitle(tr("Проблема запасов"));
  setFont(windowFont());
  scale_ = std::max(1.0, averageCharWidth(font()) / DesignCharWidth);

  // The grids keep to the documents' cell rule.
  UseCellTextRule();
  buildBoxes();
  buildDocument();
  buildMenus();
  buildStatusBar();
  buildDetails();
  // The texts of the menus, the boxes and the buttons (Unit1Menus.cpp); the
  // tables are named after their boxes for assistive technology, the
  // buttons after their commands.
  retranslate();

  placeWindow();

  OnCreate = [this](TObject *Sender) {
    FormCreate(Sender);
    // Changes count from the initial texts on.
    Document->Start();
  };
  SpeedButton1->OnClick = [this](TObject *Sender) { SpeedButton1Click(Sender); };
  SpeedButton2->OnClick = [this](TObject *Sender) { SpeedButton2Click(Sender); };
  Button2->OnClick = [this](TObject *Sender) { Button2Click(Sender); };

  connectGrids();
  updateActions();
  showStatus(startHint());
}

void TForm1::buildBoxes() {
  // The menu bar, the boxes' area and the status bar, top to bottom. The
  // boxes keep the design's placement inside their area, which has the
  // window's border.
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  menuBar_ = new QMenuBar(this);
  menuBar_->setFont(QApplication::font());
  layout->setMenuBar(menuBar_);
  Client = new QWidget(this);
  layout->addWidget(Client, 1);
  statusBar_ = new QStatusBar(this);
  statusBar_->setSizeGripEnabled(true);
  layout->addWidget(statusBar_);

  // The grids' shapes are the tables' (document/TableLayout.h).
  auto makeGrid = [this](QWidget *box, TTable table, int width, int height, int colWidth) {
    const TTableShape shape = TableLayout::Shape(table);
    auto *grid = new TStringGrid(box);
    SetBounds(grid, Scaled(8), Scaled(15), Scaled(width), Scaled(height));
    SetAnchors(grid, akLeft | akTop | akRight | akBottom);
    grid->SetDefaultColWidth(Scaled(colWidth));
    grid->SetDefaultRowHeight(Scaled(16));
    grid->SetColCount(shape.Cols);
    grid->SetRowCount(shape.Rows);
    grid->SetFixedCols(shape.FixedCols);
    grid->SetFixedRows(shape.FixedRows);
    return grid;
  };
  auto makeButton = [this](QWidget *box, int top, const QString &caption) {
    auto *button = new TSpeedButton(box);
    SetBounds(button, Scaled(410), Scaled(top), Scaled(23), Scaled(22));
    SetAnchors(button, akTop | akRight);
    button->setFont(buttonFont());
    button->SetCaption(caption);
    return button;
  };

  // The boxes are as wide as the area inside the border.
  const int boxWidth = Scaled(455) - 2 * Scaled(6);
  boxWidth_ = boxWidth;

  // Created in tab order: demand, prices, results.
  GroupBox1 = new TGroupBox(Client);
  GroupBox1->SetCaption(TableLayout::TableCaption(TTable::Demand));
  SetBounds(GroupBox1, 0, Scaled(92), boxWidth, Scaled(92));
  demandlist = makeGrid(GroupBox1, TTable::Demand, 395, 69, 40);
  SpeedButton1 = makeButton(GroupBox1, 16, QStringLiteral("+"));
  SpeedButton2 = makeButton(GroupBox1, 40, QStringLiteral("-"));

  GroupBox2 = new TGroupBox(Client);
  GroupBox2->SetCaption(TableLayout::TableCaption(TTable::Prices));
  SetBounds(GroupBox2, 0, 0, boxWidth, Scaled(92));
  pricelist = makeGrid(GroupBox2, TTable::Prices, 428, 69, 60);

  GroupBox3 = new TGroupBox(Client);
  GroupBox3->SetCaption(TableLayout::TableCaption(TTable::Results));
  SetBounds(GroupBox3, 0, Scaled(184), boxWidth, Scaled(75));
  resultlist = makeGrid(GroupBox3, TTable::Results, 395, 52, 60);
  Button2 = makeButton(GroupBox3, 16, QStringLiteral("="));

  SetAlign(GroupBox2, TAlign::alTop);
  SetAlign(GroupBox3, TAlign::alBottom);
  SetAlign(GroupBox1, TAlign::alClient);
}

void TForm1::buildDocument() {
  // The tables as a document, the titles' names, the sales record and the
  // limits that belong to it, the range commands and the search of "=".
  Titles = new TTitles(this);
  SalesRecord = new TCaseRecord(this);
  Limits = new TLimits(this);
  Document = new TCaseDocument(this, caseGrids());
  Ranges = new TRangeCommands(this, {demandlist, pricelist, resultlist}, demandlist, TableLayout::MaxDemandColumns,
                              Document->UndoStack());
  connect(Ranges, &TRangeCommands::StatusMessage, this, &TForm1::showStatus);
  connect(Document, &TCaseDocument::StatusMessage, this, &TForm1::showStatus);
  connect(Document, &TCaseDocument::TablesLoaded, this, &TForm1::tablesLoaded);
  connect(this, &TForm1::searchRunningChanged, Document, &TCaseDocument::SetSearchRunning);
  setAcceptDrops(true);
  for (TStringGrid *grid : {demandlist, pricelist, resultlist})
    grid->InplaceEditor()->installEventFilter(this);
  // A double click on a title's caption renames the title.
  for (TStringGrid *grid : {demandlist, pricelist, resultlist})
    connect(grid, &TStringGrid::CaptionDoubleClicked, this, [this, grid](int col, int row) {
      if (const int title = TableLayout::TitleOfCaption(tableOf(grid), col, row); title >= 0)
        runGuarded([this, title] { askRenameTitle(title); });
    });
  connect(Titles, &TTitles::Changed, this, &TForm1::showTitleNames);
  connect(Titles, &TTitles::Retranslated, this, &TForm1::showTitleNames);
  connect(Titles, &TTitles::Retranslated, SalesRecord,
          [this](const TTitleNames &Before) { SalesRecord->FollowNames(Before, Titles->Names()); });
  // New limits are new tables for the results, as a changed cell is.
  connect(Limits, &TLimits::Changed, this, &TForm1::onTablesEdited);

  Search = new TSearchJob(this);
  connect(Search, &TSearchJob::Improved, this, &TForm1::SearchImproved);
  connect(Search, &TSearchJob::Finished, this, &TForm1::SearchFinished);
  resultsCaption_ = TableLayout::TableCaption(TTable::Results);
}

void TForm1::placeWindow() {
  // The design's inner size 455 x 271, with the bars above and below it.
  move(191, 113);
  resize(Scaled(455), menuBar_->sizeHint().height() + Scaled(271) + statusBar_->sizeHint().height());
  // Small enough for any screen, large enough for the three boxes with
  // their captions and buttons.
  clientMinHeight_ = Scaled(92 + 75 + 70 + 12);
  Client->setMinimumSize(Scaled(220), clientMinHeight_);
  // The bars and the boxes' area take their places now, not when the window
  // is first shown, and the boxes theirs inside it.
  layout()->activate();
  ::SetBorderWidth(Client, Scaled(6));

  // The first tab stop has the focus when the window opens.
  demandlist->setFocus(Qt::OtherFocusReason);
  lastGrid_ = demandlist;
}

void TForm1::connectGrids() {
  // A grid's horizontal scroll bar would cover its last row: the box makes
  // room for it (once the grid has settled).
  boxFit_ = new QTimer(this);
  boxFit_->setSingleShot(true);
  boxFit_->setInterval(0);
  connect(boxFit_, &QTimer::timeout, this, &TForm1::fitBoxesToScrollBars);
  for (TStringGrid *grid : {pricelist, demandlist, resultlist}) {
    connect(grid->horizontalScrollBar(), &QScrollBar::rangeChanged, boxFit_, qOverload<>(&QTimer::start));
    connect(grid->horizontalHeader(), &QHeaderView::sectionResized, boxFit_, qOverload<>(&QTimer::start));
    connect(grid->horizontalHeader(), &QHeaderView::sectionCountChanged, boxFit_, qOverload<>(&QTimer::start));
  }

  for (TStringGrid *grid : {pricelist, demandlist}) {
    connect(grid->model(), &QAbstractItemModel::dataChanged, this, &TForm1::onTablesEdited);
    connect(grid->model(), &QAbstractItemModel::columnsInserted, this, &TForm1::onTablesEdited);
    connect(grid->model(), &QAbstractItemModel::columnsRemoved, this, &TForm1::onTablesEdited);
  }
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
    for (TStringGrid *grid : {pricelist, demandlist, resultlist})
      if (now && (now == grid || now == grid->InplaceEditor()))
        lastGrid_ = grid;
    updateActions();
  });
}

TForm1::~TForm1() {
  // The controls go before the window's own connections do: nothing they
  // or the application report on the way may reach the window's handlers.
  Search->Abandon();
  QObject::disconnect(qApp, nullptr, this, nullptr);
  QObject::disconnect(QGuiApplication::clipboard(), nullptr, this, nullptr);
  for (TStringGrid *grid : {pricelist, demandlist, resultlist}) {
    QObject::disconnect(grid->InplaceEditor(), nullptr, this, nullptr);
    QObject::disconnect(grid->model(), nullptr, this, nullptr);
  }
}

void TForm1::runGuarded(const std::function<void()> &command) {
  try {
    command();
  } catch (...) {
    TApplication::HandleException();
  }
}

TCaseGrids TForm1::caseGrids() const { return {pricelist, demandlist, resultlist, Titles, SalesRecord, Limits}; }

TStringGrid *TForm1::gridOf(TTable table) const { return caseGrids().Grid(table); }

TTable TForm1::tableOf(const TStringGrid *grid) const {
  return grid == pricelist ? TTable::Prices : grid == demandlist ? TTable::Demand : TTable::Results;
}

void TForm1::FormCreate(TObject *) {
  // The captions and the built-in example (document/TableLayout.h).
  writeCaptions();
  demandlist->ColWidths[0] = Scaled(64);
  for (const TCellChange &change : ChangesTo(caseGrids(), BuiltInTables(DecimalSeparator())))
    change.Grid->SetCell(change.Col, change.Row, change.After);
  showTitleNames();
}

void TForm1::writeCaptions() {
  // Those captions that name a title are Titles' (showTitleNames).
  for (TStringGrid *grid : {pricelist, demandlist, resultlist}) {
    const TTable table = tableOf(grid);
    for (int row = 0; row < grid->RowCount(); ++row)
      for (int col = 0; col < grid->ColCount(); ++col)
        if (TableLayout::IsCaption(table, col, row) && TableLayout::TitleOfCaption(table, col, row) < 0)
          grid->Cells[col][row] = TableLayout::CaptionText(table, col, row, Titles->Names()).toStdString();
  }
}

void TForm1::SpeedButton1Click(TObject *) {
  if (demandlist->ColCount() < TableLayout::MaxDemandColumns)
    demandlist->SetColCount(demandlist->ColCount() + 1);
  updateActions();
}

void TForm1::SpeedButton2Click(TObject *) {
  if (demandlist->ColCount() > TableLayout::MinDemandColumns)
    demandlist->SetColCount(demandlist->ColCount() - 1);
  updateActions();
}

void TForm1::fitBoxesToScrollBars() {
  // How much wider a grid's columns are than the grid shows.
  auto shortfall = [](TStringGrid *grid) {
    const int columns = grid->horizontalHeader()->length();
    const int room = grid->width() - grid->viewport()->x() - grid->frameWidth();
    return columns - room;
  };
  // The price and result tables have a column a title, which a long name
  // widens: the window widens with them, as far as the screen allows, so
  // that they show whole (the demand table's columns are levels, as many
  // as a hundred, and scroll).
  if (const int need = std::max(shortfall(pricelist), shortfall(resultlist));
      need > 0 && isVisible() && !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
    if (const QScreen *where = screen()) {
      const QRect room = where->availableGeometry();
      const int frame = frameGeometry().width() - width();
      const int wider = std::min(width() + need, room.width() - frame);
      if (wider > width()) {
        resize(wider, height());
        // Still on the screen: the window moves left as far as it must.
        if (frameGeometry().right() > room.right())
          move(std::max(room.left(), room.right() + 1 - frameGeometry().width()), y());
        return; // the resize comes back here, for the scroll bars
      }
    }
  }
  // A grid whose columns are wider than it shows a horizontal scroll bar,
  // which would cover its last row: its box grows by the bar's height,
  // and so does the window (the demand box takes what the window gives).
  auto barHeight = [&](TStringGrid *grid) {
    return shortfall(grid) > 0 ? grid->horizontalScrollBar()->sizeHint().height() : 0;
  };
  const int prices = barHeight(pricelist), demand = barHeight(demandlist), results = barHeight(resultlist);
  if (GroupBox2->height() != Scaled(92) + prices)
    SetBounds(GroupBox2, 0, 0, boxWidth_, Scaled(92) + prices);
  if (GroupBox3->height() != Scaled(75) + results)
    SetBounds(GroupBox3, 0, Scaled(184), boxWidth_, Scaled(75) + results);
  const int extra = prices + demand + results;
  if (extra == boxExtra_)
    return;
  Client->setMinimumHeight(clientMinHeight_ + extra);
  if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
    resize(width(), std::max(height() + extra - boxExtra_, minimumSizeHint().height()));
  boxExtra_ = extra;
}

void TForm1::resizeEvent(QResizeEvent *event) {
  TForm::resizeEvent(event);
  fitResultsCaption();
  boxFit_->start();
}

void TForm1::RememberPlace(const QString &Key) {
  placeKey_ = Key;
  RestoreWindowPlace(this, Key);
}

void TForm1::closeEvent(QCloseEvent *event) {
  if (!Document->Close()) {
    event->ignore();
    return;
  }
  if (!placeKey_.isEmpty())
    KeepWindowPlace(this, placeKey_);
  const bool wasRunning = Search->Running();
  Search->Abandon();
  endProgress();
  if (wasRunning) {
    running_.reset();
    updateActions();
    emit searchRunningChanged(false);
  }
  TForm::closeEvent(event);
}
