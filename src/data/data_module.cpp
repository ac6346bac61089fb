// Tdmod: table components, start-up and the opening and index steps.
#include "data/data_module.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "data/paths.h"
#include "data/starter_data.h"
#include "data/user_prompt.h"
#include "storage/dbf_file.h"
#include "storage/engine_error.h"

namespace bw {

namespace {

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// True when another open (another running copy of the program) holds the table exclusively.
// The probe opens read-only, so it writes nothing; any other failure is left for the real open
// to report.
bool HeldExclusivelyElsewhere(const QString& path) {
  // The probe is a separate engine object, so whatever it does never touches the module's own
  // Dogs, Breeds or other table components.
  tz::DbfFile probe;
  try {
    probe.Open(path.toStdString(), tz::OpenMode::kReadOnly, false);
  } catch (const tz::EngineException& e) {
    // Only engine error code 32 is taken as "held elsewhere"; every other failure to open gives
    // false, so Startup goes on and the real open reports it.
    return e.code() == 32;
  }
  // A failure to close the probe is ignored: the answer depends only on whether the open
  // succeeded.
  try {
    probe.Close();
  } catch (const tz::EngineException&) {
  }
  return false;
}

// A plain prefix test: with root "/data/", "/data/userdata/breeds.dbf" gives
// "userdata/breeds.dbf", while a path outside root comes back unchanged.
QString Relative(const QString& path) {
  const QString root = DataPaths::Root();
  return path.startsWith(root) ? path.mid(root.size()) : path;
}

// Title and help text are left empty; `icon` and `text` are the only parts each caller chooses.
void Report(const QString& icon, const QString& text) {
  MessageDlg(QString(), icon, text, QString());
}

}  // namespace

// Every catalog table gets its field list here, so an open that has to create a missing file has
// the structure ready.
Tdmod::Tdmod() {
  for (TableId id : AllCatalogTables()) {
    const TableDef& entry = CatalogTable(id);
    TTzDbf& t = Table(id);
    t.DbfFields = entry.fields;
    // Tables marked flush_after_post flush their file after each Post, rather than leaving the
    // write to a later flush or close.
    if (entry.flush_after_post) t.AfterPost = [](TTzDbf& table) { table.FlushDbf(); };
  }
  dogs_.SetHideDeletedRecs(true);
}

Tdmod::~Tdmod() = default;

// Every TableId maps to its own member; a value outside the enum falls through to tz_dbf1_ instead
// of leaving the function without a return.
TTzDbf& Tdmod::Table(TableId id) {
  switch (id) {
    case TableId::kDogs:
      return dogs_;
    case TableId::kBreeds:
      return breeds_;
    case TableId::kShowClasses:
      return show_classes_;
    case TableId::kSections:
      return sections_;
    case TableId::kShowDates:
      return show_dates_;
    case TableId::kCatGroups:
      return cat_groups_;
    case TableId::kJudges:
      return judges_;
    case TableId::kJuniors:
      return juniors_;
    case TableId::kShow:
      return show_;
    case TableId::kShwJudges:
      return shw_judges_;
    case TableId::kPoints:
      return points_;
    case TableId::kMail:
      return mail_;
    case TableId::kTzDbf1:
      return tz_dbf1_;
  }
  return tz_dbf1_;
}

QString Tdmod::FolderPath(DataFolder folder) {
  switch (folder) {
    case DataFolder::kShows:
      return DataPaths::Shows();
    case DataFolder::kUserdata:
      return DataPaths::Userdata();
    case DataFolder::kIndexs:
      return DataPaths::Indexs();
    case DataFolder::kPgmdata:
      return DataPaths::Pgmdata();
    case DataFolder::kMaildata:
      return DataPaths::Maildata();
  }
  return DataPaths::Root();
}

QString Tdmod::DataFile(DataFolder folder, const QString& name) {
  return DataPaths::FindFile(FolderPath(folder), name);
}

// When `table` is already active, its file and fields stay as they are and it is only emptied; the
// scratch definition is applied only on a fresh open.
bool Tdmod::OpenEmptyScratch(TTzDbf& table, ScratchId id) {
  if (!table.Active()) {
    const ScratchDef& def = CatalogScratch(id);
    table.DbfFields = def.fields;
    table.SetDbfFileName(
        DataFile(DataFolder::kPgmdata, QString::fromStdString(def.file_name)).toStdString());
    table.SetExclusive(true);
    if (!table.Open()) return false;
  }
  return table.Zap();
}

// ---------------------------------------------------------------- start-up

StartupReport Tdmod::Startup() {
  StartupReport report;
  // Closing first lets the probe below see only other programs' holds, not this module's own
  // exclusive opens.
  for (TableId id : StartupTables()) Table(id).Close();

  // Every table is held exclusively for the whole run, so a table that cannot be opened for
  // reading is held by another running copy on this folder.
  for (TableId id : StartupTables()) {
    const TableDef& entry = CatalogTable(id);
    const QString path = DataFile(entry.folder, Q(entry.file_name));
    // A missing file cannot be held, so only existing files are probed.
    if (QFileInfo::exists(path) && HeldExclusivelyElsewhere(path)) {
      report.status = StartupStatus::kAlreadyRunning;
      report.message = QStringLiteral(
                           "Benchwick is already running on this data folder, or "
                           "another program (such as benchwick-cli) is using ") +
                       path + QStringLiteral(":;") + DataPaths::Root() +
                       QStringLiteral(";;Close the other copy before starting a new one.");
      // This returns before any folder is made or starter table installed, so a refused start
      // changes nothing on disk.
      return report;
    }
  }

  auto add = [&](StartupItem::Kind kind, const QString& path, StartupItem::Outcome outcome,
                 const QString& detail = QString()) {
    report.items.push_back({kind, Relative(path), outcome, detail});
  };
  // The caller returns the copy this gives back, so every later folder, install and open step is
  // skipped.
  auto fail_folder = [&](const QString& path) {
    report.status = StartupStatus::kFolderError;
    report.message = QStringLiteral("Cannot create ") + path;
    Report(QStringLiteral("H"), report.message);
    return report;
  };

  // The data folder itself may be several levels deep (~/.local/share/benchwick on a first run).
  const QString root = DataPaths::Root();
  if (!QFileInfo(root).isDir()) {
    // mkpath creates every missing level; the item keeps the absolute root because Relative(root)
    // would be empty.
    if (!QDir().mkpath(root)) return fail_folder(root);
    report.items.push_back(
        {StartupItem::Kind::kFolder, root, StartupItem::Outcome::kCreated, QString()});
  }
  // Each of these is made with mkdir, one level below the root that now exists; maildata/ is left
  // to Open_MailingList.
  for (DataFolder folder :
       {DataFolder::kShows, DataFolder::kUserdata, DataFolder::kIndexs, DataFolder::kPgmdata}) {
    const QString path = FolderPath(folder);
    if (QFileInfo(path).isDir()) {
      add(StartupItem::Kind::kFolder, path, StartupItem::Outcome::kExisting);
    } else if (QDir().mkdir(path)) {
      add(StartupItem::Kind::kFolder, path, StartupItem::Outcome::kCreated);
    } else {
      return fail_folder(path);
    }
  }

  // Tables installed on this run are remembered so the open loop below does not add a second item
  // for them.
  std::vector<TableId> installed;
  for (const StarterTable& starter : StarterTables()) {
    const TableDef& entry = CatalogTable(starter.id);
    const QString path = DataFile(entry.folder, Q(entry.file_name));
    // An existing file is never overwritten by starter data.
    if (QFileInfo::exists(path)) continue;
    const StarterInstall done = InstallStarterTable(starter, path);
    if (done.ok) {
      add(StartupItem::Kind::kTable, path, StartupItem::Outcome::kInstalled,
          QStringLiteral("starter data, %1 records").arg(done.records));
      installed.push_back(starter.id);
    } else {
      // A failed install does not enter `installed`, so the loop below opens that table normally
      // and reports it with its own item.
      Report(QStringLiteral("!"), QStringLiteral("Could not install the starter ") +
                                      Q(entry.component) + QStringLiteral(" table:;") + done.error);
    }
  }

  bool converted = false;
  for (TableId id : StartupTables()) {
    const TableDef& entry = CatalogTable(id);
    // The conversion runs just before ShowDates is opened, so the open below takes its index step
    // on the converted file.
    if (id == TableId::kShowDates) converted = Convert_ShowDates();
    const QString path = DataFile(entry.folder, Q(entry.file_name));
    const bool existed = QFileInfo::exists(path);
    TTzDbf& t = Table(id);
    // Cleared so a failure reason read below belongs to this table's open, not an earlier one.
    tz::ClearLastError();
    if (id == TableId::kShow) {
      // The placeholder only lends its structure to new shows: no index.
      t.SetDbfFileName(path.toStdString());
      t.SetExclusive(true);
      // First is called only after a successful open; a failed open is reported below.
      if (t.Open()) t.First();
    } else {
      OpenCatalogTable(id, path);
      // Set again after the open, as well as in the constructor.
      if (id == TableId::kDogs && t.Active()) t.SetHideDeletedRecs(true);
    }
    // Installed tables are still opened above; only their reporting is skipped, since their item
    // already says "installed".
    if (std::find(installed.begin(), installed.end(), id) != installed.end()) continue;
    const bool exists_now = QFileInfo::exists(path);
    if (!t.Active()) {
      // Never reported as "exists": the table could not be opened or made (a full disk, a
      // folder standing at its name, a damaged file).
      QString why;
      // Reasons are tried in order: a folder at the file's name, then the engine's last error,
      // then a general text.
      if (QFileInfo(path).isDir())
        why = QStringLiteral("a folder stands where the table should be");
      else if (const tz::LastError& e = tz::GetLastError(); e.code != 0)
        why = Q(e.detail) + QStringLiteral(" (") + Q(tz::StandardText(e.code)) + u')';
      else
        why = QStringLiteral("it could not be opened");
      add(StartupItem::Kind::kTable, path, StartupItem::Outcome::kFailed, why);
      report.failed = true;
      continue;
    }
    // Only a file absent before and present after a successful open counts as created; a missing
    // file opened successfully (exists_now false) is still listed as existing.
    add(StartupItem::Kind::kTable, path,
        existed || !exists_now ? StartupItem::Outcome::kExisting : StartupItem::Outcome::kCreated,
        id == TableId::kShowDates && converted
            ? QStringLiteral("old show dates taken over from oldshwdates.dbf")
            : QString());
  }
  return report;
}

// Outcome words are padded to ten characters and kinds to seven, so the paths line up in one
// column.
QStringList StartupReportLines(const StartupReport& report) {
  QStringList lines;
  for (const StartupItem& item : report.items) {
    QString line;
    switch (item.outcome) {
      case StartupItem::Outcome::kCreated:
        line = QStringLiteral("created   ");
        break;
      case StartupItem::Outcome::kInstalled:
        line = QStringLiteral("installed ");
        break;
      case StartupItem::Outcome::kExisting:
        line = QStringLiteral("exists    ");
        break;
      case StartupItem::Outcome::kFailed:
        line = QStringLiteral("FAILED    ");
        break;
    }
    line += item.kind == StartupItem::Kind::kFolder ? QStringLiteral("folder ")
                                                    : QStringLiteral("table  ");
    line += item.path;
    if (!item.detail.isEmpty()) line += QStringLiteral(" (") + item.detail + u')';
    lines << line;
  }
  return lines;
}

// ---------------------------------------------------------------- opening steps

bool Tdmod::IndexStep(TTzDbf& table, const std::vector<tz::TagDef>& tags, const QString& index_path,
                      const std::string& order) {
  // A failed build returns before SetIndexTo, so the table stays open in plain record order.
  if (!table.MakeIndex(tags, index_path.toStdString())) {
    const tz::LastError& e = tz::GetLastError();
    Report(QStringLiteral("H"), QStringLiteral("Could not build the index file ") + index_path +
                                    QStringLiteral(";") + Q(tz::StandardText(e.code)) +
                                    QStringLiteral(": ") + Q(e.detail));
    return false;
  }
  table.SetIndexTo(index_path.toStdString());
  table.SetOrderToTag(order);
  return true;
}

bool Tdmod::OpenCatalogTable(TableId id, const QString& path) {
  const TableDef& entry = CatalogTable(id);
  TTzDbf& t = Table(id);
  // An active table is kept as it is, whatever `path` says, and no index is rebuilt.
  if (t.Active()) return true;
  t.SetDbfFileName(path.toStdString());
  t.SetExclusive(true);
  // If the open fails, no index step runs and First is not called.
  if (!t.Open()) return false;
  bool ok = true;
  if (!entry.tags.empty()) {
    // The index file defaults to the table's base name: "breeds.dbf" gives "breeds.mdx" in
    // indexs/; completeBaseName keeps inner dots ("a.b.dbf" gives "a.b").
    const QString index_name = entry.index_file.empty()
                                   ? QFileInfo(path).completeBaseName() + QStringLiteral(".mdx")
                                   : Q(entry.index_file);
    ok = IndexStep(t, entry.tags, DataFile(DataFolder::kIndexs, index_name), entry.order);
  }
  // The move to the first record happens even after a failed index step, so the table is usable in
  // record order.
  t.First();
  return ok;
}

bool Tdmod::OpenCatalogTable(TableId id) {
  const TableDef& entry = CatalogTable(id);
  return OpenCatalogTable(id, DataFile(entry.folder, Q(entry.file_name)));
}

bool Tdmod::Open_JudgeAssignments() {
  return OpenCatalogTable(TableId::kShwJudges);
}

bool Tdmod::Open_PointSchedules() {
  return OpenCatalogTable(TableId::kPoints);
}

bool Tdmod::Open_MailingList(const QString& list_name) {
  QString name = list_name.trimmed();
  // Trimming and dropping the extension come first: " spring.DBF " becomes "spring", and a name
  // that was only ".dbf" ends empty and is refused.
  if (name.endsWith(QStringLiteral(".dbf"), Qt::CaseInsensitive)) name.chop(4);
  if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral("..") ||
      name.contains(u'/') || name.contains(u'\\') || name.contains(QChar(0))) {
    Report(QStringLiteral("!"), QStringLiteral("The mailing list name [") + list_name +
                                    QStringLiteral("] cannot be used.;") +
                                    QStringLiteral("A list name may not name a folder."));
    return false;
  }
  // An open Mail table is kept whatever list it holds; it is only moved to the first record.
  if (mail_.Active()) {
    mail_.First();
    return true;
  }
  const QString folder = FolderPath(DataFolder::kMaildata);
  // maildata/ is made with mkdir, so it relies on the data folder already existing from Startup.
  if (!QFileInfo(folder).isDir() && !QDir().mkdir(folder)) {
    Report(QStringLiteral("H"), QStringLiteral("Cannot create ") + folder);
    return false;
  }
  return OpenCatalogTable(TableId::kMail,
                          DataFile(DataFolder::kMaildata, name + QStringLiteral(".dbf")));
}

bool Tdmod::IndexStep_Show() {
  const TableDef& entry = CatalogTable(TableId::kTzDbf1);
  // The index name follows the open show file, not a catalog entry: show file "spring24.dbf" gives
  // indexs/spring24.mdx.
  const QString index_name =
      QFileInfo(Q(tz_dbf1_.Path())).completeBaseName() + QStringLiteral(".mdx");
  return IndexStep(tz_dbf1_, entry.tags, DataFile(DataFolder::kIndexs, index_name), entry.order);
}

bool Tdmod::Convert_ShowDates() {
  const QString old_file = DataFile(DataFolder::kUserdata, QStringLiteral("shwdates.dbf"));
  if (!QFileInfo::exists(old_file)) return false;
  const QString renamed = FolderPath(DataFolder::kUserdata) + QStringLiteral("oldshwdates.dbf");
  // Renamed first: should the conversion stop part-way, the next start does not take the same
  // records over a second time. QFile::rename never replaces an existing file.
  if (!QFile::rename(old_file, renamed)) {
    Report(QStringLiteral("!"), QStringLiteral("Could not rename ") + old_file +
                                    QStringLiteral(" to ") + renamed +
                                    QStringLiteral(";The old show dates were not converted."));
    return false;
  }
  const TableDef& entry = CatalogTable(TableId::kShowDates);
  TTzDbf& t = show_dates_;
  // Closed and reopened on the catalog file so the append goes into shwdates2.dbf whatever the
  // table held before.
  t.Close();
  t.SetDbfFileName(DataFile(entry.folder, Q(entry.file_name)).toStdString());
  t.SetExclusive(true);
  if (!t.Open()) return false;
  const uint32_t before = t.RecordCount();
  t.AppendFrom(renamed.toStdString());
  // Only appended records are visited: with 10 records before and 5 appended, records 11 to 15 are
  // edited.
  for (uint32_t r = before + 1; r <= t.RecordCount(); ++r) {
    t.Go(r);
    const tz::Date first = t.GetFieldDate("show_date");
    // Clamped to 0..4 because there are four day-label fields; a record with 7 days gets labels
    // for days 1 to 4 only.
    const int days = std::clamp(t.GetFieldInt("num_days"), 0, 4);
    // A record with no show date is left with no labels and no last date.
    if (first.IsEmpty()) continue;
    t.Edit();
    const long day0 = tz::ToDayNumber(first);
    // Labels follow consecutive days: a first date on a Saturday with 3 days gives "Sat", "Sun"
    // and "Mon".
    for (int i = 0; i < days; ++i) {
      t.SetFieldText("day" + std::to_string(i + 1) + "lab",
                     WeekdayAbbrev(tz::FromDayNumber(day0 + i)).toStdString());
    }
    // A one-day show keeps its last date empty; Get_ShowDateText then shows only the first date.
    if (days > 1) t.SetFieldDate("last_date", tz::FromDayNumber(day0 + days - 1));
    t.Post();
  }
  // Closed so the open loop in Startup reopens the table through OpenCatalogTable and builds its
  // index.
  t.Close();
  return true;
}

}  // namespace bw
