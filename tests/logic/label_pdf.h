// Reading label PDFs back with poppler's pdftotext -bbox: every word with its page and its box
// in points (1/72 inch, origin at the page's top-left corner).
#pragma once

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>

#include <gtest/gtest.h>

#include <vector>

namespace bw::test {

struct PdfWord {
  int page = 0;  // 1-based
  double x = 0, y = 0, x2 = 0, y2 = 0;
  QString text;
};

struct PdfPage {
  double width = 0, height = 0;  // points
};

inline bool HavePdfToText() {
  return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

// Words of every page; `pages` receives the page sizes.
inline std::vector<PdfWord> ReadPdfWords(const QString& pdf, std::vector<PdfPage>* pages) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
  if (!p.waitForFinished(60000) || p.exitCode() != 0) {
    ADD_FAILURE() << "pdftotext failed: " << p.readAllStandardError().toStdString();
    return {};
  }
  const QString html = QString::fromUtf8(p.readAllStandardOutput());
  std::vector<PdfWord> words;
  static const QRegularExpression tag(
      QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">|<word xMin=\"([0-9.]+)\" "
                     "yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
  int page = 0;
  for (auto it = tag.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    if (!m.captured(1).isEmpty()) {
      ++page;
      if (pages) pages->push_back({m.captured(1).toDouble(), m.captured(2).toDouble()});
      continue;
    }
    words.push_back({page, m.captured(3).toDouble(), m.captured(4).toDouble(),
                     m.captured(5).toDouble(), m.captured(6).toDouble(), m.captured(7)});
  }
  return words;
}

// Tenths of a millimetre in points.
inline double TenthsToPoints(double tenths) {
  return tenths * 72.0 / 254.0;
}

}  // namespace bw::test
