#pragma once

// A PDF's words with their places, as a reader's program finds them
// (pdftotext from poppler-utils), for the tests of the report.

#include <QProcess>
#include <QRectF>
#include <QSizeF>
#include <QStandardPaths>
#include <QString>
#include <QXmlStreamReader>

#include <optional>
#include <vector>

// A word as pdftotext finds it, in points from the page's top left.
struct PdfWord {
  QString text;
  int page = 0;
  QRectF box;
};

struct PdfText {
  std::vector<PdfWord> words;
  std::vector<QSizeF> pages;
};

// The words of a PDF with their places; nothing when pdftotext is missing.
inline std::optional<PdfText> readPdf(const QString &path, QString *error) {
  const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  if (tool.isEmpty())
    return std::nullopt;
  QProcess process;
  process.start(tool, {QStringLiteral("-bbox"), path, QStringLiteral("-")});
  if (!process.waitForFinished(60000) || process.exitCode() != 0) {
    *error = QString::fromLocal8Bit(process.readAllStandardError());
    return PdfText{};
  }
  PdfText text;
  QXmlStreamReader xml(process.readAllStandardOutput());
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement)
      continue;
    const QXmlStreamAttributes a = xml.attributes();
    auto number = [&a](const char *name) { return a.value(QLatin1String(name)).toDouble(); };
    if (xml.name() == QLatin1String("page")) {
      text.pages.emplace_back(number("width"), number("height"));
    } else if (xml.name() == QLatin1String("word")) {
      PdfWord word;
      word.page = static_cast<int>(text.pages.size());
      word.box = QRectF(QPointF(number("xMin"), number("yMin")), QPointF(number("xMax"), number("yMax")));
      word.text = xml.readElementText();
      text.words.push_back(word);
    }
  }
  if (xml.hasError())
    *error = xml.errorString();
  return text;
}
