#include "ui/details/ReportLayout.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <numeric>
#include <optional>

namespace Report {

TBlock &TDocument::heading(const QString &text, bool newPage) {
  TBlock &block = Blocks.emplace_back();
  block.Kind = TBlock::Heading;
  block.Text = text;
  block.NewPage = newPage;
  return block;
}

TBlock &TDocument::paragraph(const QString &text) {
  TBlock &block = Blocks.emplace_back();
  block.Kind = TBlock::Paragraph;
  block.Text = text;
  return block;
}

TBlock &TDocument::table(TTable table) {
  TBlock &block = Blocks.emplace_back();
  block.Kind = TBlock::Table;
  block.Grid = std::move(table);
  return block;
}

TBlock &TDocument::drawing(TDrawing drawing) {
  TBlock &block = Blocks.emplace_back();
  block.Kind = TBlock::Drawing;
  block.Picture = std::move(drawing);
  return block;
}

QStringList Texts(const TDocument &Document) {
  QStringList texts{Document.Title};
  for (const TBlock &block : Document.Blocks) {
    switch (block.Kind) {
    case TBlock::Heading:
    case TBlock::Paragraph: texts << block.Text; break;
    case TBlock::Table:
      for (const std::vector<QString> &row : block.Grid.Rows)
        for (const QString &cell : row)
          texts << cell;
      break;
    case TBlock::Drawing: texts << block.Picture.Texts; break;
    }
  }
  texts.removeAll(QString());
  return texts;
}

std::vector<std::pair<int, int>> SplitColumns(const std::vector<double> &Widths, double Caption, double Page) {
  std::vector<std::pair<int, int>> parts;
  const int count = static_cast<int>(Widths.size());
  int first = 0;
  double used = Caption;
  for (int c = 0; c < count; ++c) {
    if (c > first && used + Widths[size_t(c)] > Page) {
      parts.emplace_back(first, c);
      first = c;
      used = Caption;
    }
    used += Widths[size_t(c)];
  }
  parts.emplace_back(first, count);
  return parts;
}

std::vector<double> FitWidths(const std::vector<double> &Least, const std::vector<double> &Most, double Page) {
  std::vector<double> widths(Least.size());
  double least = 0, most = 0;
  for (size_t c = 0; c < Least.size(); ++c) {
    least += Least[c];
    most += std::max(Least[c], Most[c]);
  }
  for (size_t c = 0; c < Least.size(); ++c) {
    const double top = std::max(Least[c], Most[c]);
    if (most <= Page)
      widths[c] = top;
    else if (least >= Page)
      widths[c] = Least[c];
    else
      widths[c] = Least[c] + (Page - least) * (top - Least[c]) / (most - least);
  }
  return widths;
}

namespace {

const QString Family = QStringLiteral("Liberation Sans");

QFont font(double points, bool bold = false) {
  QFont f(Family);
  f.setPointSizeF(points);
  f.setBold(bold);
  return f;
}

bool hasLetter(const QString &text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

// The lines of Text wrapped within Width at its spaces only: a word, "SPID-инфо"
// with its hyphen too, is never broken, and one longer than Width has a line
// of its own.
QStringList wrap(const QString &text, const QFont &f, double width, QPaintDevice *device) {
  QStringList lines;
  const QFontMetricsF metrics(f, device);
  // A little room for the rounding of the text's advance.
  width += std::max(2.0, metrics.averageCharWidth() * 0.1);
  for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
    QString line;
    for (const QString &word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
      const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
      if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
        lines << line;
        line = word;
      } else {
        line = longer;
      }
    }
    lines << line;
  }
  return lines;
}

double longestWord(const QString &text, const QFontMetricsF &metrics) {
  double longest = 0;
  for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
    longest = std::max(longest, metrics.horizontalAdvance(word));
  return longest;
}

// The pages as they fill: where the next block goes, new pages with their
// numbers.
class Pages {
public:
  explicit Pages(QPagedPaintDevice &device) : device_(device), painter_(&device) {
    width_ = device.width();
    mm_ = device.logicalDpiY() / 25.4;
    const double footer = QFontMetricsF(font(8), &device).height() + 3 * mm_;
    bottom_ = device.height() - footer;
  }
  ~Pages() {
    number();
    painter_.end();
  }

  QPainter &painter() { return painter_; }
  QPaintDevice *device() { return &device_; }
  double width() const { return width_; }
  double mm() const { return mm_; }
  double y() const { return y_; }
  void advance(double height) { y_ += height; }
  double room() const { return bottom_ - y_; }
  double pageHeight() const { return bottom_; }
  bool atTop() const { return y_ <= 0; }

  void newPage() {
    number();
    device_.newPage();
    y_ = 0;
    ++page_;
  }
  // Starts a page unless Height fits in what is left of this one.
  void need(double height) {
    if (height > room() && !atTop())
      newPage();
  }

private:
  void number() {
    painter_.save();
    const QFont f = font(8);
    painter_.setFont(f);
    painter_.setPen(Qt::black);
    const QFontMetricsF metrics(f, &device_);
    painter_.drawText(QRectF(0, device_.height() - metrics.height(), width_, metrics.height()), Qt::AlignCenter,
                      QString::number(page_));
    painter_.restore();
  }

  QPagedPaintDevice &device_;
  QPainter painter_;
  double width_ = 0, bottom_ = 0, mm_ = 1, y_ = 0;
  int page_ = 1;
};

void printText(Pages &pages, const QString &text, const QFont &f, double before, double after) {
  QPainter &painter = pages.painter();
  const QFontMetricsF metrics(f, pages.device());
  const QStringList lines = wrap(text, f, pages.width(), pages.device());
  if (!pages.atTop())
    pages.advance(before);
  painter.setFont(f);
  painter.setPen(Qt::black);
  for (const QString &line : lines) {
    pages.need(metrics.height());
    painter.drawText(QPointF(0, pages.y() + metrics.ascent()), line);
    pages.advance(metrics.height());
  }
  pages.advance(after);
}

// A table laid out in parts, for its font.
struct TTableLayout {
  QFont Cell, Caption;
  double PadX = 0, PadY = 0, Line = 0;
  int Columns = 0;
  std::vector<double> Least, Most;
  std::vector<std::pair<int, int>> Parts; // of the data columns
  double CaptionLeast = 0, CaptionMost = 0;
  bool Fits = true;
};

bool isCaption(const TTable &table, size_t row, size_t col) {
  return (table.HeaderRow && row == 0) || (table.HeaderCol && col == 0);
}

TTableLayout layOut(const TTable &table, double points, Pages &pages) {
  TTableLayout layout;
  layout.Cell = font(points);
  layout.Caption = font(points, true);
  const QFontMetricsF cell(layout.Cell, pages.device()), caption(layout.Caption, pages.device());
  layout.PadX = cell.height() * 0.3;
  layout.PadY = cell.height() * 0.15;
  layout.Line = std::max(cell.height(), caption.height());
  for (const std::vector<QString> &row : table.Rows)
    layout.Columns = std::max(layout.Columns, static_cast<int>(row.size()));
  const size_t first = table.HeaderCol ? 1 : 0;
  const size_t data = static_cast<size_t>(layout.Columns) > first ? size_t(layout.Columns) - first : 0;
  layout.Least.assign(data, 0);
  layout.Most.assign(data, 0);
  for (size_t r = 0; r < table.Rows.size(); ++r) {
    for (size_t c = 0; c < table.Rows[r].size(); ++c) {
      const QString &text = table.Rows[r][c];
      const bool head = isCaption(table, r, c);
      const QFontMetricsF &metrics = head ? caption : cell;
      const double whole = metrics.horizontalAdvance(text) + 2 * layout.PadX;
      const double least = (!head && !hasLetter(text) ? whole : longestWord(text, metrics) + 2 * layout.PadX);
      double &most = c < first ? layout.CaptionMost : layout.Most[c - first];
      double &low = c < first ? layout.CaptionLeast : layout.Least[c - first];
      most = std::max(most, whole);
      low = std::max(low, least);
    }
  }
  // Row captions take at most two fifths of the page unless a word needs more.
  layout.CaptionMost = std::max(layout.CaptionLeast, std::min(layout.CaptionMost, pages.width() * 0.4));
  layout.Parts = SplitColumns(layout.Least, layout.CaptionLeast, pages.width());
  for (const auto &[from, to] : layout.Parts) {
    double used = layout.CaptionLeast;
    for (int c = from; c < to; ++c)
      used += layout.Least[size_t(c)];
    if (used > pages.width())
      layout.Fits = false;
  }
  return layout;
}

// Prints a table, or with Measure only adds up the height it takes when
// printed whole on one page (every part, the gaps between them and after
// it) and prints nothing.
double printTable(Pages &pages, const TTable &table, bool Measure = false) {
  if (table.Rows.empty())
    return 0;
  // The report's table font, smaller where a column does not fit even alone.
  TTableLayout layout;
  for (double points : {8.0, 7.0, 6.0, 5.5}) {
    layout = layOut(table, points, pages);
    if (layout.Fits)
      break;
  }
  QPainter &painter = pages.painter();
  const size_t first = table.HeaderCol ? 1 : 0;
  const QFontMetricsF cellMetrics(layout.Cell, pages.device()), captionMetrics(layout.Caption, pages.device());
  const double border = std::max(1.0, pages.mm() * 0.15);

  bool firstPart = true;
  double height = 0;
  for (const auto &[from, to] : layout.Parts) {
    // The part's columns: the captions, then its share of the data.
    std::vector<size_t> columns;
    std::vector<double> least, most;
    if (table.HeaderCol) {
      columns.push_back(0);
      least.push_back(layout.CaptionLeast);
      most.push_back(layout.CaptionMost);
    }
    for (int c = from; c < to; ++c) {
      columns.push_back(first + size_t(c));
      least.push_back(layout.Least[size_t(c)]);
      most.push_back(layout.Most[size_t(c)]);
    }
    const std::vector<double> widths = FitWidths(least, most, pages.width());

    struct TRow {
      std::vector<QStringList> Lines;
      double Height = 0;
    };
    auto rowOf = [&](size_t r) {
      TRow row;
      size_t lines = 1;
      for (size_t i = 0; i < columns.size(); ++i) {
        const size_t c = columns[i];
        const QString text = c < table.Rows[r].size() ? table.Rows[r][c] : QString();
        const bool head = isCaption(table, r, c);
        const QFont &f = head ? layout.Caption : layout.Cell;
        QStringList cellLines =
            !head && !hasLetter(text) ? QStringList{text} : wrap(text, f, widths[i] - 2 * layout.PadX, pages.device());
        lines = std::max(lines, static_cast<size_t>(cellLines.size()));
        row.Lines.push_back(cellLines);
      }
      row.Height = static_cast<double>(lines) * layout.Line + 2 * layout.PadY;
      return row;
    };
    auto draw = [&](size_t r, const TRow &row) {
      double x = 0;
      for (size_t i = 0; i < columns.size(); ++i) {
        const size_t c = columns[i];
        const bool head = isCaption(table, r, c);
        const QRectF box(x, pages.y(), widths[i], row.Height);
        if (head)
          painter.fillRect(box, QColor(0xEE, 0xEE, 0xEE));
        painter.setPen(QPen(Qt::gray, border));
        painter.drawRect(box);
        painter.setPen(Qt::black);
        painter.setFont(head ? layout.Caption : layout.Cell);
        const QFontMetricsF &metrics = head ? captionMetrics : cellMetrics;
        const QStringList &lines = row.Lines[i];
        const bool right = !head && !hasLetter(lines.join(QString()));
        for (int l = 0; l < lines.size(); ++l) {
          const double width = metrics.horizontalAdvance(lines[l]);
          const double left = right ? box.right() - layout.PadX - width : box.left() + layout.PadX;
          painter.drawText(QPointF(left, box.top() + layout.PadY + l * layout.Line + metrics.ascent()), lines[l]);
        }
        x += widths[i];
      }
      pages.advance(row.Height);
    };

    const std::optional<TRow> head = table.HeaderRow ? std::optional<TRow>(rowOf(0)) : std::nullopt;
    const size_t start = table.HeaderRow ? 1 : 0;
    if (Measure) {
      height += (firstPart ? 0 : layout.Line * 0.8) + (head ? head->Height : 0);
      for (size_t r = start; r < table.Rows.size(); ++r)
        height += rowOf(r).Height;
      firstPart = false;
      continue;
    }
    if (!firstPart)
      pages.advance(layout.Line * 0.8);
    firstPart = false;
    // The caption row and the first row together.
    pages.need((head ? head->Height : 0) + (start < table.Rows.size() ? rowOf(start).Height : 0));
    if (head)
      draw(0, *head);
    for (size_t r = start; r < table.Rows.size(); ++r) {
      const TRow row = rowOf(r);
      if (row.Height > pages.room() && !pages.atTop()) {
        pages.newPage();
        if (head)
          draw(0, *head);
      }
      draw(r, row);
    }
  }
  if (Measure)
    return height + layout.Line * 0.6;
  pages.advance(layout.Line * 0.6);
  return 0;
}

// The height a table takes printed whole, or 0 when it cannot fit on one
// page and must go on over the next one anyway.
double wholeTableHeight(Pages &pages, const TTable &table) {
  const double height = printTable(pages, table, true);
  return height <= pages.pageHeight() ? height : 0;
}

void printDrawing(Pages &pages, const TDrawing &drawing) {
  double width = pages.width();
  double height = width * drawing.Aspect;
  if (height > pages.pageHeight()) {
    height = pages.pageHeight();
    width = height / drawing.Aspect;
  }
  pages.need(height);
  if (drawing.Paint) {
    QPainter &painter = pages.painter();
    painter.save();
    drawing.Paint(painter, QRectF((pages.width() - width) / 2, pages.y(), width, height));
    painter.restore();
  }
  pages.advance(height + pages.mm() * 4);
}

} // namespace

void Print(const TDocument &Document, QPagedPaintDevice &Device) {
  Pages pages(Device);
  pages.painter().setRenderHint(QPainter::Antialiasing);
  const double mm = pages.mm();
  if (!Document.Title.isEmpty())
    printText(pages, Document.Title, font(16, true), 0, mm * 3);
  for (const TBlock &block : Document.Blocks) {
    if (block.NewPage && !pages.atTop())
      pages.newPage();
    switch (block.Kind) {
    case TBlock::Heading: {
      // A heading stays with the first lines after it, and with the whole
      // table that follows it when that fits on a page.
      const QFont f = font(12, true);
      const double heading = QFontMetricsF(f, &Device).height() * 2 + mm * 4;
      const TBlock *next = &block + 1 != Document.Blocks.data() + Document.Blocks.size() ? &block + 1 : nullptr;
      const double table = next && next->Kind == TBlock::Table ? wholeTableHeight(pages, next->Grid) : 0;
      pages.need(heading + std::max(table, QFontMetricsF(font(9), &Device).height() * 3));
      printText(pages, block.Text, f, mm * 4, mm * 1.5);
      break;
    }
    case TBlock::Paragraph: printText(pages, block.Text, font(9), 0, mm * 2); break;
    case TBlock::Table:
      // A table that fits on a page is printed whole on one.
      if (const double whole = wholeTableHeight(pages, block.Grid); whole > 0)
        pages.need(whole);
      printTable(pages, block.Grid);
      break;
    case TBlock::Drawing: printDrawing(pages, block.Picture); break;
    }
  }
}

} // namespace Report
