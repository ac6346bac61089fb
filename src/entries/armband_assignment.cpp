/*
 * Numbers the armbands of the open show's entries. RecordsInOrder and ReadArmbandEntries take a
 * snapshot of the show table, and PlanArmbands works out every write from that snapshot and the
 * options without touching the table. ArmbandAssigner::Begin refuses a plan whose widest number
 * does not fit the field, records sweepstakes and obedience links in a scratch table, writes each
 * armband with Edit/Post, reindexes, and counts the entries left without a number. During the
 * writes BulkWrites detaches the table's AfterPost callback, flushes every kBulkFlushEvery writes
 * instead, and hands the callback back in Finish. ClearAll blanks each non-empty armband through
 * the same write path.
 */
#include "entries/armband_assignment.h"

#include <QHash>
#include <QSet>

#include <algorithm>

#include "data/settings.h"
#include "data/table_catalog.h"
#include "storage/code_page.h"

namespace bw {

namespace {

QChar FirstLetter(const QString& text) {
  return text.isEmpty() ? QChar() : text.front().toUpper();
}

// Sections are classified by their first letter in either case: S or V is sweepstakes, B is
// regular, O is obedience.
bool IsSweeps(const QString& section) {
  const QChar c = FirstLetter(section);
  return c == u'S' || c == u'V';
}

bool IsRegular(const QString& section) {
  return FirstLetter(section) == u'B';
}

bool IsObedience(const QString& section) {
  return FirstLetter(section) == u'O';
}

// Peek returns the raw field in the table's code page. It is converted and then trimmed on the
// right.
QString PeekText(TTzDbf& table, int field_no, uint32_t recno) {
  return Tdmod::TrimRight(
      QString::fromStdString(tz::FromCodePage(table.Peek(field_no, recno), table.ExprCodePage())));
}

// Writes one armband as the window writes a record: Edit, Post (the show flushes after posts).
bool WriteArmband(TTzDbf& show, uint32_t recno, const QString& arm) {
  show.Go(recno);
  show.Edit();
  show.SetFieldText("arm", arm.toStdString());
  // A failed post is cancelled so the table does not stay in edit mode when the next write calls
  // Go.
  if (show.Post()) return true;
  show.Cancel();
  return false;
}

}  // namespace

// The callback is moved out and nulled so the posts of a bulk run do not each trigger it.
BulkWrites::BulkWrites(TTzDbf& table) : table_(table), after_post_(std::move(table.AfterPost)) {
  table_.AfterPost = nullptr;
}

BulkWrites::~BulkWrites() {
  Finish();
}

// The counter resets after each flush, so a run has one flush every kBulkFlushEvery writes plus
// the final one in Finish.
void BulkWrites::Written() {
  if (++unflushed_ >= kBulkFlushEvery) {
    table_.FlushDbf();
    unflushed_ = 0;
  }
}

// finished_ makes an explicit Finish followed by the destructor flush and restore only once. The
// flush is skipped when the table is not active, but the callback is restored either way.
void BulkWrites::Finish() {
  if (finished_) return;
  finished_ = true;
  if (table_.Active()) table_.FlushDbf();
  table_.AfterPost = std::move(after_post_);
}

// The ";" separators become line breaks when ParseMessageText splits the text.
QString UnassignedArmbandsMessage(int count) {
  return QStringLiteral("There are ") + QString::number(count) +
         QStringLiteral(" records that were NOT assigned an armband number.;") +
         QStringLiteral(
             "These could be Sweeps entries without Regular Entries or duplicate "
             "entries.;") +
         QStringLiteral("Select the Index by Armband # and go to TOP to find the records.");
}

// Only the first letter after trimming counts, in either case: "zero" gives kZero, "Blank" gives
// kBlank, and anything else, including an empty string, gives kNone.
ArmbandFill ArmbandFillOf(const QString& format) {
  const QString f = format.trimmed().toUpper();
  if (f.startsWith(u'B')) return ArmbandFill::kBlank;
  if (f.startsWith(u'Z')) return ArmbandFill::kZero;
  return ArmbandFill::kNone;
}

QString FilledArmband(int number, ArmbandFill fill, int digits) {
  // kNone also ends up in RightAligned here. PlanArmbands can pass it for obedience armbands,
  // whereas ArmbandForPost never does.
  return fill == ArmbandFill::kZero ? Tdmod::Zero_Fill(number, digits)
                                    : Tdmod::RightAligned(number, digits);
}

QString ArmbandForPost(const QString& stored, ArmbandFill fill, int digits) {
  if (fill == ArmbandFill::kNone) return QString();
  bool ok = false;
  int number = stored.trimmed().toInt(&ok);
  // Text that is not a number is filled as 0.
  if (!ok) number = 0;
  return FilledArmband(number, fill, digits);
}

// Reads only leading ASCII digits: " 205x" gives 205, while "abc" or "" gives 0, which is raised
// to 1. Example: "12345678901" is cut to 123456789.
int ArmbandStartOf(const QString& typed) {
  const QString t = typed.trimmed();
  qsizetype end = 0;
  while (end < t.size() && t[end].isDigit() && t[end].unicode() < 128) ++end;
  // More digits than any armband holds would overflow; such a start is refused later anyway.
  const QString digits = t.left(std::min<qsizetype>(end, 9));
  const int start = digits.isEmpty() ? 0 : digits.toInt();
  return std::max(start, 1);
}

QString ArmbandStartPreset(const IniStore& ini) {
  // The preferences screen's reader: 0 when never set.
  const int start = ReadArmbandStart(ini, ArmbandStartReader::kPreferencesScreen);
  // Any value below 1 from the reader gives the preset "101".
  return start >= 1 ? QString::number(start) : QStringLiteral("101");
}

ArmbandPlan PlanArmbands(const std::vector<ArmbandEntry>& walk,
                         const std::vector<ArmbandEntry>& by_record,
                         const ArmbandOptions& options) {
  ArmbandPlan plan;
  // The dog's first sweepstakes entry in record order, by registration number.
  QHash<QString, uint32_t> first_sweeps;
  if (options.link_sweeps) {
    for (const ArmbandEntry& e : by_record) {
      if (e.deleted || !IsSweeps(e.section)) continue;
      plan.links.push_back({e.section, e.reg, e.recno});
      if (!first_sweeps.contains(e.reg)) first_sweeps.insert(e.reg, e.recno);
    }
  }
  // Every obedience entry of a dog after its first one, in walk order.
  QHash<QString, std::vector<uint32_t>> obedience_repeats;
  QSet<uint32_t> repeat_records;
  if (options.link_obedience) {
    QSet<QString> seen;
    for (const ArmbandEntry& e : walk) {
      if (e.deleted || !IsObedience(e.section)) continue;
      if (!seen.contains(e.reg)) {
        seen.insert(e.reg);
        continue;
      }
      plan.links.push_back({QStringLiteral("Obedience"), e.reg, e.recno});
      obedience_repeats[e.reg].push_back(e.recno);
      repeat_records.insert(e.recno);
    }
  }

  // With split_by_sex, a sex starting with B takes the next even number and one starting with D
  // the next odd number, skipping one when needed. From start 101: B gives 102, then D gives 103,
  // then D gives 105.
  int last = options.start - 1;
  auto next = [&](const QString& sex) {
    int n = last + 1;
    if (options.split_by_sex) {
      const QChar letter = FirstLetter(sex);
      if (letter == u'B' && n % 2 != 0) ++n;
      if (letter == u'D' && n % 2 == 0) ++n;
    }
    last = n;
    return n;
  };
  auto write = [&](uint32_t recno, const QString& arm) {
    // widest lets Begin refuse the whole plan before anything is written.
    plan.writes.push_back({recno, arm});
    plan.widest = std::max(plan.widest, static_cast<int>(arm.size()));
  };

  for (const ArmbandEntry& e : walk) {
    if (e.deleted) continue;
    // Linked sweepstakes entries are numbered only through their dog's regular entry. One without
    // a regular entry gets no number and is counted as unassigned later.
    if (IsSweeps(e.section) && options.link_sweeps) continue;
    if (IsObedience(e.section) && options.link_obedience) {
      // A repeat took its number with the dog's first obedience entry.
      if (repeat_records.contains(e.recno)) continue;
      const QString arm = FilledArmband(next(e.sex), options.fill, options.digits);
      write(e.recno, arm);
      for (uint32_t repeat : obedience_repeats.value(e.reg)) write(repeat, arm);
      continue;
    }
    // Regular armbands are plain numbers with no fill, unlike linked obedience armbands.
    const QString arm = QString::number(next(e.sex));
    write(e.recno, arm);
    if (options.link_sweeps && IsRegular(e.section)) {
      const auto it = first_sweeps.constFind(e.reg);
      // A second regular entry for the same registration writes the same sweepstakes record again,
      // and because writes run in order, the later number is the one that stays.
      if (it != first_sweeps.constEnd()) write(it.value(), arm);
    }
  }
  // Entries not numbered in this run that still hold an old armband are blanked with " ", so stale
  // numbers do not survive.
  QSet<uint32_t> numbered;
  for (const ArmbandWrite& w : plan.writes) numbered.insert(w.recno);
  for (const ArmbandEntry& e : walk)
    if (!e.deleted && !numbered.contains(e.recno) && !e.arm.trimmed().isEmpty())
      plan.writes.push_back({e.recno, QStringLiteral(" ")});
  plan.last_number = last;
  return plan;
}

// Follows the table's current order. An empty table, where RecNo is 0 after First, gives an empty
// list, and the cursor is left on the first record.
std::vector<uint32_t> RecordsInOrder(TTzDbf& show) {
  std::vector<uint32_t> out;
  show.First();
  while (show.RecNo() != 0) {
    out.push_back(show.RecNo());
    show.Next();
    if (show.IsEof()) break;
  }
  show.First();
  return out;
}

// Indexed by physical record number 1..RecordCount, so Begin's entries[recno - 1] maps a record to
// its entry. Deleted records are included with the flag set, and a Peek of field 0 equal to "*" is
// taken as the deleted mark.
std::vector<ArmbandEntry> ReadArmbandEntries(TTzDbf& show) {
  const int section = show.FieldNo("section");
  const int reg = show.FieldNo("reg");
  const int sex = show.FieldNo("sex");
  const int arm = show.FieldNo("arm");
  const uint32_t count = show.RecordCount();
  std::vector<ArmbandEntry> out;
  out.reserve(count);
  for (uint32_t r = 1; r <= count; ++r) {
    ArmbandEntry e;
    e.recno = r;
    e.deleted = show.Peek(0, r) == "*";
    e.section = PeekText(show, section, r);
    e.reg = PeekText(show, reg, r);
    e.sex = PeekText(show, sex, r);
    e.arm = PeekText(show, arm, r);
    out.push_back(std::move(e));
  }
  return out;
}

int CountUnassignedArmbands(TTzDbf& show) {
  const int arm = show.FieldNo("arm");
  int count = 0;
  for (uint32_t r = 1; r <= show.RecordCount(); ++r)
    if (show.Peek(0, r) != "*" && PeekText(show, arm, r).trimmed().isEmpty()) ++count;
  return count;
}

// ---------------------------------------------------------------- the assigner

ArmbandAssigner::ArmbandAssigner(Tdmod& dm) : dm_(dm) {}

ArmbandAssigner::~ArmbandAssigner() {
  scratch_.Close();
}

// Stops at the first open or post failure. Rows already posted stay in the scratch table.
bool ArmbandAssigner::FillScratch(const std::vector<ArmbandLink>& links) {
  if (!Tdmod::OpenEmptyScratch(scratch_, ScratchId::kSweepsArmbands)) return false;
  for (const ArmbandLink& link : links) {
    scratch_.Append();
    scratch_.SetFieldText("section", link.section.toStdString());
    scratch_.SetFieldText("reg", link.reg.toStdString());
    scratch_.SetFieldInt("recnum", static_cast<int>(link.recno));
    if (!scratch_.Post()) return false;
  }
  scratch_.FlushDbf();
  return true;
}

ArmbandRunResult ArmbandAssigner::Begin(const ArmbandOptions& options,
                                        const ArmbandProgress& progress) {
  ArmbandRunResult result;
  TTzDbf& show = dm_.TzDbf1();
  const std::vector<uint32_t> order = RecordsInOrder(show);
  const std::vector<ArmbandEntry> entries = ReadArmbandEntries(show);
  std::vector<ArmbandEntry> walk;
  walk.reserve(order.size());
  for (uint32_t recno : order) walk.push_back(entries[recno - 1]);
  const ArmbandPlan plan = PlanArmbands(walk, entries, options);
  result.last_number = plan.last_number;

  // Nothing has been written yet, so this refusal leaves every armband unchanged.
  if (plan.widest > kArmbandFieldWidth) {
    result.error = QStringLiteral("Armband numbers from ") + QString::number(options.start) +
                   QStringLiteral(" would run past ") + QString(kArmbandFieldWidth, u'9') +
                   QStringLiteral(", the largest number an armband holds.;") +
                   QStringLiteral("No armband was changed. Choose a lower Start with Armband #.");
    return result;
  }
  // The scratch table only records the links; the numbering does not read it back, so a
  // scratch file that cannot be written costs nothing but that record.
  if (options.link_sweeps || options.link_obedience) FillScratch(plan.links);

  const uint32_t total = static_cast<uint32_t>(plan.writes.size());
  // Declared after the width check. On the locked-record return below, its destructor still
  // flushes what was written and restores the callback.
  BulkWrites bulk(show);
  for (const ArmbandWrite& w : plan.writes) {
    if (!WriteArmband(show, w.recno, w.arm)) {
      result.error = QStringLiteral("Record ") + QString::number(w.recno) +
                     QStringLiteral(" could not be written: the show file is locked.;") +
                     QString::number(result.written) +
                     QStringLiteral(" armbands were written before it.");
      show.First();
      return result;
    }
    ++result.written;
    bulk.Written();
    if (progress) progress(result.written, total);
  }
  bulk.Finish();
  show.First();
  // Reindexing runs once after all the writes because the armband values have changed. The
  // unassigned count is taken afterwards.
  show.Reindex();
  show.First();
  result.unassigned = CountUnassignedArmbands(show);
  result.ok = true;
  return result;
}

// A write that fails is skipped instead of ending the run, and only successful writes are counted.
uint32_t ArmbandAssigner::ClearAll() {
  TTzDbf& show = dm_.TzDbf1();
  const int arm = show.FieldNo("arm");
  uint32_t written = 0;
  const std::vector<uint32_t> order = RecordsInOrder(show);
  BulkWrites bulk(show);
  for (uint32_t recno : order) {
    if (PeekText(show, arm, recno).trimmed().isEmpty()) continue;
    if (!WriteArmband(show, recno, QStringLiteral(" "))) continue;
    ++written;
    bulk.Written();
  }
  bulk.Finish();
  show.First();
  return written;
}

}  // namespace bw
