/*
 * Loads the label catalog from two tab-separated tables compiled into the program's resources, and
 * derives label page geometry from it. ReadTsv splits each table into header-named rows. Parse
 * requires certain columns and builds the paper and stock lists, insisting that form types run 0,
 * 1, 2… so a stock's index is its form type. Instance parses once into a function-local static and
 * aborts the program on failure. TLabelPage::SetFormType copies one stock into stored fields,
 * turning pitches into gaps and margins, while Across, Down and Landscape recompute from those
 * fields on every call.
 */
#include "output/label_stocks.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

// Resources of a static library must be registered by hand.
static void InitLabelResources() {
  Q_INIT_RESOURCE(label_stocks);
}

namespace bw {

QString LabelStock::Number() const {
  // With no "=" the whole name is the number; "5160=Address" gives "5160".
  const qsizetype eq = name.indexOf(u'=');
  return eq < 0 ? name : name.left(eq);
}

namespace {

// Header-named columns of one TSV table.
struct Tsv {
  std::map<QByteArray, int> column;
  QList<QList<QByteArray>> rows;
};

bool ReadTsv(const QByteArray& text, Tsv* out, QString* error, const char* what) {
  QList<QByteArray> lines = text.split('\n');
  while (!lines.isEmpty() && lines.back().trimmed().isEmpty()) lines.pop_back();
  if (lines.isEmpty()) {
    *error = QStringLiteral("%1: empty").arg(QLatin1String(what));
    return false;
  }
  const QList<QByteArray> head = lines[0].split('\t');
  // Header names are trimmed, which also strips a CRLF file's "\r" from the last one; with a
  // repeated name the later column wins.
  for (int i = 0; i < head.size(); ++i) out->column[head[i].trimmed()] = i;
  for (qsizetype i = 1; i < lines.size(); ++i) {
    QByteArray line = lines[i];
    // Data lines are not trimmed, so only the "\r" is removed and blank-padded cells stay as
    // written.
    if (line.endsWith('\r')) line.chop(1);
    QList<QByteArray> cells = line.split('\t');
    if (cells.size() != head.size()) {
      *error = QStringLiteral("%1: line %2 has %3 cells, not %4")
                   .arg(QLatin1String(what))
                   .arg(i + 1)
                   .arg(cells.size())
                   .arg(head.size());
      return false;
    }
    out->rows.push_back(cells);
  }
  return true;
}

// A cell as a whole number; an empty cell is 0 and `ok` is left alone.
int Number(const QByteArray& cell, bool* ok) {
  // A non-numeric cell clears `ok` and yields whatever toInt returned; the caller checks `ok` once
  // at the end.
  if (cell.isEmpty()) return 0;
  bool good = false;
  const int n = cell.toInt(&good);
  if (!good) *ok = false;
  return n;
}

}  // namespace

bool TLabelFormsDesc::Parse(const QByteArray& papers_tsv, const QByteArray& stocks_tsv,
                            TLabelFormsDesc* out, QString* error) {
  Tsv papers, stocks;
  if (!ReadTsv(papers_tsv, &papers, error, "label_papers.tsv")) return false;
  if (!ReadTsv(stocks_tsv, &stocks, error, "label_stocks.tsv")) return false;
  // Only presence is checked; extra columns are ignored, and column order may differ from file to
  // file.
  for (const char* c : {"name", "paper_code", "width", "height"})
    if (!papers.column.count(c)) {
      *error = QStringLiteral("label_papers.tsv: no column %1").arg(QLatin1String(c));
      return false;
    }
  for (const char* c : {"form_type", "stock_name", "paper_code", "top", "left", "v_pitch",
                        "h_pitch", "height", "width", "across", "down", "available", "source"})
    if (!stocks.column.count(c)) {
      *error = QStringLiteral("label_stocks.tsv: no column %1").arg(QLatin1String(c));
      return false;
    }
  // Cleared only once both tables have read and all columns exist, but a later row error still
  // leaves `out` partly filled.
  out->papers_.clear();
  out->stocks_.clear();
  // Shared by every number cell of both tables, so one bad cell fails the whole parse only after
  // all rows are read.
  bool ok = true;
  for (const auto& row : papers.rows) {
    auto cell = [&](const char* c) { return row[papers.column[c]]; };
    out->papers_.push_back({QString::fromUtf8(cell("name")), Number(cell("paper_code"), &ok),
                            Number(cell("width"), &ok), Number(cell("height"), &ok)});
  }
  for (const auto& row : stocks.rows) {
    auto cell = [&](const char* c) { return row[stocks.column[c]]; };
    auto num = [&](const char* c) { return Number(cell(c), &ok); };
    LabelStock s;
    // Row n must carry form type n; a gap, a repeat or a reordering is refused.
    if (num("form_type") != static_cast<int>(out->stocks_.size())) {
      *error = QStringLiteral("label_stocks.tsv: form types out of order at %1")
                   .arg(QString::fromUtf8(cell("stock_name")));
      return false;
    }
    s.name = QString::fromUtf8(cell("stock_name"));
    s.paper_code = num("paper_code");
    s.top = num("top");
    s.left = num("left");
    s.v_pitch = num("v_pitch");
    s.h_pitch = num("h_pitch");
    s.height = num("height");
    s.width = num("width");
    s.across = num("across");
    s.down = num("down");
    // Only the exact text "1" marks a stock available.
    s.available = cell("available") == "1";
    s.source = QString::fromUtf8(cell("source"));
    // An available stock needs a label size and a layout; a damaged row is refused rather
    // than printed wrong.
    if (s.available && (s.width < 1 || s.height < 1 || s.across < 1 || s.down < 1)) {
      *error = QStringLiteral("label_stocks.tsv: %1 has no usable size").arg(s.name);
      return false;
    }
    out->stocks_.push_back(s);
  }
  if (!ok) {
    *error = QStringLiteral("label stock tables: a number cell does not read as a number");
    return false;
  }
  return true;
}

const TLabelFormsDesc& TLabelFormsDesc::Instance() {
  // The lambda runs on first call only; the resources are registered before the files are opened.
  static const TLabelFormsDesc catalog = [] {
    InitLabelResources();
    TLabelFormsDesc c;
    QFile papers(QStringLiteral(":/output/label_papers.tsv"));
    QFile stocks(QStringLiteral(":/output/label_stocks.tsv"));
    QString error;
    if (!papers.open(QIODevice::ReadOnly) || !stocks.open(QIODevice::ReadOnly))
      qFatal("label stock catalog missing from the program's resources");
    if (!Parse(papers.readAll(), stocks.readAll(), &c, &error))
      qFatal("label stock catalog: %s", qPrintable(error));
    return c;
  }();
  return catalog;
}

int TLabelFormsDesc::PaperIndexByCode(int code) const {
  for (size_t i = 0; i < papers_.size(); ++i)
    if (papers_[i].code == code) return static_cast<int>(i);
  return -1;
}

void TLabelFormsDesc::PaperSizeByCode(int code, int* width, int* height) const {
  const int i = PaperIndexByCode(code);
  *width = i < 0 ? 0 : papers_[static_cast<size_t>(i)].width;
  *height = i < 0 ? 0 : papers_[static_cast<size_t>(i)].height;
}

PaperKind TLabelFormsDesc::PaperKindByIndex(int index) const {
  if (index < 0 || index >= PaperCount()) return PaperKind::kUnknown;
  const LabelPaper& p = Paper(index);
  // A negative code means continuous stock; envelopes are recognised only by the name prefix.
  if (p.code < 0) return PaperKind::kContinuous;
  if (p.name.startsWith(QLatin1String("Envelope"))) return PaperKind::kEnvelope;
  return PaperKind::kSheet;
}

PaperKind TLabelFormsDesc::PaperKindByCode(int code) const {
  return PaperKindByIndex(PaperIndexByCode(code));
}

int TLabelFormsDesc::FindStock(const QString& name) const {
  const QString want = name.trimmed();
  if (want.isEmpty()) return -1;
  // Matching runs in three passes, full name, then stock number, then form type as digits, so "14"
  // is taken as a form type only when no stock is named or numbered "14".
  for (size_t i = 0; i < stocks_.size(); ++i)
    if (stocks_[i].name.compare(want, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
  for (size_t i = 0; i < stocks_.size(); ++i)
    if (stocks_[i].Number().trimmed().compare(want, Qt::CaseInsensitive) == 0)
      return static_cast<int>(i);
  bool digits = false;
  const int n = want.toInt(&digits);
  // Parsing "abc" leaves `digits` false, and an out-of-range number falls through to -1.
  if (digits && n >= 0 && n < StockCount()) return n;
  return -1;
}

// ---- Units ----

namespace {
struct Factor {
  int mul, div;
};
Factor FactorOf(LabelUnit unit) {
  switch (unit) {
    case LabelUnit::kHundredthInch:
      // Each pair scales one inch (254 tenths of a millimetre) to the unit's count per inch.
      return {100, 254};
    case LabelUnit::kPoint:
      return {72, 254};
    case LabelUnit::kTwip:
      return {1440, 254};
    case LabelUnit::kScreen:
      return {96, 254};
    case LabelUnit::kTenthMm:
      break;
  }
  return {1, 1};
}
}  // namespace

double ConvertLength(int tenths_mm, LabelUnit unit) {
  const Factor f = FactorOf(unit);
  // Example: 254 tenths in kScreen gives 254 * 96 / 254 = 96.0.
  return static_cast<double>(tenths_mm) * f.mul / f.div;
}

int ToTenthsMm(double value, LabelUnit unit) {
  const Factor f = FactorOf(unit);
  // Example: 96 screen units gives lround(96 * 254 / 96) = 254.
  return static_cast<int>(std::lround(value * f.div / f.mul));
}

// ---- Geometry ----

TLabelPage::TLabelPage() {
  // If stock 0 is missing or unavailable, SetFormType refuses it and every field keeps its
  // default.
  SetFormType(0);
}

void TLabelPage::SetPaper(int paper_code) {
  PaperType = paper_code;
  TLabelFormsDesc::Instance().PaperSizeByCode(paper_code, &PaperWidth, &PaperHeight);
}

bool TLabelPage::SetFormType(int form_type) {
  const TLabelFormsDesc& c = TLabelFormsDesc::Instance();
  if (form_type < 0 || form_type >= c.StockCount()) return false;
  const LabelStock& s = c.Stock(form_type);
  if (!s.available) return false;
  FormType = form_type;
  SetPaper(s.paper_code);
  Width = s.width;
  Height = s.height;
  Left = s.left;
  Top = s.top;
  // Stocks give pitches; the page stores gaps, so the label size is subtracted from each pitch.
  Horizontal = s.h_pitch - s.width;
  Vertical = s.v_pitch - s.height;
  // Example: frame 2159, h_pitch 700, across 3, left 50, width 667 gives Right = 2159 - 1400 - 50
  // - 667 = 42.
  Right = FrameWidth() - s.h_pitch * (s.across - 1) - s.left - s.width;
  Bottom =
      (Continuous() ? PaperHeight : FrameHeight()) - s.v_pitch * (s.down - 1) - s.top - s.height;
  return true;
}

bool TLabelPage::Envelope() const {
  return TLabelFormsDesc::Instance().PaperKindByCode(PaperType) == PaperKind::kEnvelope;
}

int TLabelPage::FrameWidth() const {
  return Envelope() ? std::max(PaperWidth, PaperHeight) : PaperWidth;
}

int TLabelPage::FrameHeight() const {
  if (Continuous()) return VerticalPitch();
  return Envelope() ? std::min(PaperWidth, PaperHeight) : PaperHeight;
}

int TLabelPage::Count(int start, int size, int pitch, int limit) {
  // A label whose far edge passes the limit means none fit.
  if (size < 1 || start + size > limit) return 0;
  if (pitch < 1) return 1;
  // Example: start 50, size 667, pitch 700, limit 2117 gives (2117 - 50 - 667) / 700 + 1 = 3.
  return (limit - start - size) / pitch + 1;
}

int TLabelPage::Across() const {
  return Count(Left, Width, HorizontalPitch(), FrameWidth() - Right);
}

int TLabelPage::Down() const {
  // Roll (-1) and fanfold (0) papers get a single row.
  if (PaperHeight <= 0) return 1;
  return Count(Top, Height, VerticalPitch(), FrameHeight() - Bottom);
}

bool TLabelPage::Landscape() const {
  if (Envelope()) return true;
  if (Continuous()) return false;
  // Landscape when the rows used take less height than the columns used take width.
  return VerticalPitch() * Down() + Top < HorizontalPitch() * Across() + Left;
}

}  // namespace bw
