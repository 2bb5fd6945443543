#include "widgets/GridEditor.h"

#include "widgets/CellRule.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPalette>
#include <QPen>

#include <algorithm>

TGridEditor::TGridEditor(TGridEditorOwner *grid, QWidget *parent) : QLineEdit(parent), grid_(grid) {
  setFrame(false);
  setMaxLength(static_cast<int>(CellRule().MaxLength()));
}

void TGridEditor::selectOnFocus(bool focused) {
  if (focused) {
    selectAll();
    pendingSelect_ = false;
  } else {
    deselect();
    pendingSelect_ = true;
  }
}

void TGridEditor::setNoted(bool noted) {
  QPalette shade = palette();
  shade.setBrush(QPalette::Base, QPalette().brush(noted ? QPalette::Window : QPalette::Base));
  setPalette(shade);
}

void TGridEditor::paintEvent(QPaintEvent *event) {
  QLineEdit::paintEvent(event);
  QPainter painter(this);
  QPen pen(palette().color(QPalette::Highlight), FrameWidth);
  pen.setJoinStyle(Qt::MiterJoin);
  painter.setPen(pen);
  painter.drawRect(QRectF(rect()).adjusted(FrameWidth / 2.0, FrameWidth / 2.0, -FrameWidth / 2.0, -FrameWidth / 2.0));
}

void TGridEditor::focusInEvent(QFocusEvent *event) {
  QLineEdit::focusInEvent(event);
  if (pendingSelect_ && event->reason() != Qt::MouseFocusReason)
    selectAll();
  pendingSelect_ = false;
}

void TGridEditor::keyPressEvent(QKeyEvent *event) {
  if (pastes(event) || typesNothing(event))
    return;
  const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
  switch (event->key()) {
  case Qt::Key_Escape: event->accept(); return;
  case Qt::Key_Return:
  case Qt::Key_Enter:
    if (hasSelectedText())
      end(false);
    else
      selectAll();
    event->accept();
    return;
  case Qt::Key_Up:
  case Qt::Key_Down:
  case Qt::Key_PageUp:
  case Qt::Key_PageDown: grid_->navigate(event); return;
  case Qt::Key_Left:
  case Qt::Key_Right:
    if (leavesText(event)) {
      grid_->navigate(event);
      return;
    }
    break;
  case Qt::Key_Home:
  case Qt::Key_End:
    if (ctrl) {
      grid_->navigate(event);
      return;
    }
    break;
  default: break;
  }
  // A character typed into a full cell goes nowhere; the status bar says
  // why.
  const QString typed = event->text();
  const bool full =
      !typed.isEmpty() && typed.front().isPrint() && text().size() - selectedText().size() + typed.size() > maxLength();
  QLineEdit::keyPressEvent(event);
  if (full)
    grid_->inputAdjusted(CellRule().FullNote());
}

void TGridEditor::inputMethodEvent(QInputMethodEvent *event) {
  const QString commit = event->commitString();
  const QString taken = commit.isEmpty() ? commit : grid_->takeIn(commit, false);
  if (taken == commit) {
    QLineEdit::inputMethodEvent(event);
    return;
  }
  QInputMethodEvent copy(event->preeditString(), event->attributes());
  copy.setCommitString(taken, event->replacementStart(), event->replacementLength());
  QLineEdit::inputMethodEvent(&copy);
  event->setAccepted(copy.isAccepted());
}

void TGridEditor::contextMenuEvent(QContextMenuEvent *event) {
  QMenu *menu = createStandardContextMenu();
  // The menu's paste is known by its text, the line edit's own (Qt's
  // translation, in a context given by name so that the program's own
  // translation does not take it for one of its texts).
  static const char *const LineEditContext = "QLineEdit";
  const QString pasteText = QCoreApplication::translate(LineEditContext, "&Paste");
  for (QAction *action : menu->actions()) {
    if (action->isSeparator() || !action->text().startsWith(pasteText))
      continue;
    action->setObjectName(QStringLiteral("edit-paste"));
    action->disconnect(this);
    connect(action, &QAction::triggered, this, [this] { grid_->PasteText(QGuiApplication::clipboard()->text()); });
  }
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

void TGridEditor::mouseReleaseEvent(QMouseEvent *event) {
  if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
    if (rect().contains(event->position().toPoint()))
      grid_->PasteText(QGuiApplication::clipboard()->text(QClipboard::Selection));
    event->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

void TGridEditor::dropEvent(QDropEvent *event) {
  QMimeData clean;
  clean.setText(grid_->takeIn(event->mimeData()->text(), true));
  QDropEvent copy(event->position(), event->possibleActions(), &clean, event->buttons(), event->modifiers());
  QLineEdit::dropEvent(&copy);
  event->setDropAction(copy.dropAction());
  event->setAccepted(copy.isAccepted());
}

bool TGridEditor::leavesText(const QKeyEvent *event) const {
  const bool whole = hasSelectedText() && selectedText().size() == text().size();
  const bool atEdge = event->key() == Qt::Key_Left ? cursorPosition() == 0 : cursorPosition() == text().size();
  return whole || (!hasSelectedText() && atEdge);
}

bool TGridEditor::typesNothing(QKeyEvent *event) {
  const Qt::KeyboardModifiers held = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  if (!held || held == (Qt::ControlModifier | Qt::AltModifier))
    return false;
  const QString text = event->text();
  if (text.isEmpty() || !std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); }))
    return false;
  // The editor's own commands, whatever text the key carries.
  for (QKeySequence::StandardKey command :
       {QKeySequence::Copy, QKeySequence::Cut, QKeySequence::SelectAll, QKeySequence::Undo, QKeySequence::Redo,
        QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord, QKeySequence::DeleteEndOfLine,
        QKeySequence::MoveToStartOfLine, QKeySequence::MoveToEndOfLine, QKeySequence::MoveToNextChar,
        QKeySequence::MoveToPreviousChar, QKeySequence::SelectStartOfLine, QKeySequence::SelectEndOfLine,
        QKeySequence::Backspace, QKeySequence::Delete, QKeySequence::DeleteCompleteLine})
    if (event->matches(command))
      return false;
  event->accept();
  return true;
}

bool TGridEditor::pastes(QKeyEvent *event) {
  if (!event->matches(QKeySequence::Paste))
    return false;
  grid_->PasteText(QGuiApplication::clipboard()->text());
  event->accept();
  return true;
}
