#include "platform/Application.h"

#include "core/Exceptions.h"
#include "core/NumberText.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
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

void TApplication::ShowException(const Exception &E) {
  // The box belongs to no window; when it closes, the focus goes back to the
  // window and control that had it.
  const QPointer<QWidget> ActiveWindow = QApplication::activeWindow();
  const QPointer<QWidget> Focus = QApplication::focusWidget();

  QMessageBox Box(QMessageBox::Critical, title_, QString::fromStdString(ErrorBoxText(E.Message)), QMessageBox::Ok);
  Box.setTextFormat(Qt::PlainText);
  Box.setWindowModality(Qt::ApplicationModal);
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
