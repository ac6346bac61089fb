/*
 * Lays out the label designs of each label window and supplies the jobs that decide, record by
 * record, what gets printed. Each job's Prepare points a TTzPrintLabel at a table and installs
 * OnBeforePrint, which may set the result to stop or to skip the current record. Address labels
 * skip repeats of the previous name and address, and judge labels print only the rows checked in
 * the list. Armband labels first copy one day's distinct numbers into a scratch table that the
 * printer then reads.
 */
#include "labels/label_jobs.h"

#include <memory>

#include "data/paths.h"
#include "data/settings.h"
#include "storage/table.h"

namespace bw {

namespace {

// Form types of the stocks the label windows use.
constexpr int kStock5160 = 14;
constexpr int kStock5163 = 17;
constexpr int kStock5267 = 32;

QString Trim(const std::string& text) {
  return Tdmod::TrimRight(QString::fromStdString(text));
}

}  // namespace

// ---- Designs ----

void DesignAddressLabels(TTzPrintLabel& printer) {
  printer.LabelSelection().SetFormType(kStock5160);
  // Each design clears the elements first, so designing the same printer again replaces its layout
  // instead of adding to it.
  printer.Elements().clear();
  const QFont font = LabelFont(12);
  printer.AddExpression(QStringLiteral("name"), {15, 20, 220, 17}, font,
                        QStringLiteral("trim(first)+' '+trim(last)"));
  printer.AddExpression(QStringLiteral("address"), {15, 37, 220, 17}, font,
                        QStringLiteral("trim(address)"));
  printer.AddExpression(QStringLiteral("city"), {15, 54, 220, 17}, font,
                        QStringLiteral("trim(city)+', '+trim(state)+'   '+trim(zip)"));
}

void DesignJudgeLabels(TTzPrintLabel& printer) {
  printer.LabelSelection().SetFormType(kStock5160);
  printer.Elements().clear();
  const QFont font = LabelFont(13);
  printer.AddExpression(QStringLiteral("name"), {25, 15, 198, 17}, font,
                        QStringLiteral("trim(first)+' '+trim(last)"));
  printer.AddField(QStringLiteral("address"), {25, 32, 198, 17}, font, QStringLiteral("ADDRESS"));
  printer.AddExpression(QStringLiteral("city"), {25, 48, 199, 17}, font,
                        QStringLiteral("trim(city)+', '+trim(state)+'       '+trim(zip)"));
  printer.AddField(QStringLiteral("country"), {25, 63, 102, 17}, font, QStringLiteral("COUNTRY"));
}

void DesignReturnLabels(TTzPrintLabel& printer, bool small) {
  printer.LabelSelection().SetFormType(small ? kStock5267 : kStock5160);
  printer.Elements().clear();
  const QFont font = LabelFont(small ? 11 : 13);
  const double x = small ? 18 : 30;
  const double ys_small[] = {4, 17, 29};
  const double ys_large[] = {20, 40, 60};
  for (int i = 0; i < 3; ++i) {
    const double y = small ? ys_small[i] : ys_large[i];
    // Three empty, auto-sized static lines named line1 to line3; FillReturnLabels finds them by
    // those names and sets their text.
    LabelElement& e =
        printer.AddStatic(QStringLiteral("line%1").arg(i + 1), {x, y, 10, 10}, font, QString());
    e.auto_size = true;
  }
}

void DesignArmbandLabels(TTzPrintLabel& printer, bool shipping) {
  printer.LabelSelection().SetFormType(shipping ? kStock5163 : kStock5160);
  printer.Elements().clear();
  const QRectF box = shipping ? QRectF(12, 43, 361, 97) : QRectF(6, 9, 242, 76);
  LabelElement& e =
      printer.AddField(QStringLiteral("armband"), box, LabelFont(shipping ? 93 : 64, true),
                       QStringLiteral("ARMBAND"));
  e.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
}

// ---- Sheets ----

QStringList SheetsLines::Lines() const {
  QStringList out{QStringLiteral("You will need  ") + QString::number(sheets) + u' ' +
                  sheets_caption};
  if (show_last)
    out << QStringLiteral("The last sheet will use ") + QString::number(remainder) +
               remainder_caption;
  return out;
}

SheetsLines SheetsNeeded(int count, int per_sheet, bool last_only_when_several) {
  SheetsLines s;
  if (per_sheet < 1) per_sheet = 1;
  // Rounds up. For example, 65 labels at 30 a sheet gives (65+29)/30 = 3 sheets, with 65 - 2*30 =
  // 5 labels on the last; an exact 60 leaves remainder 0 and no last-sheet line. The clamp of
  // per_sheet to at least 1 above prevents a division by zero.
  s.sheets = (count + per_sheet - 1) / per_sheet;
  s.sheets_caption =
      s.sheets > 1 ? QStringLiteral("sheets of labels") : QStringLiteral("sheet of labels");
  s.remainder = count - count / per_sheet * per_sheet;
  s.remainder_caption = s.remainder == 1 ? QStringLiteral(" label") : QStringLiteral(" labels");
  s.show_last = s.remainder > 0 && (!last_only_when_several || s.sheets > 1);
  return s;
}

// ---- Entry address labels ----

QString AddressLabelJob::Key() {
  TTzDbf& t = dm_.TzDbf1();
  // The deduplication key is the trimmed first and last name followed by the trimmed address;
  // successive records with equal keys are counted and printed once.
  return Trim(t.GetFieldText("first")) + u' ' + Trim(t.GetFieldText("last")) +
         Trim(t.GetFieldText("address"));
}

int AddressLabelJob::Count() {
  TTzDbf& t = dm_.TzDbf1();
  if (!t.Active()) return 0;
  t.SetOrderToTag("NAME");
  t.GoTop();
  int count = 0;
  QString last;
  bool any = false;
  // A record is counted only when its key differs from the previous counted one, so duplicates
  // collapse when they lie next to each other in NAME order; deleted records are passed over.
  for (; !t.IsEof(); t.Next()) {
    if (t.Deleted()) continue;
    const QString key = Key();
    if (any && key == last) continue;
    last = key;
    any = true;
    ++count;
  }
  t.GoTop();
  return count;
}

void AddressLabelJob::Prepare(TTzPrintLabel& printer) {
  TTzDbf& t = dm_.TzDbf1();
  printer.SetDataSource(&t);
  last_.clear();
  // Shared by both callbacks and made anew on each Prepare, so a new job never compares against
  // the last key of an earlier job. This flag, not an empty last_, marks that nothing has been
  // printed yet.
  auto have_last = std::make_shared<bool>(false);
  printer.OnBeforePrint = [this, &t, have_last](TTzPrintLabel&, uint8_t& result) {
    if (!t.Active() || t.IsEof()) {
      result = kLabelStop;
      return;
    }
    // result keeps its incoming value unless the record is deleted or repeats the key of the last
    // label printed.
    if (t.Deleted() || (*have_last && Key() == last_)) result = kLabelSkip;
  };
  printer.OnAfterPrint = [this, have_last](TTzPrintLabel&) {
    last_ = Key();
    *have_last = true;
  };
}

// ---- Return-address labels ----

QStringList ReturnAddressLines() {
  // Three lines for the return label: the secretary's name, the address, and city, state and zip.
  // The city line is trimmed once more so that an empty zip leaves no trailing spaces.
  const SecretaryInfo s = ReadSecretaryInfo(SettingsFile());
  return {
      Tdmod::TrimRight(s.name), Tdmod::TrimRight(s.address),
      Tdmod::TrimRight(Tdmod::TrimRight(s.city) + QStringLiteral(", ") + Tdmod::TrimRight(s.state) +
                       QStringLiteral("    ") + Tdmod::TrimRight(s.zip))};
}

void FillReturnLabels(TTzPrintLabel& printer, const QStringList& lines) {
  for (int i = 0; i < 3; ++i)
    if (LabelElement* e = printer.Element(QStringLiteral("line%1").arg(i + 1)))
      e->text = i < lines.size() ? lines[i] : QString();
  // The lines are fixed text, so the printer gets no table and no callbacks from a previous job.
  printer.SetDataSource(nullptr);
  printer.OnBeforePrint = nullptr;
  printer.OnAfterPrint = nullptr;
}

// ---- Judge labels ----

void JudgeLabelJob::SetOrder(JudgeOrder order) {
  TTzDbf& j = dm_.Judges();
  items_.clear();
  if (!j.Active()) return;
  const char* tag = order == JudgeOrder::kIdNumber ? "JUDGENUM"
                    : order == JudgeOrder::kState  ? "STATE"
                                                   : "NAME";
  j.SetOrderToTag(tag);
  for (j.GoTop(); !j.IsEof(); j.Next()) {
    const QString last = Trim(j.GetFieldText("last"));
    const QString first = Trim(j.GetFieldText("first"));
    const QString state = QString::fromStdString(j.GetFieldText("state")).leftJustified(12, u' ');
    QString text;
    switch (order) {
      case JudgeOrder::kIdNumber:
        text = Tdmod::RightAligned(j.GetFieldInt("judge_num"), 5) + QStringLiteral("     ") + last +
               QStringLiteral(", ") + first;
        break;
      case JudgeOrder::kLastName:
        text = (last + QStringLiteral(", ") + first).leftJustified(50, u' ') + state;
        break;
      case JudgeOrder::kState:
        text = state + last + QStringLiteral(", ") + first;
        break;
    }
    // Every row is padded to 70 columns and ends with its record number in brackets. recno lets
    // Prepare match rows to records, and every row starts unchecked.
    items_.push_back({text.leftJustified(70, u' ') + u'[' + QString::number(j.RecNo()) + u']',
                      j.RecNo(), false});
  }
  j.GoTop();
}

int JudgeLabelJob::CheckedCount() const {
  int n = 0;
  for (const JudgeItem& item : items_) n += item.checked ? 1 : 0;
  return n;
}

void JudgeLabelJob::Prepare(TTzPrintLabel& printer) {
  TTzDbf& j = dm_.Judges();
  j.GoTop();
  printer.SetDataSource(&j);
  index_ = 0;
  printer.OnBeforePrint = [this, &j](TTzPrintLabel&, uint8_t& result) {
    // A stop that is already set is kept, so the job ends at the first stop or at the end of the
    // table.
    if (!j.Active() || j.IsEof() || result == kLabelStop) {
      result = kLabelStop;
      return;
    }
    // index_ advances once per record offered, so row i is matched with the i-th record the
    // printer visits. This needs the table still in the order SetOrder used; a record number
    // mismatch skips the label.
    const bool print =
        index_ < items_.size() && items_[index_].recno == j.RecNo() && items_[index_].checked;
    if (!print) result = kLabelSkip;
    ++index_;
  };
  printer.OnAfterPrint = nullptr;
}

// ---- Armband labels ----

int FillArmbandScratch(Tdmod& dm, TTzDbf& scratch, int day) {
  TTzDbf& show = dm.TzDbf1();
  // Only days 1 to 4 are accepted. Any other day, an inactive show, or a scratch table that won't
  // open yields 0.
  if (!show.Active() || day < 1 || day > 4) return 0;
  if (!Tdmod::OpenEmptyScratch(scratch, ScratchId::kArmbandLabels)) return 0;
  show.SetOrderToTag("ARMBAND");
  const int day_field = show.FieldNo("day" + std::to_string(day));
  int count = 0;
  bool any = false;
  std::string previous;
  for (show.GoTop(); !show.IsEof(); show.Next()) {
    if (show.Deleted()) continue;
    // A day field missing from the table (FieldNo below 1) excludes every record; otherwise only
    // records whose stored day value is "T" are taken.
    if (day_field < 1 || show.Peek(day_field, show.RecNo()) != "T") continue;
    const std::string arm = show.GetFieldText("arm");
    // Records arrive in ARMBAND order, so skipping a number equal to the one just copied keeps one
    // row per armband.
    if (any && arm == previous) continue;
    any = true;
    previous = arm;
    scratch.Append();
    scratch.SetFieldText("armband", arm);
    scratch.Post();
    ++count;
  }
  show.GoTop();
  scratch.GoTop();
  return count;
}

}  // namespace bw
