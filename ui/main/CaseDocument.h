#pragma once

// The window's tables as a document: case files opened and saved, the
// recent files, the caption, the question on closing with unsaved changes,
// the undo stack, and the tables kept in the user's data folder so that
// nothing typed is lost. Every file comes in through LoadCaseFile (the
// dialog, the recent files, a drop, the command line, the kept tables), so
// each is held to the cell rule and to regular files alike. The file
// dialogs open in the folder the last one was left in (UserSettings).

#include "document/CaseFile.h"
#include "ui/main/TableEdit.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QAction;
class QMenu;
class QTimer;
class QUndoStack;
class QWidget;
class TLimits;
class TStringGrid;
class TTitles;
class TCaseRecord;

// The window's three grids, and the titles' names in their captions.
struct TCaseGrids {
  TStringGrid *Prices = nullptr;
  TStringGrid *Demand = nullptr;
  TStringGrid *Results = nullptr;
  TTitles *Titles = nullptr;     // none: the built-in names
  TCaseRecord *Record = nullptr; // none: no sales record kept
  TLimits *Limits = nullptr;     // none: no limits

  TStringGrid *Grid(TTable Table) const;
};

// The texts of the grids and the titles' names now; and what writing
// Tables' texts into the grids changes.
TCaseTables TablesOf(const TCaseGrids &Grids);
std::vector<TCellChange> ChangesTo(const TCaseGrids &Grids, const TCaseTables &Tables);

class TCaseDocument : public QObject {
  Q_OBJECT
public:
  TCaseDocument(QWidget *Window, const TCaseGrids &Grids);
  ~TCaseDocument() override;

  static constexpr int MaxRecentFiles = 8;
  static constexpr int KeepDelayMs = 3000;
  static const char *const Caption;

  QAction *OpenAction = nullptr;
  QAction *SaveAction = nullptr;
  QAction *SaveAsAction = nullptr;
  QAction *RestoreAction = nullptr;
  QAction *UndoAction = nullptr;
  QAction *RedoAction = nullptr;
  QMenu *RecentMenu = nullptr;

  QUndoStack *UndoStack() const { return stack_; }

  // Starts following the tables' changes; call once the initial texts are
  // written. Reads the tables kept by the last session.
  void Start();
  // The commands' texts and the window's caption in the language now in
  // effect (ui/settings/Language.h).
  void Retranslate();

  QString FilePath() const { return path_; }
  bool IsModified() const { return modified_; }

  // Each shows its error in the error box and returns false on failure.
  bool Open(const QString &Path);
  bool Save();
  bool SaveAs();
  bool SaveTo(const QString &Path);
  void OpenWithDialog();
  // Brings back the tables the last session kept (undoable).
  bool RestoreKept();
  // Gives title Title (0..2) the name Text as the names' rule takes it
  // (CheckTitleName), undoably; returns what is wrong with the name
  // instead, changing nothing. A title given its own name stays as it is.
  QString RenameTitle(int Title, const QString &Text);
  // Sets the plan limits, which CheckLimits holds for, undoably ("Ограничения").
  void SetLimits(const TPlanLimits &Limits);

  // Where the tables are kept between sessions.
  static QString KeptTablesPath();
  // Writes the kept tables now, if the tables changed in this session.
  bool KeepTables();
  void SetKeepDelay(int Ms);

  // Asks, when a file is open with unsaved changes, whether to save them;
  // false when the user cancels (or the save fails).
  bool MayDiscardChanges();
  // The window closes: asks as MayDiscardChanges does, then keeps the tables.
  bool Close();

  // File commands are disabled while a search runs.
  void SetSearchRunning(bool Running);

  QStringList RecentFiles() const;

signals:
  void StatusMessage(const QString &Text);
  // The tables were replaced by an opened file or the kept tables, or that
  // was undone or redone: the result table holds what came with them.
  void TablesLoaded();

private:
  void tablesEdited();
  void setDocument(const QString &Path, bool Modified);
  void addRecent(const QString &Path);
  void updateRecentMenu();
  void showError(const QString &Message);
  // Edit gives the titles Names too.
  void setTitles(TTableEdit &Edit, const TTitleNames &Names) const;
  // Edit gives the case Record as its sales record too.
  void setRecord(TTableEdit &Edit, const TTextBlock &Record, const TRecordView &View) const;
  // Edit gives the limits Limits too.
  void setLimits(TTableEdit &Edit, const TPlanLimits &Limits) const;

  QWidget *window_;
  TCaseGrids grids_;
  QUndoStack *stack_;
  QTimer *keepTimer_;
  QString path_;
  bool modified_ = false;
  bool started_ = false;
  bool changedThisSession_ = false;
  bool hasKeptTables() const;

  std::optional<TCaseTables> lastSession_;
  QString lastSessionError_;
  QString lastSessionNotice_;
};
