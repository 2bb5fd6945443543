#pragma once

// "Переименовать газету": which title, and its new name. The name is
// checked as it is typed, by the names' rule (CheckTitleName): what is
// wrong with it shows under it, and "OK" waits until it is right.

#include "document/TitleNames.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TTitleDialog : public QDialog {
  Q_OBJECT
public:
  // Names are the titles' names now; Title the one offered first.
  TTitleDialog(QWidget *Parent, const TTitleNames &Names, int Title);

  // The title chosen and its name, trimmed.
  int Title() const;
  QString Name() const;
  // What is wrong with the name typed; empty when it may be given.
  QString Fault() const;

  QComboBox *TitleBox = nullptr;
  QLineEdit *NameEdit = nullptr;
  QLabel *Message = nullptr;
  QPushButton *OkButton = nullptr;

  void accept() override;

private:
  void check();
  TTitleNames names_;
};
