#include "widgets/Application.h"

#include "core/Exceptions.h"
#include "core/NumberText.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QShowEvent>
#include <QWindow>
#include <QWidget>

#include <cstdio>

TApplication *Application = nullptr;

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv) {
  Application = this;
  title_ = TitleFromExecutable(QCoreApplication::applicationFilePath());
  // Only the main form decides when the program ends, not the last window
  // that happens to close (such as an error box).
  setQuitOnLastWindowClosed(false);
}

TApplication::~TApplication() {
  forms_.clear();
  if (Application == this)
    Application = nullptr;
}

void TApplication::Initialize() { RefreshDecimalSeparator(); }

void TApplication::AdoptForm(std::unique_ptr<QWidget> Form) {
  QWidget *F = Form.get();
  forms_.push_back(std::move(Form));
  if (!mainForm_)
    mainForm_ = F;
}

int TApplication::Run() {
  if (!mainForm_)
    return 0;
  mainForm_->show();
  mainForm_->activateWindow();
  return exec();
}

void TApplication::Terminate() { QCoreApplication::quit(); }

std::string TApplication::ErrorBoxText(const std::string &Message) {
  if (!Message.empty() && static_cast<unsigned char>(Message.back()) > static_cast<unsigned char>('.'))
    return Message + ".";
  return Message;
}

QString TApplication::TitleFromExecutable(const QString &Path) {
  // The base name is the file name up to its first '.'.
  const QString Name = QFileInfo(Path).baseName();
  if (Name.isEmpty())
    return Name;
  const qsizetype First = Name.at(0).isHighSurrogate() && Name.size() > 1 ? 2 : 1;
  return Name.left(First) + Name.mid(First).toLower();
}

namespace {

// The error box, shown centred over the window it interrupts: it belongs to
// no window (the application owns it and it disables them all), but the
// window manager is told which window it stands for (its transient parent),
// so that it opens over that window and with it, not wherever the desktop
// puts a window of its own.
class TErrorBox : public QMessageBox {
public:
  TErrorBox(const QString &Title, const QString &Text, QWidget *Over)
      : QMessageBox(QMessageBox::Critical, Title, Text, QMessageBox::Ok), over_(Over) {
    setTextFormat(Qt::PlainText);
    setWindowModality(Qt::ApplicationModal);
    if (over_ && over_->windowHandle()) {
      winId();
      windowHandle()->setTransientParent(over_->windowHandle());
    }
  }

protected:
  void showEvent(QShowEvent *Event) override {
    QMessageBox::showEvent(Event);
    if (over_ && over_->isVisible())
      move(over_->frameGeometry().center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
  }

private:
  QPointer<QWidget> over_;
};

} // namespace

void TApplication::ShowException(const Exception &E) {
  // When the box closes, the focus goes back to the window and control that
  // had it.
  const QPointer<QWidget> ActiveWindow = QApplication::activeWindow();
  const QPointer<QWidget> Focus = QApplication::focusWidget();

  QWidget *Over = ActiveWindow ? ActiveWindow.data() : mainForm_;
  TErrorBox Box(title_, QString::fromStdString(ErrorBoxText(E.Message)), Over);
  Box.exec();

  if (ActiveWindow)
    ActiveWindow->activateWindow();
  if (Focus)
    Focus->setFocus(Qt::ActiveWindowFocusReason);
}

void TApplication::HandleException() noexcept {
  try {
    if (QWidget *Grabber = QWidget::mouseGrabber())
      Grabber->releaseMouse();
    Exception Shown;
    try {
      throw;
    } catch (const Exception &E) {
      Shown = E;
    } catch (...) {
      // Shown without text: see the header.
    }
    if (Application)
      Application->ShowException(Shown);
    else
      std::fprintf(stderr, "%s\n", ErrorBoxText(Shown.Message).c_str());
  } catch (...) {
    // The error display itself failed (out of memory, say): there is no one
    // left to tell but standard error.
    std::fputs("zapas: the error display failed\n", stderr);
  }
}

bool TApplication::notify(QObject *receiver, QEvent *event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    HandleException();
    return false;
  }
}

bool TApplication::event(QEvent *event) {
  if (event->type() == QEvent::LocaleChange)
    RefreshDecimalSeparator();
  return QApplication::event(event);
}
