#include "widgets/Forms.h"

#include "widgets/Application.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QPainter>

TForm::TForm(QWidget *parent) : QWidget(parent, Qt::Window) {}
TForm::~TForm() = default;

void TForm::DoCreate() {
  if (!OnCreate)
    return;
  try {
    OnCreate(this);
  } catch (...) {
    TApplication::HandleException();
  }
}

void TForm::SetBorderWidth(int Width) {
  borderWidth_ = Width;
  ::SetBorderWidth(this, Width);
}

void TForm::closeEvent(QCloseEvent *event) {
  QWidget::closeEvent(event);
  if (event->isAccepted() && Application && Application->MainForm() == this)
    Application->Terminate();
}

TGroupBox::TGroupBox(QWidget *parent) : QGroupBox(parent) {}
TGroupBox::~TGroupBox() = default;

void TGroupBox::paintEvent(QPaintEvent *) {
  // A single-line frame whose top edge runs through the middle of the caption.
  QPainter painter(this);
  const QFontMetrics metrics(font());
  const int captionTop = 0;
  const int frameTop = captionTop + metrics.height() / 2;
  painter.setPen(palette().color(QPalette::Dark));
  painter.drawRect(QRect(0, frameTop, width() - 1, height() - 1 - frameTop));
  const QString caption = title();
  if (caption.isEmpty())
    return;
  const int captionWidth = metrics.horizontalAdvance(caption);
  const QRect captionRect(8, captionTop, captionWidth + 2, metrics.height());
  painter.fillRect(captionRect, palette().color(QPalette::Window));
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  painter.drawText(captionRect.adjusted(1, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption);
}

TSpeedButton::TSpeedButton(QWidget *parent) : QToolButton(parent) {
  setAutoRaise(true);
  setFocusPolicy(Qt::NoFocus);
  setToolButtonStyle(Qt::ToolButtonTextOnly);
  connect(this, &QAbstractButton::clicked, this, &TSpeedButton::Click);
}
TSpeedButton::~TSpeedButton() = default;

void TSpeedButton::Click() {
  if (!OnClick)
    return;
  try {
    OnClick(this);
  } catch (...) {
    TApplication::HandleException();
  }
}

void TSpeedButton::mouseDoubleClickEvent(QMouseEvent *event) {
  // The second press of a double click is a press like the first: its
  // release clicks again.
  mousePressEvent(event);
}
