// Show files: naming, creating, opening and the checks that guard opening.
#include "data/show_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "data/club_defaults_data.h"
#include "data/demo_data.h"
#include "data/paths.h"
#include "data/user_prompt.h"
#include "storage/code_page.h"

namespace bw {

namespace {

// Wraps a std::string as a QString so the table engine's strings can be compared and joined with
// Qt text.
QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// One field of a record by number, as text (the table's code page converted).
QString PeekText(TTzDbf& table, int field, uint32_t recno) {
  // The field's raw bytes are converted from the table's code page before becoming a QString, so
  // stored non-ASCII text compares with the QString values callers pass in.
  return Q(tz::FromCodePage(table.Peek(field, recno), table.ExprCodePage()));
}

// Every report goes through MessageDlg with an empty title and an empty last argument; callers
// vary only the icon code ("H" or "!") and the text.
void Report(const QString& icon, const QString& text) {
  MessageDlg(QString(), icon, text, QString());
}

QString FileNameOf(const QString& path) {
  return QFileInfo(path).fileName();
}

// The show tables are opened exclusively for as long as they are the open show.
bool OpenShowTable(Tdmod& dm, const QString& path) {
  TTzDbf& show = dm.TzDbf1();
  // Closing first releases any show already open in TzDbf1, so the same table object can be
  // pointed at the new file.
  show.Close();
  show.SetDbfFileName(path.toStdString());
  IniFile ini = SettingsFile();
  // The path is recorded before opening, so it is stored even when the open or the index build
  // below fails.
  if (IniWriteResult written = WriteLastOpenedShow(ini, path); !written) {
    // Not fatal: only the file dialog's preset is lost.
    Report(QStringLiteral("!"),
           QStringLiteral("Could not remember the last opened show:;") + written.error);
  }
  // Exclusive mode is set before Open so that it applies to this open.
  show.SetExclusive(true);
  if (!show.Open()) return false;
  // When the index cannot be built, the table is closed again, so TzDbf1 is never left open
  // without its order.
  if (!dm.IndexStep_Show()) {
    show.Close();
    return false;
  }
  // Callers receive the show on its first record in the index's order.
  show.First();
  return true;
}

}  // namespace

// ---------------------------------------------------------------- messages

QString UnknownClubMessage(const QString& club_id) {
  return QStringLiteral("This Club [ ") + club_id +
         QStringLiteral(" ] is not one of your pre-defined clubs;") +
         QStringLiteral("and can't be loaded. Please choose another file.");
}

QString NoShowDatesMessage(const QString& club_id, int show_number) {
  // The show number is right-aligned in 5 characters, as in the show dates key: 12 appears as "
  // 12", giving "Show #    12".
  return QStringLiteral("Sorry, this Club and Show Number;") + club_id +
         QStringLiteral("   Show # ") + Tdmod::RightAligned(show_number, 5) + QStringLiteral(";") +
         QStringLiteral("is NOT in your Show Dates Database.;") +
         QStringLiteral("Cannot load the show");
}

QString BreedMismatchMessage(const QString& club_id, const QString& default_breed) {
  return QStringLiteral("Sorry.  The Default Breed for the ") + club_id +
         QStringLiteral(" Club  [") + default_breed +
         QStringLiteral("]; does NOT MATCH the Breed in this file. - Aborting load.;") +
         QStringLiteral("Check the Club Defaults under TOOLS before trying again.");
}

QString ShowFileExistsMessage(const QString& path) {
  return QStringLiteral("The show file ") + FileNameOf(path) + QStringLiteral(" already exists.;") +
         QStringLiteral("A new show in its place would lose its entries, so nothing was made.;") +
         QStringLiteral("Choose another show number or first day, or open the existing show.");
}

QString BadClubIdMessage(const QString& club_id) {
  return QStringLiteral("The Club ID [") + club_id +
         QStringLiteral("] cannot be used in a show file name.;") +
         QStringLiteral("Change it under TOOLS/Club Defaults before starting a show.");
}

QString UnclearClubMessage(const QString& path) {
  return QStringLiteral("The show file ") + FileNameOf(path) +
         QStringLiteral(" does not tell which club it belongs to:;") +
         QStringLiteral("its name must be the Club ID, the show number and the first day,;") +
         QStringLiteral("joined by \"-\", and a Club ID cannot hold \"-\" or \"_\".;") +
         QStringLiteral("It can't be loaded. Please choose another file.");
}

QString ShowFileMissingMessage(const QString& path) {
  return QStringLiteral("The show file ") + path + QStringLiteral(" was not found.");
}

// ---------------------------------------------------------------- names

QString NewShowFileName(const QString& club_id, int show_number, const tz::Date& first_day) {
  // The name begins with the club ID and a "-"; ClubIdOfShowFile and ShowNumberOfShowFile read
  // those parts back.
  return ShowFileName(club_id, show_number, first_day);
}

QString ClubIdOfShowFile(const QString& path) {
  // section(u'-', 0, 0) takes the text before the first "-". Example: "abc-00012-10-05-2002.dbf"
  // gives "ABC". A name with no "-" yields the whole file name, ".dbf" included.
  return FileNameOf(path).section(u'-', 0, 0).toUpper();
}

bool ShowFileNamesItsClub(const QString& path) {
  QString name = FileNameOf(path);
  // ".dbf" is removed in any case, so ".DBF" goes too.
  if (name.endsWith(QStringLiteral(".dbf"), Qt::CaseInsensitive)) name.chop(4);
  // Example: "ABC-00012-10-05-2002" holds four "-" (after the ID, after the number, and two inside
  // the date) and passes; "A-B-00012-10-05-2002" holds five and fails.
  return name.count(u'-') <= 4;
}

int ShowNumberOfShowFile(const QString& path) {
  const QString name = FileNameOf(path);
  // A name without "-" carries no show number; a non-numeric middle part also gives 0.
  if (!name.contains(u'-')) return 0;
  bool ok = false;
  // Example: "ABC-00012-10-05-2002.dbf" gives the section "00012", which is read as 12.
  const int number = name.section(u'-', 1, 1).toInt(&ok);
  return ok ? number : 0;
}

int FindClubSlot(const QStringList& club_slots, const QString& club_id) {
  int found = 0;
  // The loop keeps scanning after a match and overwrites found; i + 1 makes slots count from 1, so
  // 0 can mean none.
  for (qsizetype i = 0; i < club_slots.size(); ++i)
    if (club_slots[i] == club_id) found = static_cast<int>(i + 1);
  return found;
}

QString RenameUnderscoresToDashes(const QString& path) {
  const QFileInfo info(path);
  // A folder's "_" alone is no reason to rename: shows in such a folder must still open.
  if (!info.fileName().contains(u'_')) return path;
  // The empty return tells OpenShowFile to report kRenameFailedMessage.
  if (info.path().contains(u'_')) return {};
  QString name = info.fileName();
  // Example: "shows/ABC_00012_10_05_2002.dbf" becomes "shows/ABC-00012-10-05-2002.dbf".
  name.replace(u'_', u'-');
  const QString target = info.path() + u'/' + name;
  // QFile::rename refuses to replace an existing file; a show of that name stays as it is.
  if (QFileInfo::exists(target) || !QFile::rename(path, target)) return {};
  return target;
}

// ---------------------------------------------------------------- new show

QString NewShowBlocker(const IniStore& ini) {
  // Only slot 1 is checked. Because the ID is trimmed and upper-cased, " club1 " or "Unknown" also
  // block a new show.
  const QString club_id = ReadClubId(ini, 1, ClubIdReader::kShowLogic).trimmed().toUpper();
  if (club_id == QStringLiteral("UNKNOWN") || club_id == QStringLiteral("CLUB1"))
    return kNoClubIdMessage;
  if (ReadDefaultBreed(ini, 1) == kUnknownSetting) return kNoDefaultBreedMessage;
  return {};
}

int ProposedShowNumber(TTzDbf& show_dates, const QString& club_id) {
  // Without an open table, or when either field is missing (FieldNo gives 0), the proposal falls
  // back to 1.
  if (!show_dates.Active()) return 1;
  const int club_field = show_dates.FieldNo("clubid");
  const int number_field = show_dates.FieldNo("show_num");
  if (club_field == 0 || number_field == 0) return 1;
  int highest = 0;
  bool any = false;
  // Every record from 1 to RecordCount is read, with no check of the deletion mark.
  for (uint32_t r = 1; r <= show_dates.RecordCount(); ++r) {
    if (Tdmod::TrimRight(PeekText(show_dates, club_field, r)) != club_id) continue;
    const int number = PeekText(show_dates, number_field, r).trimmed().toInt();
    // The first match seeds highest, and a non-numeric show_num reads as 0. Example: the club's
    // numbers 3 and 7 give a proposal of 8.
    highest = any ? std::max(highest, number) : number;
    any = true;
  }
  return any ? highest + 1 : 1;
}

std::array<QString, 4> DayLabelsFrom(const tz::Date& first_day) {
  std::array<QString, 4> labels;
  // Working in day numbers lets day0 + i cross month and year ends. All four labels are filled
  // even when the show has fewer days.
  const long day0 = tz::ToDayNumber(first_day);
  for (int i = 0; i < 4; ++i) labels[i] = Tdmod::WeekdayAbbrev(tz::FromDayNumber(day0 + i));
  return labels;
}

NewShowResult CreateNewShow(Tdmod& dm, const NewShowInfo& info) {
  NewShowResult result;
  // A club ID with "-", "_" or a character no file name can hold would make a show that can
  // never be opened again.
  if (info.club_id.trimmed().isEmpty() || !ClubIdCharacterProblem(info.club_id).isEmpty()) {
    Report(QStringLiteral("H"), BadClubIdMessage(info.club_id));
    result.outcome = NewShowOutcome::kBadClubId;
    return result;
  }
  const QString file_name = NewShowFileName(info.club_id, info.show_number, info.first_day);
  // The path is stored in the result before the checks, so the caller can see which file was
  // refused.
  result.path = Tdmod::DataFile(DataFolder::kShows, file_name);

  // This check comes before anything is written, so CopyStruTo's empty table never replaces an
  // existing show.
  if (QFileInfo::exists(result.path)) {
    Report(QStringLiteral("H"), ShowFileExistsMessage(result.path));
    result.outcome = NewShowOutcome::kFileExists;
    return result;
  }
  // The folder comes first so that a failure leaves no show dates record behind.
  const QString folder = Tdmod::FolderPath(DataFolder::kShows);
  // An existing folder skips mkpath; mkpath also creates any missing parent folders.
  if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) {
    Report(QStringLiteral("H"), QStringLiteral("Cannot create ") + folder);
    result.outcome = NewShowOutcome::kFolderError;
    return result;
  }
  // The placeholder Show supplies the structure copied into the new file, so it must be open
  // before the dates record is added.
  if (!dm.Show().Active()) {
    Report(QStringLiteral("H"), QStringLiteral("The placeholder show table is not open;") +
                                    QStringLiteral("The new show cannot be made."));
    result.outcome = NewShowOutcome::kFailed;
    return result;
  }

  TTzDbf& dates = dm.ShowDates();
  // The record is appended and posted before the show table exists. It stays the current ShowDates
  // record, which TakeShowDays reads below.
  dates.Append();
  dates.SetFieldText("clubid", info.club_id.toStdString());
  dates.SetFieldInt("show_num", info.show_number);
  dates.SetFieldDate("show_date", info.first_day);
  dates.SetFieldInt("num_days", info.num_days);
  // The field names day1lab to day4lab are built from i + 1; all four labels are written whatever
  // num_days is.
  for (int i = 0; i < 4; ++i)
    dates.SetFieldText("day" + std::to_string(i + 1) + "lab", info.day_labels[i].toStdString());
  dates.SetFieldDate("last_date", info.last_day);
  dates.Post();

  dm.Show().CopyStruTo(result.path.toStdString());
  // A failed open or index build returns kFailed with no further message here.
  if (!OpenShowTable(dm, result.path)) {
    result.outcome = NewShowOutcome::kFailed;
    return result;
  }

  // CurrentShow is filled only after the table opens, so a failed creation leaves its fields as
  // they were.
  ShowState& state = dm.CurrentShow();
  state.club_number = info.club_number;
  state.club_id = info.club_id;
  state.show_number = info.show_number;
  // The days come from the ShowDates record just posted, not from info.
  TakeShowDays(dm);
  result.outcome = NewShowOutcome::kCreated;
  return result;
}

// ---------------------------------------------------------------- open show

uint32_t FirstEntryOfBreed(TTzDbf& show, const QString& breed) {
  const int field = show.FieldNo("breed");
  if (field == 0) return 0;
  // Both sides are right-trimmed, so the breed field's padding does not defeat the comparison.
  const QString wanted = Tdmod::TrimRight(breed);
  for (uint32_t r = 1; r <= show.RecordCount(); ++r) {
    if (show.Peek(0, r) == "*") continue;  // field 0 is the deletion mark
    if (Tdmod::TrimRight(PeekText(show, field, r)) == wanted) return r;
  }
  return 0;
}

void TakeShowDays(Tdmod& dm) {
  TTzDbf& dates = dm.ShowDates();
  // RecNo 0 or end of file means there is no current record to read.
  if (!dates.Active() || dates.RecNo() == 0 || dates.IsEof()) return;
  ShowState& state = dm.CurrentShow();
  // Clamping keeps num_days within the four label slots: a stored 6 becomes 4 and a negative value
  // becomes 0.
  state.num_days = std::clamp(dates.GetFieldInt("num_days"), 0, 4);
  for (int i = 0; i < 4; ++i)
    state.day_labels[i] = Q(dates.GetFieldTrim("day" + std::to_string(i + 1) + "lab"));
}

OpenShowResult OpenShowFile(Tdmod& dm, const QString& chosen_path) {
  OpenShowResult result;
  // Closing the open show first lets a file that is currently open be renamed.
  dm.TzDbf1().Close();
  // A name without "_" comes back unchanged; an empty result means the rename was refused.
  const QString path = RenameUnderscoresToDashes(chosen_path);
  if (path.isEmpty()) {
    Report(QStringLiteral("H"), kRenameFailedMessage);
    result.outcome = OpenShowOutcome::kRenameFailed;
    return result;
  }
  result.path = path;
  // Opening a missing table would make an empty one in its place.
  if (!QFileInfo(path).isFile()) {
    Report(QStringLiteral("H"), ShowFileMissingMessage(path));
    result.outcome = OpenShowOutcome::kNotFound;
    return result;
  }
  // Any false from OpenShowTable, including a failed Open, is reported as kIndexFailed.
  if (!OpenShowTable(dm, path)) {
    result.outcome = OpenShowOutcome::kIndexFailed;
    return result;
  }

  IniFile ini = SettingsFile();
  // These checks run after opening, so each refusal below closes TzDbf1 itself.
  if (!ShowFileNamesItsClub(path)) {
    Report(QStringLiteral("!"), UnclearClubMessage(path));
    dm.TzDbf1().Close();
    result.outcome = OpenShowOutcome::kUnknownClub;
    return result;
  }
  result.club_id = ClubIdOfShowFile(path);
  // The match is case-sensitive against the upper-cased ID; 0 means no slot matched.
  result.club_number =
      FindClubSlot(ReadClubSlots(ini, ClubSlotReader::kMainWindow), result.club_id);
  if (result.club_number == 0) {
    Report(QStringLiteral("!"), UnknownClubMessage(result.club_id));
    dm.TzDbf1().Close();
    result.outcome = OpenShowOutcome::kUnknownClub;
    return result;
  }

  // A non-numeric show number reads as 0, which then simply misses in ShowDates.
  result.show_number = ShowNumberOfShowFile(path);
  result.club = ReadClubSettings(ini, result.club_number);
  // CurrentShow is set before the show dates check, so a kNoShowDates result leaves it naming this
  // show while the table stays open.
  ShowState& state = dm.CurrentShow();
  state.club_number = result.club_number;
  state.club_id = result.club_id;
  state.show_number = result.show_number;

  TTzDbf& dates = dm.ShowDates();
  dates.SetOrderToTag("shownum");
  const QString key =
      result.club_id.leftJustified(6, u' ') + Tdmod::RightAligned(result.show_number, 5);
  if (!dates.FindExact(key.toStdString())) {
    Report(QStringLiteral("!"), NoShowDatesMessage(result.club_id, result.show_number));
    result.outcome = OpenShowOutcome::kNoShowDates;
    return result;
  }
  TakeShowDays(dm);

  TTzDbf& show = dm.TzDbf1();
  // A show with no records skips the breed check, and so does an installation with AllBreedObed
  // set.
  if (!ReadAllBreedObed(ini) && show.RecordCount() > 0) {
    if (FirstEntryOfBreed(show, result.club.default_breed) == 0) {
      Report(QStringLiteral("!"), BreedMismatchMessage(result.club_id, result.club.default_breed));
      show.Close();
      result.outcome = OpenShowOutcome::kBreedMismatch;
      return result;
    }
    // This returns the show to its first record before reporting success.
    show.First();
  }
  result.outcome = OpenShowOutcome::kOpened;
  return result;
}

}  // namespace bw
