#include "document/Translations.h"
#include "document/CellText.h"

#include <QStringList>

#include <algorithm>

namespace {

bool isControl(char16_t U) { return U < 0x20 || (U >= 0x7f && U <= 0x9f); }

// Tabs and line breaks: in a cell they become blanks.
bool isBreak(char16_t U) {
  switch (U) {
  case u'\t':
  case u'\n':
  case u'\v':
  case u'\f':
  case u'\r':
  case 0x85:
  case 0x2028:
  case 0x2029: return true;
  default: return false;
  }
}

} // namespace

bool IsCellText(QStringView Text) { return Text.size() <= MaxCellLength && HasOnlyCellCharacters(Text); }

bool HasOnlyCellCharacters(QStringView Text) {
  for (qsizetype i = 0; i < Text.size(); ++i) {
    const char16_t U = Text[i].unicode();
    if (isControl(U) || U == 0x2028 || U == 0x2029 || QChar::isLowSurrogate(U))
      return false;
    if (QChar::isHighSurrogate(U)) {
      if (i + 1 == Text.size() || !QChar::isLowSurrogate(Text[i + 1].unicode()))
        return false;
      ++i;
    }
  }
  return true;
}

TCellTextBuilder::TCellTextBuilder(qsizetype Room) : room_(std::clamp<qsizetype>(Room, 0, MaxCellLength)) {
  taken_.Text.reserve(std::min<qsizetype>(room_, 64));
}

bool TCellTextBuilder::Add(QChar Ch) {
  if (full_)
    return false;
  const char16_t U = Ch.unicode();
  if (!high_.isNull()) {
    const QChar High = high_;
    high_ = QChar();
    if (QChar::isLowSurrogate(U)) {
      if (taken_.Text.size() + 2 > room_) {
        full_ = taken_.Cut = true;
        return false;
      }
      taken_.Text += High;
      taken_.Text += Ch;
      return true;
    }
    taken_.Dropped = true; // a high half without its low one
  }
  if (afterCR_) {
    afterCR_ = false;
    if (U == u'\n')
      return true; // CR LF is one line break, already a blank
  }
  if (isBreak(U)) {
    if (taken_.Text.size() == room_) {
      full_ = taken_.Cut = true;
      return false;
    }
    taken_.Text += QLatin1Char(' ');
    taken_.Blanked = true;
    afterCR_ = U == u'\r';
    return true;
  }
  if (isControl(U) || QChar::isLowSurrogate(U)) {
    taken_.Dropped = true;
    return true;
  }
  if (QChar::isHighSurrogate(U)) {
    high_ = Ch;
    return true;
  }
  if (taken_.Text.size() == room_) {
    full_ = taken_.Cut = true;
    return false;
  }
  taken_.Text += Ch;
  return true;
}

TCellText TCellTextBuilder::Finish() {
  if (!high_.isNull()) {
    taken_.Dropped = true;
    high_ = QChar();
  }
  return std::move(taken_);
}

TCellText CellTextOf(QStringView Text, qsizetype Room) {
  if (Text.size() <= Room && IsCellText(Text))
    return {Text.toString()};
  TCellTextBuilder Builder(Room);
  for (const QChar Ch : Text)
    if (!Builder.Add(Ch))
      break;
  return Builder.Finish();
}

TCellText PastedCellText(QStringView Text, qsizetype Room) {
  if (Text.endsWith(u"\r\n"))
    Text.chop(2);
  else if (Text.endsWith(u'\n') || Text.endsWith(u'\r'))
    Text.chop(1);
  return CellTextOf(Text, Room);
}

QString CellTextNote(const TCellText &Taken, qsizetype InputLength) {
  QStringList Parts;
  if (Taken.Cut)
    Parts << LayerText("CellText", "в ячейку вошло знаков: %1 из %2 (она вмещает не больше %3)")
                 .arg(Taken.Text.size())
                 .arg(InputLength)
                 .arg(MaxCellLength);
  if (Taken.Blanked)
    Parts << LayerText("CellText", "табуляции и переводы строк стали пробелами");
  if (Taken.Dropped)
    Parts << LayerText("CellText", "управляющие знаки убраны");
  if (Parts.isEmpty())
    return {};
  return LayerText("CellText", "Вставлено с изменениями: %1").arg(Parts.join(QStringLiteral("; ")));
}

QString CellFullNote() { return LayerText("CellText", "Ячейка вмещает не больше %1 знаков").arg(MaxCellLength); }
