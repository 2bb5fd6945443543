#pragma once

// Windows and the simple controls on them: the form, group boxes and flat
// speed buttons, as thin layers over Qt widgets.

#include "widgets/Controls.h"

#include <QGroupBox>
#include <QToolButton>
#include <QWidget>

#include <functional>

using TObject = QObject;
// An event handler, given the control that raised the event.
using TNotifyEvent = std::function<void(TObject *Sender)>;

// A top-level window. Its OnCreate handler runs once, after the window and
// its controls are built and before it is first shown. Closing the main form
// ends the message loop.
// The frame of the program's dialogs: a title and a close button, and no
// minimise or maximise buttons, since a dialog is answered, not kept.
inline constexpr Qt::WindowFlags DialogFrame =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

class TForm : public QWidget {
  Q_OBJECT
public:
  explicit TForm(QWidget *parent = nullptr);
  ~TForm() override;

  TNotifyEvent OnCreate;

  // Runs OnCreate; an error escaping it is shown and the form lives on.
  void DoCreate();

  int BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(int Width);

protected:
  void closeEvent(QCloseEvent *event) override;

private:
  int borderWidth_ = 0;
};

// A captioned box with a flat (single-line) frame.
class TGroupBox : public QGroupBox {
  Q_OBJECT
public:
  explicit TGroupBox(QWidget *parent = nullptr);
  ~TGroupBox() override;

  void SetCaption(const QString &Caption) { setTitle(Caption); }

protected:
  void paintEvent(QPaintEvent *event) override;
};

// A flat button that never takes the keyboard focus and acts on the mouse
// only: OnClick fires when the left button is released over it, and a double
// click fires it twice.
class TSpeedButton : public QToolButton {
  Q_OBJECT
public:
  explicit TSpeedButton(QWidget *parent = nullptr);
  ~TSpeedButton() override;

  void SetCaption(const QString &Caption) { setText(Caption); }
  TNotifyEvent OnClick;

  // Runs OnClick as a release of the left button over the button would; an
  // error escaping it goes to the error display.
  void Click();

protected:
  void mouseDoubleClickEvent(QMouseEvent *event) override;
};
