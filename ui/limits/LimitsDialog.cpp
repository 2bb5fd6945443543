#include "ui/limits/LimitsDialog.h"

#include "core/Exceptions.h"
#include "core/Float.h"
#include "core/NumberText.h"
#include "widgets/Forms.h"
#include "ui/limits/Limits.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <charconv>
#include <exception>
#include <limits>

namespace {

struct Fault {
  TLimitField Field;
  int Title;
  QString Text;
};

static_assert(static_cast<int>(TLimitField::MaxHandBackShare) == static_cast<int>(TLimitKind::MaxHandBackShare));

// What the field holds, for its messages: the limit's name (LimitName),
// capitalised: "Бюджет", "Известия: наименьший запас".
QString fieldName(TLimitField Field, int Title, const TTitleNames &Names) {
  QString Name = LimitName({static_cast<TLimitKind>(Field), Title}, Names);
  if (!Name.isEmpty())
    Name[0] = Name[0].toUpper();
  return Name;
}

struct Reader {
  const TTitleNames &Names;
  char Separator;

  [[noreturn]] void fail(TLimitField Field, int Title, const QString &What) const {
    throw Fault{Field, Title,
                QCoreApplication::translate("TLimitsDialog", "%1: %2").arg(fieldName(Field, Title, Names), What)};
  }
  // A number of the field, or nothing for an empty one.
  std::optional<double> real(const QString &Text, TLimitField Field, int Title) const {
    const QString Trimmed = Text.trimmed();
    if (Trimmed.isEmpty())
      return std::nullopt;
    try {
      return StoreDouble(StrToFloat(Trimmed.toStdString(), Separator));
    } catch (const std::exception &) {
      fail(Field, Title, QCoreApplication::translate("TLimitsDialog", "«%1» — не число").arg(Trimmed));
    }
  }
  // A whole number of copies from 0 to Max (the model's range of the
  // limit): as StrToInt reads it, or in decimal digits beyond its range.
  std::optional<int64_t> whole(const QString &Text, int64_t Max, TLimitField Field, int Title) const {
    const QString Trimmed = Text.trimmed();
    if (Trimmed.isEmpty())
      return std::nullopt;
    const std::string Digits = Trimmed.toStdString();
    int64_t Value = 0;
    try {
      Value = StrToInt(Digits);
    } catch (const std::exception &) {
      const auto [End, Error] = std::from_chars(Digits.data(), Digits.data() + Digits.size(), Value);
      if (Error == std::errc::result_out_of_range ||
          (Error == std::errc() && End == Digits.data() + Digits.size() && Value > Max))
        fail(Field, Title, QCoreApplication::translate("TLimitsDialog", "число копий больше %1").arg(Max));
      if (Error != std::errc() || End != Digits.data() + Digits.size() || Digits.front() == '-')
        fail(Field, Title, QCoreApplication::translate("TLimitsDialog", "«%1» — не целое число копий").arg(Trimmed));
    }
    if (Value < 0)
      fail(Field, Title, QCoreApplication::translate("TLimitsDialog", "число копий меньше 0"));
    if (Value > Max)
      fail(Field, Title, QCoreApplication::translate("TLimitsDialog", "число копий больше %1").arg(Max));
    return Value;
  }
  std::optional<double> share(const QString &Text, TLimitField Field, int Title) const {
    const std::optional<double> Percent = real(Text, Field, Title);
    if (!Percent)
      return std::nullopt;
    if (!(*Percent >= 0 && *Percent <= 100))
      fail(Field, Title,
           QCoreApplication::translate("TLimitsDialog", "%1 % — вне пределов от 0 до 100 %").arg(Text.trimmed()));
    return StoreDouble(static_cast<long double>(*Percent) / 100.0L);
  }
};

} // namespace

TLimitFieldsRead ReadLimitFields(const TLimitFieldTexts &Texts, const TTitleNames &Names, char Separator) {
  const Reader R{Names, Separator};
  TPlanLimits Limits;
  try {
    if (const auto Budget = R.real(Texts.Budget, TLimitField::Budget, -1)) {
      if (!(*Budget >= 0))
        R.fail(TLimitField::Budget, -1, QCoreApplication::translate("TLimitsDialog", "бюджет меньше 0"));
      Limits.Budget = *Budget;
    }
    if (const auto Space = R.whole(Texts.Space, MaxSpaceLimit, TLimitField::Space, -1))
      Limits.Space = *Space;
    for (int t = 0; t < TitleCount; ++t) {
      if (const auto Min = R.whole(Texts.MinStock[t], MaxStockLimit, TLimitField::MinStock, t))
        Limits.MinStock[t] = static_cast<int32_t>(*Min);
      if (const auto Max = R.whole(Texts.MaxStock[t], MaxStockLimit, TLimitField::MaxStock, t))
        Limits.MaxStock[t] = static_cast<int32_t>(*Max);
      if (Limits.MinStock[t] > Limits.MaxStock[t])
        R.fail(TLimitField::MinStock, t,
               QCoreApplication::translate("TLimitsDialog", "наименьший запас больше наибольшего"));
      if (const auto Rate = R.share(Texts.MinFillRate[t], TLimitField::MinFillRate, t))
        Limits.MinFillRate[t] = *Rate;
      if (const auto Share = R.share(Texts.MaxHandBackShare[t], TLimitField::MaxHandBackShare, t))
        Limits.MaxHandBackShare[t] = *Share;
    }
  } catch (const Fault &F) {
    return {std::nullopt, F.Field, F.Title, F.Text};
  }
  return {Limits, TLimitField::Budget, -1, {}};
}

TLimitFieldTexts LimitFieldTexts(const TPlanLimits &Limits, char Separator) {
  const auto number = [Separator](double V) { return QString::fromStdString(FloatToStr(V, Separator)); };
  const auto percent = [&](double Share) { return number(StoreDouble(static_cast<long double>(Share) * 100.0L)); };
  const auto set = [&Limits](TLimitKind Kind, int t) { return IsLimitSet(Limits, {Kind, t}); };
  TLimitFieldTexts Texts;
  if (set(TLimitKind::Budget, -1))
    Texts.Budget = number(Limits.Budget);
  if (set(TLimitKind::Space, -1))
    Texts.Space = QString::number(Limits.Space);
  for (int t = 0; t < TitleCount; ++t) {
    if (set(TLimitKind::MinStock, t))
      Texts.MinStock[t] = QString::number(Limits.MinStock[t]);
    if (set(TLimitKind::MaxStock, t))
      Texts.MaxStock[t] = QString::number(Limits.MaxStock[t]);
    if (set(TLimitKind::MinFillRate, t))
      Texts.MinFillRate[t] = percent(Limits.MinFillRate[t]);
    if (set(TLimitKind::MaxHandBackShare, t))
      Texts.MaxHandBackShare[t] = percent(Limits.MaxHandBackShare[t]);
  }
  return Texts;
}

TLimitsDialog::TLimitsDialog(QWidget *Parent, const TPlanLimits &Limits, const TTitleNames &Names, char Separator)
    : QDialog(Parent, DialogFrame), limits_(Limits), names_(Names), separator_(Separator) {
  setWindowTitle(QCoreApplication::translate("TLimitsDialog", "Ограничения"));
  auto *Layout = new QVBoxLayout(this);
  auto *Note = new QLabel(QCoreApplication::translate("TLimitsDialog", "Пустое поле — без ограничения."), this);
  Layout->addWidget(Note);
  auto *Form = new QFormLayout;
  Layout->addLayout(Form);
  const auto edit = [this] {
    auto *Edit = new QLineEdit(this);
    Edit->setMaxLength(64);
    Edit->setMinimumWidth(fontMetrics().averageCharWidth() * 10);
    return Edit;
  };
  budget_ = edit();
  Form->addRow(QCoreApplication::translate("TLimitsDialog", "&Бюджет на закупку:"), budget_);
  space_ = edit();
  Form->addRow(QCoreApplication::translate("TLimitsDialog", "&Место, экз. всего:"), space_);

  auto *Grid = new QGridLayout;
  Layout->addLayout(Grid);
  const QString Heads[4] = {QCoreApplication::translate("TLimitsDialog", "Запас от, экз."),
                            QCoreApplication::translate("TLimitsDialog", "до, экз."),
                            QCoreApplication::translate("TLimitsDialog", "Обслуживание не меньше, %"),
                            QCoreApplication::translate("TLimitsDialog", "Сдача не больше, % запаса")};
  for (int c = 0; c < 4; ++c)
    Grid->addWidget(new QLabel(Heads[c], this), 0, c + 1);
  for (int t = 0; t < TitleCount; ++t) {
    auto *Caption = new QLabel(Names[static_cast<std::size_t>(t)], this);
    Caption->setTextFormat(Qt::PlainText);
    Grid->addWidget(Caption, t + 1, 0);
    for (int c = 0; c < 4; ++c) {
      perTitle_[c][t] = edit();
      Grid->addWidget(perTitle_[c][t], t + 1, c + 1);
    }
  }

  Message = new QLabel(this);
  Message->setTextFormat(Qt::PlainText);
  Message->setWordWrap(true);
  Message->setObjectName(QStringLiteral("fault"));
  Layout->addWidget(Message);

  auto *Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  OkButton = Buttons->button(QDialogButtonBox::Ok);
  OkButton->setText(QCoreApplication::translate("TLimitsDialog", "OK"));
  Buttons->button(QDialogButtonBox::Cancel)->setText(QCoreApplication::translate("TLimitsDialog", "Отмена"));
  ResetButton =
      Buttons->addButton(QCoreApplication::translate("TLimitsDialog", "Сбросить"), QDialogButtonBox::ResetRole);
  connect(Buttons, &QDialogButtonBox::accepted, this, &TLimitsDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &TLimitsDialog::reject);
  connect(ResetButton, &QPushButton::clicked, this, [this] {
    budget_->clear();
    space_->clear();
    for (auto &Column : perTitle_)
      for (QLineEdit *Edit : Column)
        Edit->clear();
    Message->clear();
  });
  Layout->addWidget(Buttons);

  const TLimitFieldTexts Texts = LimitFieldTexts(Limits, Separator);
  budget_->setText(Texts.Budget);
  space_->setText(Texts.Space);
  for (int t = 0; t < TitleCount; ++t) {
    perTitle_[0][t]->setText(Texts.MinStock[t]);
    perTitle_[1][t]->setText(Texts.MaxStock[t]);
    perTitle_[2][t]->setText(Texts.MinFillRate[t]);
    perTitle_[3][t]->setText(Texts.MaxHandBackShare[t]);
  }
}

QLineEdit *TLimitsDialog::Field(TLimitField Field, int Title) const {
  switch (Field) {
  case TLimitField::Budget: return budget_;
  case TLimitField::Space: return space_;
  default: break;
  }
  if (Title < 0 || Title >= TitleCount)
    return nullptr;
  return perTitle_[static_cast<int>(Field) - static_cast<int>(TLimitField::MinStock)][Title];
}

TLimitFieldTexts TLimitsDialog::texts() const {
  TLimitFieldTexts Texts;
  Texts.Budget = budget_->text();
  Texts.Space = space_->text();
  for (int t = 0; t < TitleCount; ++t) {
    Texts.MinStock[t] = perTitle_[0][t]->text();
    Texts.MaxStock[t] = perTitle_[1][t]->text();
    Texts.MinFillRate[t] = perTitle_[2][t]->text();
    Texts.MaxHandBackShare[t] = perTitle_[3][t]->text();
  }
  return Texts;
}

void TLimitsDialog::accept() {
  const TLimitFieldsRead Read = ReadLimitFields(texts(), names_, separator_);
  if (!Read.Limits) {
    Message->setText(Read.Fault);
    if (QLineEdit *Edit = Field(Read.Field, Read.Title)) {
      Edit->setFocus(Qt::OtherFocusReason);
      Edit->selectAll();
    }
    return;
  }
  limits_ = *Read.Limits;
  QDialog::accept();
}
