#pragma once

// "Как считается": a page that explains the tables, the model and the
// search, and works the built-in example through. Esc closes it, as it
// closes the details window; it keeps its size and place between sessions,
// fitted into the screen.

#include <QString>
#include <QWidget>

class QAction;
class QTextBrowser;

// The page as HTML, its numbers written with Separator.
QString calculationHelpHtml(char separator);

class CalculationHelpWindow : public QWidget {
  Q_OBJECT
public:
  explicit CalculationHelpWindow(QWidget *parent = nullptr);
  ~CalculationHelpWindow() override;
  // Fills the page again with the decimal separator in force, and shows it.
  void showPage();
  QTextBrowser *browser() const { return browser_; }

protected:
  void showEvent(QShowEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  // A new language: the caption and the page in it.
  void changeEvent(QEvent *event) override;

private:
  void retranslate();
  QTextBrowser *browser_ = nullptr;
  QAction *closeAction_ = nullptr;
  bool placed_ = false;
};
