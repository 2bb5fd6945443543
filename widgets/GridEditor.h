#pragma once

// A part of the string grid (widgets/Grids.h), used by the grid alone.

#include <QLineEdit>
#include <QStringView>

// What the editor asks of the grid whose cell it edits. The grid implements
// it, so that the editor does not depend on the grid's whole interface.
class TGridEditorOwner {
public:
  // A navigation key the editor does not take.
  virtual void navigate(QKeyEvent *event) = 0;
  // What the editor takes of Text put in place of its selection.
  virtual QString takeIn(QStringView Text, bool Pasted) = 0;
  // Text from outside (the clipboard, a drop) put into the current cell.
  virtual void PasteText(const QString &Text) = 0;
  // A key found the cell full, or a text was cut on its way in: Note says how.
  virtual void inputAdjusted(const QString &Note) = 0;

protected:
  ~TGridEditorOwner() = default;
};

// The editor on the current cell. Navigation keys go to the grid; Esc does
// nothing and Enter toggles the selection of the text.
class TGridEditor : public QLineEdit {
public:
  TGridEditor(TGridEditorOwner *grid, QWidget *parent);

  // The loaded text is selected, as soon as the editor has the focus: an
  // unfocused grid shows no selection.
  void selectOnFocus(bool focused);

  // A cell with a note shows shaded in the editor too.
  void setNoted(bool noted);

  // The frame that marks the current cell, in the highlight colour.
  static constexpr int FrameWidth = 2;

protected:
  void paintEvent(QPaintEvent *event) override;

  void focusInEvent(QFocusEvent *event) override;

  void keyPressEvent(QKeyEvent *event) override;

  // An input method's text keeps to the cell rule as a paste does.
  void inputMethodEvent(QInputMethodEvent *event) override;

  // Every way text comes in from outside goes through the grid's PasteText:
  // the paste key, the context menu, the middle button and a drop.
  void contextMenuEvent(QContextMenuEvent *event) override;

  void mouseReleaseEvent(QMouseEvent *event) override;

  void dropEvent(QDropEvent *event) override;

private:
  // Whether Left or Right moves to the next cell rather than within the
  // text: with the whole text selected, or with nothing selected and the
  // cursor at that edge. With Shift the move extends the grid's selection.
  bool leavesText(const QKeyEvent *event) const;

  // A key with Ctrl, Alt or Meta that is no shortcut (those never get here)
  // types nothing: Alt+= leaves "0,1" as it is. Ctrl and Alt together are
  // AltGr on some keyboards, which types the characters it is for.
  static bool typesNothing(QKeyEvent *event);

  bool pastes(QKeyEvent *event);

  TGridEditorOwner *grid_;
  bool pendingSelect_ = false;
};
