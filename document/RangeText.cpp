#include "document/RangeText.h"

#include "document/CellText.h"

#include <QStringList>

#include <algorithm>

namespace {

QString withoutEnd(const QString &Text) {
  QString Plain = Text;
  Plain.remove(QLatin1Char('\r'));
  if (Plain.endsWith(QLatin1Char('\n')))
    Plain.chop(1);
  return Plain;
}

void count(TRangeRead &Read, const TCellText &Cell) {
  Read.Cut += Cell.Cut;
  Read.Cleaned += Cell.Blanked || Cell.Dropped;
}

// The cells from Begin to End: its tabs and line breaks, plus one.
qsizetype fieldsIn(QStringView Text, qsizetype Begin, qsizetype End) {
  const QStringView Rest = Text.sliced(Begin, End - Begin);
  return Rest.count(u'\t') + Rest.count(u'\n') + 1;
}

} // namespace

TRangeRead ReadRangeText(QStringView Text, int Rows, int Cols) {
  TRangeRead Read;
  // One final line break, and every "\r" around it, ends the last row.
  qsizetype End = Text.size();
  while (End > 0 && Text[End - 1] == u'\r')
    --End;
  const bool FinalBreak = End > 0 && Text[End - 1] == u'\n';
  if (FinalBreak)
    --End;
  else if (End == 0)
    return Read;

  qsizetype I = 0;
  for (int Row = 0;; ++Row) {
    if (Row >= Rows) {
      Read.Dropped += fieldsIn(Text, I, End);
      return Read;
    }
    std::vector<QString> &Cells = Read.Cells.emplace_back();
    for (int Col = 0;; ++Col) {
      if (Col < Cols) {
        TCellTextBuilder Builder;
        for (; I < End; ++I) {
          const QChar Ch = Text[I];
          if (Ch == u'\t' || Ch == u'\n')
            break;
          if (Ch != u'\r' && !Builder.Add(Ch)) {
            // Cut: the rest of the cell is not read.
            while (I < End && Text[I] != u'\t' && Text[I] != u'\n')
              ++I;
            break;
          }
        }
        TCellText Cell = Builder.Finish();
        count(Read, Cell);
        Cells.push_back(std::move(Cell.Text));
      } else {
        // The rest of the line is dropped: its cells are counted.
        qsizetype LineEnd = Text.sliced(0, End).indexOf(u'\n', I);
        if (LineEnd < 0)
          LineEnd = End;
        Read.Dropped += Text.sliced(I, LineEnd - I).count(u'\t') + 1;
        I = LineEnd;
      }
      if (I >= End)
        return Read;
      if (Text[I++] == u'\n')
        break;
    }
  }
}

TRangeRead ReadRangeTextStraightforward(const QString &Text, int Rows, int Cols) {
  TRangeRead Read;
  const TTextBlock Block = ParseRangeText(Text);
  for (std::size_t r = 0; r < Block.size(); ++r) {
    const bool RowLands = static_cast<qsizetype>(r) < Rows;
    if (RowLands)
      Read.Cells.emplace_back();
    for (std::size_t c = 0; c < Block[r].size(); ++c) {
      if (!RowLands || static_cast<qsizetype>(c) >= Cols) {
        ++Read.Dropped;
        continue;
      }
      const TCellText Cell = CellTextOf(Block[r][c]);
      Read.Cells.back().push_back(Cell.Text);
      count(Read, Cell);
    }
  }
  return Read;
}

TTextBlock ParseRangeText(const QString &Text) {
  TTextBlock Block;
  const QString Plain = withoutEnd(Text);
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

bool IsRangeText(QStringView Text) {
  if (Text.contains(u'\t'))
    return true;
  // A line break with anything but "\r" after it is not the final one.
  const qsizetype Break = Text.indexOf(u'\n');
  if (Break < 0)
    return false;
  const QStringView After = Text.sliced(Break + 1);
  return std::any_of(After.begin(), After.end(), [](QChar Ch) { return Ch != u'\r'; });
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
