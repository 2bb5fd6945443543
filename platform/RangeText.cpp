/*
 * Turns clipboard text into rows of cells and rows back into tabbed lines or an HTML table. The
 * parser and the range test first normalise the text in one shared helper, so they agree on
 * carriage returns and a final line break. The functions keep no state between calls.
 */
#include "platform/RangeText.h"

#include <QStringList>

namespace {
QString withoutEnd(const QString &Text) {
  QString Plain = Text;
  Plain.remove(QLatin1Char('\r'));
  if (Plain.endsWith(QLatin1Char('\n')))
    Plain.chop(1);
  return Plain;
}
} // namespace

TTextBlock ParseRangeText(const QString &Text) {
  TTextBlock Block;
  const QString Plain = withoutEnd(Text);
  // A lone "\n" is one row holding one empty cell; a text with no line break and nothing else,
  // such as "" or "\r", gives no rows.
  if (Plain.isEmpty() && !Text.contains(QLatin1Char('\n')))
    return Block;
  for (const QString &Line : Plain.split(QLatin1Char('\n'))) {
    std::vector<QString> Row;
    for (const QString &Cell : Line.split(QLatin1Char('\t')))
      Row.push_back(Cell);
    Block.push_back(std::move(Row));
  }
  return Block;
}

bool IsRangeText(const QString &Text) {
  const QString Plain = withoutEnd(Text);
  return Plain.contains(QLatin1Char('\t')) || Plain.contains(QLatin1Char('\n'));
}

QString RangeText(const TTextBlock &Block) {
  QString Text;
  for (const auto &Row : Block) {
    for (std::size_t c = 0; c < Row.size(); ++c) {
      if (c > 0)
        Text += QLatin1Char('\t');
      Text += Row[c];
    }
    Text += QLatin1Char('\n');
  }
  return Text;
}

QString RangeHtml(const TTextBlock &Block) {
  QString Html = QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body><table>");
  for (const auto &Row : Block) {
    Html += QStringLiteral("<tr>");
    for (const QString &Cell : Row)
      Html += QStringLiteral("<td>") + Cell.toHtmlEscaped() + QStringLiteral("</td>");
    Html += QStringLiteral("</tr>");
  }
  Html += QStringLiteral("</table></body></html>");
  return Html;
}
