#include "ui/main/CaseDocument.h"

#include "ui/record/CaseRecord.h"
#include "ui/limits/Limits.h"
#include "ui/main/Titles.h"
#include "ui/settings/UserSettings.h"

#include "widgets/Application.h"
#include "core/Exceptions.h"
#include "widgets/Grids.h"

#include "ZapasInfo.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QUndoStack>
#include <QWidget>

#include <cstdio>
#include <memory>

const char *const TCaseDocument::Caption = QT_TRANSLATE_NOOP("TCaseDocument", "Проблема запасов");

namespace {

std::unique_ptr<QSettings> settings() { return UserSettings(); }

const QString RecentKey = QStringLiteral("recentFiles");

// The file dialogs show case files: by MIME type where the system knows it,
// by suffix otherwise.
void filterCases(QFileDialog &Dialog) {
  const QString Mime = QString::fromUtf8(ZapasInfo::CaseMimeType);
  if (QMimeDatabase().mimeTypeForName(Mime).isValid()) {
    Dialog.setMimeTypeFilters({Mime, QStringLiteral("application/octet-stream")});
  } else {
    Dialog.setNameFilters({QCoreApplication::translate("CaseDocument", "Файлы задач запасов (*.%1)")
                               .arg(QString::fromUtf8(ZapasInfo::CaseSuffix)),
                           QCoreApplication::translate("CaseDocument", "Все файлы (*)")});
  }
  Dialog.setDefaultSuffix(QString::fromUtf8(ZapasInfo::CaseSuffix));
}

} // namespace

TStringGrid *TCaseGrids::Grid(TTable Table) const {
  switch (Table) {
  case TTable::Prices: return Prices;
  case TTable::Demand: return Demand;
  case TTable::Results: break;
  }
  return Results;
}

TCaseTables TablesOf(const TCaseGrids &Grids) {
  TCaseTables Tables;
  ForEachTableText(Tables, [&Grids](const TTableCell &Cell, QString &Text) {
    Text = QString::fromStdString(Grids.Grid(Cell.Table)->GetCell(Cell.Col, Cell.Row));
  });
  Tables.DemandColumns = Grids.Demand->ColCount();
  Tables.Titles = Grids.Titles ? Grids.Titles->Names() : BuiltInTitleNames();
  if (Grids.Record) {
    Tables.Record = Grids.Record->Record();
    Tables.RecordView = Grids.Record->View();
  }
  Tables.Limits = Grids.Limits ? Grids.Limits->Value() : TPlanLimits{};
  return Tables;
}

std::vector<TCellChange> ChangesTo(const TCaseGrids &Grids, const TCaseTables &Tables) {
  std::vector<TCellChange> Changes;
  ForEachTableText(Tables, [&](const TTableCell &Cell, const QString &Text) {
    TStringGrid *Grid = Grids.Grid(Cell.Table);
    std::string Before = Grid->GetCell(Cell.Col, Cell.Row), After = Text.toStdString();
    if (Before != After)
      Changes.push_back({Grid, Cell.Col, Cell.Row, std::move(Before), std::move(After)});
  });
  return Changes;
}

TCaseDocument::TCaseDocument(QWidget *Window, const TCaseGrids &Grids)
    : QObject(Window), window_(Window), grids_(Grids), stack_(new QUndoStack(this)), keepTimer_(new QTimer(this)) {
  keepTimer_->setSingleShot(true);
  keepTimer_->setInterval(KeepDelayMs);
  connect(keepTimer_, &QTimer::timeout, this, [this] { KeepTables(); });

  auto make = [Window](const QString &Text, QKeySequence Key) {
    auto *A = new QAction(Text, Window);
    A->setShortcut(Key);
    return A;
  };
  OpenAction = make(QString(), QKeySequence(Qt::CTRL | Qt::Key_O));
  SaveAction = make(QString(), QKeySequence(Qt::CTRL | Qt::Key_S));
  SaveAsAction = make(QString(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  RestoreAction = make(QString(), QKeySequence());
  UndoAction = make(QString(), QKeySequence(Qt::CTRL | Qt::Key_Z));
  RedoAction = make(QString(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
  RecentMenu = new QMenu(Window);
  Retranslate();

  connect(OpenAction, &QAction::triggered, this, &TCaseDocument::OpenWithDialog);
  connect(SaveAction, &QAction::triggered, this, [this] { Save(); });
  connect(SaveAsAction, &QAction::triggered, this, [this] { SaveAs(); });
  connect(RestoreAction, &QAction::triggered, this, [this] { RestoreKept(); });
  connect(UndoAction, &QAction::triggered, stack_, &QUndoStack::undo);
  connect(RedoAction, &QAction::triggered, stack_, &QUndoStack::redo);
  connect(stack_, &QUndoStack::canUndoChanged, UndoAction, &QAction::setEnabled);
  connect(stack_, &QUndoStack::canRedoChanged, RedoAction, &QAction::setEnabled);
  UndoAction->setEnabled(false);
  RedoAction->setEnabled(false);
  RestoreAction->setEnabled(false);

  for (TStringGrid *Grid : {grids_.Prices, grids_.Demand, grids_.Results}) {
    QAbstractItemModel *Model = Grid->model();
    connect(Model, &QAbstractItemModel::dataChanged, this, &TCaseDocument::tablesEdited);
    connect(Model, &QAbstractItemModel::columnsInserted, this, &TCaseDocument::tablesEdited);
    connect(Model, &QAbstractItemModel::columnsRemoved, this, &TCaseDocument::tablesEdited);
  }
  // A title renamed is a change to keep and to save, as a text typed is.
  if (grids_.Titles)
    connect(grids_.Titles, &TTitles::Changed, this, &TCaseDocument::tablesEdited);
  // So is a sales record kept with the case.
  if (grids_.Record)
    connect(grids_.Record, &TCaseRecord::Changed, this, &TCaseDocument::tablesEdited);
  if (grids_.Limits)
    connect(grids_.Limits, &TLimits::Changed, this, &TCaseDocument::tablesEdited);
  updateRecentMenu();
}

TCaseDocument::~TCaseDocument() = default;

void TCaseDocument::Retranslate() {
  OpenAction->setText(tr("&Открыть…"));
  SaveAction->setText(tr("&Сохранить"));
  SaveAsAction->setText(tr("Сохранить &как…"));
  RestoreAction->setText(tr("&Вернуть таблицы прошлого сеанса"));
  UndoAction->setText(tr("&Отменить"));
  RedoAction->setText(tr("&Повторить"));
  RecentMenu->setTitle(tr("&Недавние файлы"));
  if (started_)
    setDocument(path_, modified_);
  updateRecentMenu();
}

void TCaseDocument::Start() {
  const QString Kept = KeptTablesPath();
  if (QFileInfo::exists(Kept)) {
    TCaseRead Read = LoadCaseFile(Kept);
    lastSession_ = Read.Tables;
    lastSessionError_ = Read.Error;
    lastSessionNotice_ = Read.Notice;
  }
  // Kept tables that cannot be read still say why, on request.
  RestoreAction->setEnabled(hasKeptTables());
  setDocument(QString(), false);
  started_ = true;
}

void TCaseDocument::tablesEdited() {
  if (!started_)
    return;
  modified_ = true;
  changedThisSession_ = true;
  // Counted from the first change not yet kept, so that changes without a
  // pause (a long search writing its results) are kept too.
  if (!keepTimer_->isActive())
    keepTimer_->start();
  // Only when it changes: every call sets the title on the window system,
  // and a search writes the result cells many times a second.
  if (window_->isWindowModified() != !path_.isEmpty())
    window_->setWindowModified(!path_.isEmpty());
}

void TCaseDocument::setDocument(const QString &Path, bool Modified) {
  path_ = Path;
  modified_ = Modified;
  window_->setWindowFilePath(Path);
  if (Path.isEmpty())
    window_->setWindowTitle(tr(Caption));
  else
    window_->setWindowTitle(QStringLiteral("%1[*] — %2").arg(QFileInfo(Path).fileName(), tr(Caption)));
  window_->setWindowModified(Modified && !Path.isEmpty());
}

void TCaseDocument::showError(const QString &Message) {
  try {
    throw Exception(Message.toStdString());
  } catch (...) {
    TApplication::HandleException();
  }
}

bool TCaseDocument::Open(const QString &Path) {
  // A bad file is reported before anything is asked.
  const TCaseRead Read = LoadCaseFile(Path);
  if (!Read.Tables) {
    showError(Read.Error);
    return false;
  }
  if (!MayDiscardChanges())
    return false;
  auto *Edit = new TTableEdit(tr("Открыть «%1»").arg(QFileInfo(Path).fileName()), ChangesTo(grids_, *Read.Tables));
  Edit->SetColumns(grids_.Demand, grids_.Demand->ColCount(), Read.Tables->DemandColumns);
  setTitles(*Edit, Read.Tables->Titles);
  setRecord(*Edit, Read.Tables->Record, Read.Tables->RecordView);
  setLimits(*Edit, Read.Tables->Limits);
  const QString Before = path_;
  const QString After = QFileInfo(Path).absoluteFilePath();
  // Texts the reader had to cut make the tables differ from the file.
  const bool Cut = !Read.Notice.isEmpty();
  QString Status = tr("Открыт файл «%1»").arg(QDir::toNativeSeparators(After));
  if (Cut)
    Status += QStringLiteral("; ") + Read.Notice;
  // Only the first time are the tables exactly the file's: cells typed
  // since an undo stay as they are.
  Edit->OnApplied = [this, Before, After, Cut, Status, Undone = UndoneStatus(Edit->text()),
                     First = true](bool Redo) mutable {
    changedThisSession_ = true;
    keepTimer_->start();
    setDocument(Redo ? After : Before, !First || Cut);
    // The file's name says what came in; after an undo or a redo, what the
    // results now are says more than the command's name.
    if (First) {
      emit TablesLoaded();
      emit StatusMessage(Status);
    } else {
      emit StatusMessage(Redo ? Status : Undone);
      emit TablesLoaded();
    }
    First = false;
  };
  stack_->push(Edit);
  addRecent(After);
  return true;
}

bool TCaseDocument::Save() { return path_.isEmpty() ? SaveAs() : SaveTo(path_); }

bool TCaseDocument::SaveAs() {
  QFileDialog Dialog(window_, tr("Сохранить как"));
  Dialog.setAcceptMode(QFileDialog::AcceptSave);
  filterCases(Dialog);
  if (!path_.isEmpty())
    Dialog.selectFile(path_);
  else
    Dialog.setDirectory(LastFolder());
  if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty())
    return false;
  const QString Chosen = Dialog.selectedFiles().front();
  RememberFolder(Chosen);
  return SaveTo(Chosen);
}

bool TCaseDocument::SaveTo(const QString &Path) {
  const QString Error = SaveCaseFile(Path, TablesOf(grids_));
  if (!Error.isEmpty()) {
    showError(Error);
    return false;
  }
  const QString Absolute = QFileInfo(Path).absoluteFilePath();
  setDocument(Absolute, false);
  addRecent(Absolute);
  emit StatusMessage(tr("Сохранён файл «%1»").arg(QDir::toNativeSeparators(Absolute)));
  return true;
}

void TCaseDocument::OpenWithDialog() {
  QFileDialog Dialog(window_, tr("Открыть"));
  Dialog.setAcceptMode(QFileDialog::AcceptOpen);
  Dialog.setFileMode(QFileDialog::ExistingFile);
  filterCases(Dialog);
  Dialog.setDirectory(LastFolder());
  if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty())
    return;
  const QString Chosen = Dialog.selectedFiles().front();
  RememberFolder(Chosen);
  Open(Chosen);
}

bool TCaseDocument::RestoreKept() {
  if (!lastSession_) {
    showError(lastSessionError_.isEmpty() ? tr("Таблиц прошлого сеанса нет") : lastSessionError_);
    return false;
  }
  auto *Edit = new TTableEdit(tr("Вернуть таблицы прошлого сеанса"), ChangesTo(grids_, *lastSession_));
  Edit->SetColumns(grids_.Demand, grids_.Demand->ColCount(), lastSession_->DemandColumns);
  setTitles(*Edit, lastSession_->Titles);
  setRecord(*Edit, lastSession_->Record, lastSession_->RecordView);
  setLimits(*Edit, lastSession_->Limits);
  QString Status = tr("Возвращены таблицы прошлого сеанса");
  if (!lastSessionNotice_.isEmpty())
    Status += QStringLiteral("; ") + lastSessionNotice_;
  Edit->OnApplied = [this, Status, Undone = UndoneStatus(Edit->text())](bool Redo) {
    changedThisSession_ = true;
    keepTimer_->start();
    modified_ = true;
    window_->setWindowModified(!path_.isEmpty());
    emit TablesLoaded();
    emit StatusMessage(Redo ? Status : Undone);
  };
  stack_->push(Edit);
  return true;
}

void TCaseDocument::setTitles(TTableEdit &Edit, const TTitleNames &Names) const {
  if (grids_.Titles)
    Edit.SetTitles(grids_.Titles, grids_.Titles->Names(), Names);
}

void TCaseDocument::setRecord(TTableEdit &Edit, const TTextBlock &Record, const TRecordView &View) const {
  if (grids_.Record) {
    Edit.SetRecord(grids_.Record, grids_.Record->Record(), Record);
    Edit.SetRecordView(grids_.Record, grids_.Record->View(), View);
  }
}

void TCaseDocument::setLimits(TTableEdit &Edit, const TPlanLimits &Limits) const {
  if (grids_.Limits)
    Edit.SetLimits(grids_.Limits, grids_.Limits->Value(), Limits);
}

void TCaseDocument::SetLimits(const TPlanLimits &Limits) {
  if (!grids_.Limits || grids_.Limits->Value() == Limits)
    return;
  auto *Edit = new TTableEdit(tr("Ограничения"), {});
  Edit->SetLimits(grids_.Limits, grids_.Limits->Value(), Limits);
  const QString Status = HasLimits(Limits) ? tr("Ограничения заданы") : tr("Ограничения сняты");
  Edit->OnApplied = [this, Status, Undone = UndoneStatus(Edit->text())](bool Redo) {
    emit StatusMessage(Redo ? Status : Undone);
  };
  stack_->push(Edit);
}

QString TCaseDocument::RenameTitle(int Title, const QString &Text) {
  if (!grids_.Titles || Title < 0 || Title >= TitleNameCount)
    return tr("нет такой газеты");
  const TTitleNames Before = grids_.Titles->Names();
  const TTitleName Checked = CheckTitleName(Text, Before, Title);
  if (!Checked.Fault.isEmpty())
    return Checked.Fault;
  const QString Old = Before[static_cast<std::size_t>(Title)];
  if (Checked.Name == Old)
    return {};
  TTitleNames After = Before;
  After[static_cast<std::size_t>(Title)] = Checked.Name;
  auto *Edit = new TTableEdit(tr("Переименовать газету «%1» в «%2»").arg(Old, Checked.Name), {});
  Edit->SetTitles(grids_.Titles, Before, After);
  // The kept record's header names the titles as the tables do, and undo
  // gives it back its old names with theirs.
  if (grids_.Record) {
    const TTextBlock Record = grids_.Record->Record();
    TTextBlock Renamed = RenamedRecord(Record, Before, After);
    if (Renamed != Record)
      Edit->SetRecord(grids_.Record, Record, std::move(Renamed));
  }
  const QString Status = tr("Газета «%1» теперь называется «%2»").arg(Old, Checked.Name);
  Edit->OnApplied = [this, Status, Undone = UndoneStatus(Edit->text())](bool Redo) {
    emit StatusMessage(Redo ? Status : Undone);
  };
  stack_->push(Edit);
  return {};
}

QString TCaseDocument::KeptTablesPath() {
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/last-session.") +
         QString::fromUtf8(ZapasInfo::CaseSuffix);
}

bool TCaseDocument::KeepTables() {
  keepTimer_->stop();
  // Tables nobody touched would only overwrite what the last session kept.
  if (!changedThisSession_)
    return true;
  const QString Path = KeptTablesPath();
  QDir().mkpath(QFileInfo(Path).absolutePath());
  const QString Error = SaveCaseFile(Path, TablesOf(grids_));
  if (!Error.isEmpty()) {
    emit StatusMessage(Error);
    std::fprintf(stderr, "zapas: %s\n", Error.toLocal8Bit().constData());
    return false;
  }
  return true;
}

void TCaseDocument::SetKeepDelay(int Ms) { keepTimer_->setInterval(Ms); }

bool TCaseDocument::MayDiscardChanges() {
  if (path_.isEmpty() || !modified_)
    return true;
  QMessageBox Box(QMessageBox::Question, tr(Caption),
                  tr("Сохранить изменения в файле «%1»?").arg(QFileInfo(path_).fileName()),
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, window_);
  Box.setTextFormat(Qt::PlainText);
  Box.button(QMessageBox::Save)->setText(tr("Сохранить"));
  Box.button(QMessageBox::Discard)->setText(tr("Не сохранять"));
  Box.button(QMessageBox::Cancel)->setText(tr("Отмена"));
  Box.setDefaultButton(QMessageBox::Save);
  Box.setEscapeButton(QMessageBox::Cancel);
  Box.setWindowModality(Qt::WindowModal);
  switch (Box.exec()) {
  case QMessageBox::Save: return Save();
  case QMessageBox::Discard: return true;
  default: return false;
  }
}

bool TCaseDocument::Close() {
  if (!MayDiscardChanges())
    return false;
  KeepTables();
  return true;
}

void TCaseDocument::SetSearchRunning(bool Running) {
  for (QAction *A : {OpenAction, SaveAction, SaveAsAction})
    A->setEnabled(!Running);
  RestoreAction->setEnabled(!Running && hasKeptTables());
  RecentMenu->setEnabled(!Running && !RecentFiles().isEmpty());
}

bool TCaseDocument::hasKeptTables() const { return lastSession_ || !lastSessionError_.isEmpty(); }

QStringList TCaseDocument::RecentFiles() const { return settings()->value(RecentKey).toStringList(); }

void TCaseDocument::addRecent(const QString &Path) {
  QStringList Files = RecentFiles();
  Files.removeAll(Path);
  Files.prepend(Path);
  while (Files.size() > MaxRecentFiles)
    Files.removeLast();
  settings()->setValue(RecentKey, Files);
  updateRecentMenu();
}

void TCaseDocument::updateRecentMenu() {
  RecentMenu->clear();
  const QStringList Files = RecentFiles();
  for (qsizetype i = 0; i < Files.size(); ++i) {
    const QString Path = Files[i];
    QAction *A = RecentMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(Path).fileName()));
    A->setToolTip(QDir::toNativeSeparators(Path));
    A->setStatusTip(QDir::toNativeSeparators(Path));
    connect(A, &QAction::triggered, this, [this, Path] { Open(Path); });
  }
  RecentMenu->setEnabled(!Files.isEmpty() && OpenAction->isEnabled());
}
