#pragma once

// The application object: start-up, the message loop, and the error display
// that every event handler's escaping exception ends up in. The forms
// (widgets/Forms.h) come above it: they report their errors here and end
// the loop when the main form closes; this unit knows them only as widgets.

#include <QApplication>
#include <QString>

#include <memory>
#include <string>
#include <vector>

class Exception;
class QWidget;

class TApplication : public QApplication {
  Q_OBJECT
public:
  TApplication(int &argc, char **argv);
  ~TApplication() override;

  // Prepares the application: reads the regional decimal separator.
  void Initialize();

  // Creates a form of class T (a TForm) owned by the application and
  // stores it in Reference before its OnCreate handler runs. The first form
  // created is the main form.
  template <class T> void CreateForm(T *&Reference) {
    auto Form = std::make_unique<T>();
    Reference = Form.get();
    AdoptForm(std::move(Form));
    Reference->DoCreate();
  }

  // Shows the main form and runs the message loop until the main form is
  // closed.
  int Run();
  // Ends the message loop.
  void Terminate();

  // The error box: the exception's message with the period rule applied,
  // captioned with Title(). Returns when the user has closed the box.
  void ShowException(const Exception &E);

  // The one way an error reaches the user, whichever path it takes: an event
  // handler (TSpeedButton::Click, TForm::DoCreate), the event dispatch in
  // notify(), the window's search, and the start-up (RunGuarded). Call it
  // only inside a catch block; it never throws. It releases the mouse and
  // shows the exception being handled in the error box, or on standard error
  // when there is no application object:
  // - an Exception shows its Message;
  // - anything else shows a box with no text. The program's own failures are
  //   all Exceptions, with messages written for the user; the what() of
  //   anything else is a library's wording for a programmer ("std::bad_alloc",
  //   "basic_string::_M_create"), differs from one library version to the
  //   next and may not be UTF-8, so the box says only that the action failed.
  static void HandleException() noexcept;

  QWidget *MainForm() const { return mainForm_; }

  QString Title() const { return title_; }
  void SetTitle(const QString &Title) { title_ = Title; }

  // The text the error box shows for Message: a period is appended when
  // Message is not empty and its last byte is above '.'.
  static std::string ErrorBoxText(const std::string &Message);
  // The default title for an executable path: the file name, cut at its
  // first '.', every character after the first in lower case.
  static QString TitleFromExecutable(const QString &Path);

  bool notify(QObject *receiver, QEvent *event) override;

protected:
  bool event(QEvent *event) override;

private:
  void AdoptForm(std::unique_ptr<QWidget> Form);

  std::vector<std::unique_ptr<QWidget>> forms_;
  QWidget *mainForm_ = nullptr;
  QString title_;
};

// The one application object, while it exists.
extern TApplication *Application;
