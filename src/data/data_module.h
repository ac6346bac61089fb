// Tdmod: the data module. Owns every shared table component, opens the reference tables at
// start-up, rebuilds their index files, and offers the lookups and text helpers that screens and
// reports share.
//
// Paths come from DataPaths (the data folder of the run). Messages go through MessageDlg
// (userprompt.h), so a UserPrompt must be current whenever a lookup can miss or start-up can
// fail. Engine errors follow the engine's rules (the application's halt handler).
//
// Lookups scan by record number, deleted records included, and never move a table's record
// pointer or change its order; callers set what they need themselves.
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

#include "data/settings.h"
#include "data/table_catalog.h"
#include "storage/dates.h"
#include "storage/table.h"

namespace bw {

// The open show as the show-file code sets it.
struct ShowState {
  int club_number = 1;  // selects the settings section "Club" + n + "-Info"
  QString club_id;
  int show_number = 0;
  int num_days = 1;
  std::array<QString, 4> day_labels;
};

enum class StartupStatus {
  kOk,
  kFolderError,     // a data folder could not be created: reported, no table opened
  kAlreadyRunning,  // another running Benchwick holds the tables: nothing was changed
};

// One folder or table the start-up found or made.
struct StartupItem {
  enum class Kind { kFolder, kTable };
  enum class Outcome { kExisting, kCreated, kInstalled, kFailed };
  Kind kind;
  QString path;  // relative to the data folder ("shows/", "userdata/breeds.dbf")
  Outcome outcome;
  QString detail;  // installed: "starter data, N records"; failed: why
};

struct StartupReport {
  StartupStatus status = StartupStatus::kOk;
  QString message;  // what went wrong, in message-dialog form (";" breaks lines)
  std::vector<StartupItem> items;
  bool failed = false;  // a table could not be opened or made (its item says why)
};

// One line per item, e.g. "created   folder shows/", "installed table  userdata/breeds.dbf
// (starter data, 74 records)", "exists    table  userdata/masterdb.dbf".
QStringList StartupReportLines(const StartupReport& report);

// Result of Split_AtWidth.
struct SplitText {
  QString line;
  QString rest;
};

class Tdmod {
 public:
  Tdmod();
  ~Tdmod();
  Tdmod(const Tdmod&) = delete;
  Tdmod& operator=(const Tdmod&) = delete;

  // ---- Table components ----
  TTzDbf& Dogs() { return dogs_; }
  TTzDbf& Breeds() { return breeds_; }
  TTzDbf& ShowClasses() { return show_classes_; }
  TTzDbf& Sections() { return sections_; }
  TTzDbf& ShowDates() { return show_dates_; }
  TTzDbf& CatGroups() { return cat_groups_; }
  TTzDbf& Judges() { return judges_; }
  TTzDbf& Juniors() { return juniors_; }
  TTzDbf& Show() { return show_; }
  TTzDbf& ShwJudges() { return shw_judges_; }
  TTzDbf& Points() { return points_; }
  TTzDbf& Mail() { return mail_; }
  TTzDbf& TzDbf1() { return tz_dbf1_; }
  TTzDbf& Table(TableId id);

  ShowState& CurrentShow() { return show_state_; }
  const ShowState& CurrentShow() const { return show_state_; }

  // ---- Opening steps ----

  // The start-up of the data module, in this order:
  //  1. Closes the start-up tables (a second call starts afresh).
  //  2. Refuses, changing nothing, when another running Benchwick holds this data folder's tables
  //     (kAlreadyRunning; not shown: the caller tells the user and ends).
  //  3. Creates the data folder itself when missing, then shows/, userdata/ and indexs/ (each a
  //     single level), then pgmdata/ (the program's own folder, installed with it). A folder that
  //     cannot be created is reported as "Cannot create " + path and nothing is opened
  //     (kFolderError; the program goes on to its main window).
  //  4. Installs the starter breeds, sections, classes and catalog groups when their files are
  //     missing (a failed install is reported; the table is then created empty).
  //  5. Opens Dogs, Breeds, ShowClasses, Sections exclusively (created empty from their field
  //     lists when missing), each followed by the index step; Dogs hides deleted records. Then
  //     the old show dates file is converted when present and ShowDates opened; then CatGroups,
  //     Judges, Juniors; then the placeholder Show (no index).
  StartupReport Startup();

  // Each does nothing but return true when its table is already open. False when the table
  // could not be opened or its index not built (the engine or a message said why).
  bool Open_JudgeAssignments();
  bool Open_PointSchedules();
  // maildata/<list_name>.dbf (".dbf" may be given), created when missing; always moves to the
  // first record. maildata/ is created when missing. A name with a folder separator, or "."
  // or "..", is refused with a message: a list lives in maildata/ and nowhere else.
  bool Open_MailingList(const QString& list_name);

  // The index step of the open show: the 15 show tags built afresh into indexs/ + the show
  // file's name with ".mdx", attached, order "name".
  // REQUIRES: TzDbf1 is open.
  bool IndexStep_Show();

  // One-time conversion of an older userdata/shwdates.dbf (run by Startup). Only the records
  // taken over get day labels and a last date; records already in shwdates2.dbf keep theirs.
  // The old file is renamed to oldshwdates.dbf before its records are taken over, so a failure
  // part-way can never bring them in twice; a rename that fails is reported and nothing is
  // converted. Returns true when a conversion ran.
  bool Convert_ShowDates();

  // ---- Lookups ----

  // "Junior Showmanship" (section starting with "J", either case) or "breed variety", then
  // ".  class, div sex.". Miss: message, "Unknown Class".
  QString Get_FullClassName(const QString& sort_key, const QString& breed, const QString& variety);
  QString Get_SweepsClassName(const QString& sort_key, const QString& breed,
                              const QString& variety);
  QString Get_SweepsOnlyClassName(const QString& sort_key);
  QString Get_ObedClassName(const QString& sort_key);
  // The header (trailing blanks removed) of the first group whose right-trimmed code equals the
  // right-trimmed code, case included. Miss: message, "Unknown Group " + code.
  QString Get_CatGroupHeader(const QString& group_code);
  // Footers 1 to 4 (trailing blanks removed) of the first matching group; on a miss `footers`
  // is left as it was, nothing is reported, and the result is false.
  bool Get_CatGroupFooters(const QString& group_code, std::array<QString, 4>& footers);
  // Opens the judge assignments when closed. Misses are reported and give "Unknown Judge " +
  // key or number.
  QString Get_JudgeName(const QString& club_id, const QString& sort_key, int day_number);
  // "ClubName" of the current club's section, trimmed; "Unknown" when absent.
  QString Get_ClubName() const;
  // The current ShowDates record's dates in the DateFormat preference (American unless
  // "British"): first date, or first + " thru " + last when num_days > 1 or last_date is set.
  QString Get_ShowDateText();
  // Sections "RALLY" / "OBEDIENCE" (trimmed, any case) among the open show's records, deleted
  // ones included. False when no show is open.
  bool Has_RallyClasses();
  bool Has_ObedienceClasses();
  // day: '1' to '3'; any other character means day 4.
  bool Has_RallyOnDay(QChar day);

  QString Get_LastOpenedShow() const;  // "Unknown" when never set
  IniWriteResult Set_LastOpenedShow(const QString& path);
  QString Get_LastOpenedMail() const;
  IniWriteResult Set_LastOpenedMail(const QString& path);

  // ---- Text helpers ----

  // Text of at least `width` characters: longer text comes back whole; otherwise (line, rest)
  // split after the last blank, comma, hyphen or full stop at or before position `width`, a
  // second break character right after it dropped. Without any break character in the first
  // `width` characters the line is cut at `width`. A width below 1 counts as 1, so a caller
  // looping until the rest is empty always ends.
  static SplitText Split_AtWidth(const QString& text, int width);
  // Every " & " becomes " && " (for components that read "&" as an accelerator mark).
  static QString Double_Ampersands(const QString& text);
  // Right-aligned in `width` with leading zeros ("007"); a minus sign stays in front ("-07").
  // A number wider than `width` comes back whole.
  static QString Zero_Fill(int number, int width);
  static QString Dashes_For_Underscores(const QString& file_name);
  // Trailing blanks removed.
  static QString TrimRight(const QString& text);
  // Right-aligned in `width` with blanks; a wider number comes back whole.
  static QString RightAligned(int number, int width);
  // Typed text read as a whole number: surrounding blanks, a leading "+", thousands separators
  // and "$" ignored; reading stops at the first inner blank or other non-digit; empty gives 0;
  // limited to -32768..32767.
  static int ReadWholeNumber(const QString& text);
  // "March 5, 2024" (American) or "5 March 2024" (British); empty for an empty date.
  static QString LongDate(const tz::Date& date, tz::DateFormat format);
  // First three letters of the English weekday name ("Sat").
  static QString WeekdayAbbrev(const tz::Date& date);

  // Full path of a file in a data folder: an existing file found without regard to case, else
  // the name as given.
  static QString DataFile(DataFolder folder, const QString& name);
  static QString FolderPath(DataFolder folder);
  // Opens the scratch table `id` under pgmdata exclusively (when `table` is not open yet) and
  // empties it: scratch tables belong to the one task that fills them. False when it cannot be
  // opened or emptied.
  static bool OpenEmptyScratch(TTzDbf& table, ScratchId id);

 private:
  // MakeIndex of `tags` into `index_path`, SetIndexTo, SetOrderToTag(order). A failed build is
  // reported and leaves the table open in record order.
  bool IndexStep(TTzDbf& table, const std::vector<tz::TagDef>& tags, const QString& index_path,
                 const std::string& order);
  // Opens a catalog table exclusively from its folder and takes its index step.
  bool OpenCatalogTable(TableId id, const QString& path);
  bool OpenCatalogTable(TableId id);
  // First ShowClasses record whose right-trimmed srtkey equals the right-trimmed key; 0 if none.
  uint32_t FindClassRecord(const QString& sort_key);
  QString ClassPart(uint32_t recno);
  QString PeekText(TTzDbf& table, const char* field, uint32_t recno);
  bool HasShowSection(const QString& section, int day);
  void ReportClassMiss(const QString& sort_key, const char* lookup);

  TTzDbf dogs_{"Dogs"};
  TTzDbf breeds_{"Breeds"};
  TTzDbf show_classes_{"ShowClasses"};
  TTzDbf sections_{"Sections"};
  TTzDbf show_dates_{"ShowDates"};
  TTzDbf cat_groups_{"CatGroups"};
  TTzDbf judges_{"Judges"};
  TTzDbf juniors_{"Juniors"};
  TTzDbf show_{"Show"};
  TTzDbf shw_judges_{"ShwJudges"};
  TTzDbf points_{"Points"};
  TTzDbf mail_{"Mail"};
  TTzDbf tz_dbf1_{"TzDbf1"};
  ShowState show_state_;
};

}  // namespace bw
