#pragma once

// "Как считается": a page that explains the tables, the model and the
// search, and works the built-in example through.

#include <QString>
#include <QWidget>

class QTextBrowser;

// The page as HTML, its numbers written with Separator.
QString calculationHelpHtml(char separator);

class CalculationHelpWindow : public QWidget {
  Q_OBJECT
public:
  explicit CalculationHelpWindow(QWidget *parent = nullptr);
  // Fills the page again with the decimal separator in force, and shows it.
  void showPage();
  QTextBrowser *browser() const { return browser_; }

private:
  QTextBrowser *browser_ = nullptr;
};
