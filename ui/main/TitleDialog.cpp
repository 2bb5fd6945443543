#include "ui/main/TitleDialog.h"

#include "document/CellText.h"
#include "widgets/Forms.h"
#include "ui/common/NamePicker.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

TTitleDialog::TTitleDialog(QWidget *Parent, const TTitleNames &Names, int Title)
    : QDialog(Parent, DialogFrame), names_(Names) {
  setWindowTitle(tr("Переименовать газету"));
  auto *Layout = new QVBoxLayout(this);
  auto *Form = new QFormLayout;
  Layout->addLayout(Form);

  TitleBox = new QComboBox(this);
  for (const QString &Name : Names)
    TitleBox->addItem(Name);
  TitleBox->setCurrentIndex(std::clamp(Title, 0, TitleNameCount - 1));
  showNamesWhole(TitleBox);
  Form->addRow(tr("&Газета:"), TitleBox);

  NameEdit = new QLineEdit(this);
  // Room past the rule's length, so that a name too long is said to be,
  // not cut without a word; megabytes of a paste need not come in.
  NameEdit->setMaxLength(static_cast<int>(4 * MaxCellLength));
  NameEdit->setMinimumWidth(fontMetrics().averageCharWidth() * 32);
  Form->addRow(tr("&Новое имя:"), NameEdit);

  Message = new QLabel(this);
  Message->setTextFormat(Qt::PlainText);
  Message->setWordWrap(true);
  Message->setObjectName(QStringLiteral("fault"));
  Layout->addWidget(Message);

  auto *Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  OkButton = Buttons->button(QDialogButtonBox::Ok);
  OkButton->setText(tr("Переименовать"));
  Buttons->button(QDialogButtonBox::Cancel)->setText(tr("Отмена"));
  connect(Buttons, &QDialogButtonBox::accepted, this, &TTitleDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &TTitleDialog::reject);
  Layout->addWidget(Buttons);

  // Choosing another title offers its name to edit.
  auto load = [this] {
    NameEdit->setText(names_[static_cast<std::size_t>(this->Title())]);
    NameEdit->selectAll();
    NameEdit->setFocus(Qt::OtherFocusReason);
  };
  connect(TitleBox, &QComboBox::currentIndexChanged, this, load);
  connect(NameEdit, &QLineEdit::textChanged, this, &TTitleDialog::check);
  load();
  check();
}

int TTitleDialog::Title() const { return std::clamp(TitleBox->currentIndex(), 0, TitleNameCount - 1); }

QString TTitleDialog::Name() const { return CheckTitleName(NameEdit->text(), names_, Title()).Name; }

QString TTitleDialog::Fault() const { return CheckTitleName(NameEdit->text(), names_, Title()).Fault; }

void TTitleDialog::check() {
  const QString Why = Fault();
  Message->setText(Why.isEmpty() ? QString() : Why.left(1).toUpper() + Why.mid(1) + QLatin1Char('.'));
  Message->setVisible(!Why.isEmpty());
  OkButton->setEnabled(Why.isEmpty());
}

void TTitleDialog::accept() {
  check();
  if (Fault().isEmpty())
    QDialog::accept();
}
