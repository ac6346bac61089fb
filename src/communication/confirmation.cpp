/*
 * Builds the entry confirmation for one dog, either as slip texts, as plain text lines, as a rich
 * text document or as a prepared mail. ReadConfirmationSettings gathers the club, date and
 * secretary details. ReadEntryFacts reads the owner and dog from the show table's current record.
 * GatherDog or GatherAllDogs then scans every undeleted record by record number, grouping class
 * entries by registration number without moving the table. MakeSlipTexts fits those facts into a
 * slip with a fixed number of class lines. ConfirmationLines lists everything, and its lines feed
 * both BuildConfirmationDocument and PrepareConfirmationMail.
 */
#include "communication/confirmation.h"

#include <QFont>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include "communication/mapi_mail.h"
#include "data/data_module.h"
#include "output/rtf_writer.h"
#include "storage/code_page.h"

namespace bw {

namespace {

// Reads the table's current record, unlike RecordReader, which reads by record number.
QString Trim(const TTzDbf& t, const char* field) {
  return QString::fromStdString(t.GetFieldTrim(field));
}

QString DateText(const tz::Date& date) {
  return QString::fromStdString(tz::FormatDate(date));
}

// A logical field is true only for T, t, Y or y; an empty field, "F" or any other text is false.
bool IsTrue(const std::string& raw) {
  return raw == "T" || raw == "t" || raw == "Y" || raw == "y";
}

// Reads raw fields by record number without moving the table.
class RecordReader {
 public:
  explicit RecordReader(TTzDbf& t) : t_(t) {}
  int No(const char* field) const { return t_.FieldNo(field); }
  // A field number below 1 yields an empty string, so a column looked up as below 1 reads as empty
  // text and as false, and field 0, the deletion mark, is never read through here.
  std::string Raw(int field_no, uint32_t recno) const {
    return field_no < 1 ? std::string() : t_.Peek(field_no, recno);
  }
  QString Text(int field_no, uint32_t recno) const {
    // Raw bytes are decoded with the table's code page, then trailing blanks are dropped.
    return Tdmod::TrimRight(
        QString::fromStdString(tz::FromCodePage(Raw(field_no, recno), t_.ExprCodePage())));
  }
  // The field's stored characters, trailing blanks kept.
  QString Stored(int field_no, uint32_t recno) const {
    return QString::fromStdString(tz::FromCodePage(Raw(field_no, recno), t_.ExprCodePage()));
  }
  bool Bool(int field_no, uint32_t recno) const { return IsTrue(Raw(field_no, recno)); }
  // Field 0 holds the deletion mark; "*" means the record is deleted.
  bool Deleted(uint32_t recno) const { return t_.Peek(0, recno) == "*"; }

 private:
  TTzDbf& t_;
};

// Field numbers the gathering reads, looked up once.
struct GatherFields {
  // The field numbers are looked up once per scan, not once per record.
  explicit GatherFields(const RecordReader& r)
      : reg(r.No("reg")),
        section(r.No("section")),
        klass(r.No("class")),
        div(r.No("div")),
        arm(r.No("arm")),
        days{r.No("day1"), r.No("day2"), r.No("day3"), r.No("day4")},
        jrnum(r.No("jrnum")),
        jrbdate(r.No("jrbdate")),
        jfirst(r.No("jfirst")),
        jlast(r.No("jlast")),
        jaddress(r.No("jaddress")),
        jcity(r.No("jcity")),
        jstate(r.No("jstate")),
        jzip(r.No("jzip")),
        jrelation(r.No("jrelation")),
        note(r.No("note")),
        printit(r.No("printit")),
        prepaid(r.No("prepaidcat")) {}
  int reg, section, klass, div, arm;
  std::array<int, 4> days;
  int jrnum, jrbdate, jfirst, jlast, jaddress, jcity, jstate, jzip, jrelation;
  int note, printit, prepaid;
};

// Adds one class entry to a dog: it counts the entry and appends a line of the form "section -
// class div     armband     days". For example, section "A", class "Open", div "B" and armband "12
// " give "A - Open B     12      " followed by the days text.
void AddEntry(const RecordReader& r, const GatherFields& f, uint32_t recno,
              const ConfirmationSettings& settings, DogEntries& dog) {
  ++dog.count;
  std::array<bool, 4> days{};
  for (size_t d = 0; d < 4; ++d) days[d] = r.Bool(f.days[d], recno);
  dog.class_lines << r.Text(f.section, recno) + QStringLiteral(" - ") + r.Text(f.klass, recno) +
                         u' ' + r.Text(f.div, recno) + QStringLiteral("     ") +
                         r.Stored(f.arm, recno) + QStringLiteral("     ") +
                         DaysText(days, settings);
  // Only entries with a junior handler number set the junior facts, and a later such entry
  // replaces an earlier one.
  if (!r.Text(f.jrnum, recno).isEmpty()) {
    JuniorFacts j;
    j.jrnum = r.Text(f.jrnum, recno);
    j.jrbdate = DateText(tz::ParseDtos(r.Raw(f.jrbdate, recno)));
    j.jfirst = r.Text(f.jfirst, recno);
    j.jlast = r.Text(f.jlast, recno);
    j.jaddress = r.Text(f.jaddress, recno);
    j.jcity = r.Text(f.jcity, recno);
    j.jstate = r.Text(f.jstate, recno);
    j.jzip = r.Text(f.jzip, recno);
    j.jrelation = r.Text(f.jrelation, recno);
    dog.junior = j;
  }
  // Each flagged entry overwrites last_printit_note, even with an empty note, while printed_notes
  // only collects notes that are not empty.
  if (r.Bool(f.printit, recno)) {
    const QString note = r.Text(f.note, recno);
    dog.any_printit = true;
    dog.last_printit_note = note;
    if (!note.isEmpty()) dog.printed_notes << note;
  }
  if (r.Bool(f.prepaid, recno)) dog.any_prepaid = true;
}

QString KennelText(const EntryFacts& e, const ConfirmationSettings& s) {
  // The kennel club is shown when the club always prints it, or when it differs from the default.
  // For example, with default "ABC" and entry "XYZ", this returns "  (XYZ)".
  if (s.print_kennel || e.kennelclub != s.default_kennel)
    return QStringLiteral("  (") + e.kennelclub + u')';
  return {};
}

}  // namespace

ConfirmationSettings ReadConfirmationSettings(Tdmod& dm) {
  ConfirmationSettings s;
  const IniFile ini = SettingsFile();
  const int club = dm.CurrentShow().club_number;
  s.club_name = dm.Get_ClubName();
  s.show_dates = dm.Get_ShowDateText();
  TTzDbf& dates = dm.ShowDates();
  // The show dates table is used only when it is open and positioned on a record; otherwise the
  // day count and labels come from the current show.
  if (dates.Active() && dates.RecNo() != 0 && !dates.IsEof()) {
    s.num_days = dates.GetFieldInt("num_days");
    // Reads the columns day1lab through day4lab into the four label slots.
    for (int d = 0; d < 4; ++d)
      s.day_labels[static_cast<size_t>(d)] =
          QString::fromStdString(dates.GetFieldTrim("day" + std::to_string(d + 1) + "lab"));
  } else {
    s.num_days = dm.CurrentShow().num_days;
    s.day_labels = dm.CurrentShow().day_labels;
  }
  s.secretary = ReadSecretaryInfo(ini);
  s.line1 = ReadSlipCommentLine(ini);
  const ClubSettings club_settings = ReadClubSettings(ini, club);
  s.print_kennel = club_settings.print_kennel;
  s.default_kennel = club_settings.default_kennel;
  s.use_place_born = club_settings.use_place_born;
  return s;
}

bool ConfirmationMayOpen(const ConfirmationSettings& settings) {
  // Both the club name and the secretary name must have been set; either one left at
  // kUnknownSetting blocks the confirmation.
  return settings.club_name != kUnknownSetting && settings.secretary.name != kUnknownSetting;
}

QString SlipEntriesHeading(int num_days) {
  // A show with fewer than 2 days, including 0, leaves out the days from the heading.
  return num_days < 2 ? QStringLiteral("Classes Entered and Armband #:")
                      : QStringLiteral("Classes Entered, Armband # and Days Entered:");
}

QString TextEntriesHeading(int num_days) {
  return num_days < 2 ? QStringLiteral("Classes Entered & Armband #:  ")
                      : QStringLiteral("Classes Entered, Armband # & Days Entered:  ");
}

EntryFacts ReadEntryFacts(const TTzDbf& show) {
  EntryFacts e;
  // Returns all-empty facts when the table is closed, empty, not positioned on a record or at its
  // end.
  if (!show.Active() || show.RecordCount() == 0 || show.RecNo() == 0 || show.IsEof()) return e;
  e.dog = Trim(show, "dog");
  e.sex = Trim(show, "sex");
  e.bdate = DateText(show.GetFieldDate("bdate"));
  e.variety = Trim(show, "variety");
  e.reg = Trim(show, "reg");
  e.kennelclub = Trim(show, "kennelclub");
  e.sire = Trim(show, "sire");
  e.dam = Trim(show, "dam");
  e.breeder = Trim(show, "breeder");
  e.placeborn = Trim(show, "placeborn");
  e.agent = Trim(show, "agent");
  e.first = Trim(show, "first");
  e.last = Trim(show, "last");
  e.owner2 = Trim(show, "owner2");
  e.address = Trim(show, "address");
  e.city = Trim(show, "city");
  e.state = Trim(show, "state");
  e.zip = Trim(show, "zip");
  e.country = Trim(show, "country");
  e.email = Trim(show, "email");
  return e;
}

QString DaysText(const std::array<bool, 4>& days, const ConfirmationSettings& settings) {
  // A one-day show shows no days. Otherwise each ticked day's label is added with three spaces
  // after it, except day 4. For example, with days 1 and 3 ticked, this gives label1 + "   " +
  // label3 + "   ". Days ticked beyond num_days still appear.
  if (settings.num_days < 2) return {};
  QString text;
  for (size_t d = 0; d < 4; ++d) {
    if (!days[d]) continue;
    text += settings.day_labels[d];
    if (d < 3) text += QStringLiteral("   ");
  }
  return text;
}

std::unordered_map<QString, DogEntries> GatherAllDogs(TTzDbf& show,
                                                      const ConfirmationSettings& settings) {
  std::unordered_map<QString, DogEntries> dogs;
  if (!show.Active()) return dogs;
  const RecordReader r(show);
  const GatherFields f(r);
  const uint32_t count = show.RecordCount();
  // Record numbers run from 1 through RecordCount.
  for (uint32_t recno = 1; recno <= count; ++recno) {
    if (r.Deleted(recno)) continue;
    // Entries are grouped by their right-trimmed registration number; operator[] creates the group
    // on first sight, so entries with a blank number share one group under the empty key.
    AddEntry(r, f, recno, settings, dogs[r.Text(f.reg, recno)]);
  }
  return dogs;
}

DogEntries GatherDog(TTzDbf& show, const QString& reg, const ConfirmationSettings& settings) {
  DogEntries dog;
  if (!show.Active()) return dog;
  const RecordReader r(show);
  const GatherFields f(r);
  // Both sides are right-trimmed, so trailing blanks never block a match, but leading blanks still
  // do.
  const QString wanted = Tdmod::TrimRight(reg);
  const uint32_t count = show.RecordCount();
  for (uint32_t recno = 1; recno <= count; ++recno)
    if (!r.Deleted(recno) && r.Text(f.reg, recno) == wanted) AddEntry(r, f, recno, settings, dog);
  return dog;
}

// ---- The slip ----

SlipTexts MakeSlipTexts(const EntryFacts& e, const DogEntries& dog, const ConfirmationSettings& s,
                        bool show_prepaid) {
  // Fills the fixed slip fields from the entry, the dog's gathered class entries and the settings.
  SlipTexts t;
  t.club = s.club_name;
  t.dates = s.show_dates;
  t.dog_line = QStringLiteral("Dog Info:    ") + e.dog + QStringLiteral("     ") +
               QStringLiteral("  Sex:  ") + e.sex + QStringLiteral("    Birthdate:  ") + e.bdate;
  // Variety is appended only when it is present.
  if (!e.variety.isEmpty()) t.dog_line += QStringLiteral("   Variety:  ") + e.variety;
  t.reg_line = QStringLiteral("Reg #:  ") + e.reg + KennelText(e, s) + QStringLiteral("       ") +
               QStringLiteral("Sire: ") + e.sire + QStringLiteral("   Dam: ") + e.dam;
  t.breeder_line = QStringLiteral("Breeder:  ") + e.breeder;
  if (s.use_place_born)
    t.breeder_line += QStringLiteral("     ") + QStringLiteral("Place Born: ") + e.placeborn;
  t.agent_line = QStringLiteral("Agent: ") + e.agent;
  // Any of the dog's entries with a pre-paid catalog counts, as in the text form: the flag is
  // often set on one class entry only.
  if (show_prepaid)
    t.prepaid_line = QStringLiteral("Pre-Paid Catalog:  ") +
                     (dog.any_prepaid ? QStringLiteral("Yes") : QStringLiteral("No"));
  // The slip shows only the note of the last flagged entry, and that note may be empty.
  if (dog.any_printit) t.note = dog.last_printit_note;
  t.heading = SlipEntriesHeading(s.num_days);
  const qsizetype n = dog.class_lines.size();
  // More classes than lines: the last line says how many more, so none goes unmentioned.
  const qsizetype shown = n > kSlipClassLines ? kSlipClassLines - 1 : n;
  for (qsizetype i = 0; i < shown; ++i) t.class_lines[static_cast<size_t>(i)] = dog.class_lines[i];
  if (n > kSlipClassLines) {
    t.hidden_classes = static_cast<int>(n - shown);
    t.class_lines[kSlipClassLines - 1] =
        QStringLiteral("... and %1 more classes").arg(t.hidden_classes);
  }
  t.owner_name = e.first + u' ' + e.last;
  if (!e.owner2.isEmpty()) t.owner_name += QStringLiteral(" & ") + e.owner2;
  // The five junior lines are set only when some entry had a junior handler number.
  if (dog.junior) {
    const JuniorFacts& j = *dog.junior;
    t.junior_lines = std::array<QString, 5>{
        QStringLiteral("Jr Handler #: ") + j.jrnum + QStringLiteral("     ") +
            QStringLiteral("Birthdate:  ") + j.jrbdate,
        j.jfirst + u' ' + j.jlast, j.jaddress,
        j.jcity + QStringLiteral(", ") + j.jstate + QStringLiteral("  ") + j.jzip,
        QStringLiteral("Relation:  ") + j.jrelation};
  }
  // Falls back to the built-in slip line when no comment line was configured.
  t.correction_line = s.line1 == kUnknownSetting ? kSlipDefaultLine1 : s.line1;
  const SecretaryInfo& k = s.secretary;
  auto tr = [](const QString& text) { return Tdmod::TrimRight(text); };
  t.secretary_line = tr(k.name) + QStringLiteral("   ") + tr(k.email) + QStringLiteral("   ") +
                     tr(k.phone) + QStringLiteral("   ") + tr(k.address) + QStringLiteral(",  ") +
                     tr(k.city) + QStringLiteral(", ") + tr(k.state) + QStringLiteral("  ") +
                     tr(k.zip);
  return t;
}

// ---- The text confirmation ----

QStringList ConfirmationLines(const EntryFacts& e, const DogEntries& dog,
                              const ConfirmationSettings& s) {
  // The first two lines are the title and a blank line; BuildConfirmationDocument formats exactly
  // those two as the heading, so the order matters.
  const QString space = QStringLiteral(" ");
  const QString five = QStringLiteral("     ");
  QStringList lines;
  lines << QStringLiteral("Entry Confirmation - ") + s.club_name + QStringLiteral("   ") +
               s.show_dates
        << space;
  const QString address_line = e.address + QStringLiteral("  ") + e.city + QStringLiteral(", ") +
                               e.state + QStringLiteral("  ") + e.zip;
  // With a second owner, the address moves to its own indented line; otherwise it follows the
  // owner's name on the same line.
  if (!e.owner2.isEmpty()) {
    lines << QStringLiteral("Owner:  ") + e.first + u' ' + e.last + QStringLiteral(" & ") + e.owner2
          << five + address_line;
  } else {
    lines << QStringLiteral("Owner:  ") + e.first + u' ' + e.last + QStringLiteral("    ") +
                 address_line;
  }
  lines << space;
  lines << QStringLiteral("Dog Info:    ") + e.dog + five + QStringLiteral("  Sex:  ") + e.sex;
  QString reg = five + QStringLiteral("Reg #:  ") + e.reg + KennelText(e, s) +
                QStringLiteral("   Birthdate:  ") + e.bdate;
  if (s.use_place_born) reg += five + QStringLiteral("Place Born: ") + e.placeborn;
  if (!e.variety.isEmpty()) reg += QStringLiteral("   Variety:  ") + e.variety;
  lines << reg;
  lines << five + QStringLiteral("Sire: ") + e.sire + QStringLiteral("   Dam: ") + e.dam << space;
  QString breeder = QStringLiteral("Breeder:  ") + e.breeder;
  // The two tabs line up the agent at the tab stops that BuildConfirmationDocument sets.
  if (!e.agent.isEmpty()) breeder += QStringLiteral("\t\tAgent: ") + e.agent;
  lines << breeder << space;
  lines << TextEntriesHeading(s.num_days);
  // The text has no slip to fit: every class and every printed note is listed.
  for (const QString& line : dog.class_lines) lines << five + line;
  if (dog.junior) {
    const JuniorFacts& j = *dog.junior;
    lines << space
          << QStringLiteral("Junior Handler #: ") + j.jrnum + five +
                 QStringLiteral("Birthdate:  ") + j.jrbdate
          << j.jfirst + u' ' + j.jlast + QStringLiteral("   ") + j.jaddress +
                 QStringLiteral("   ") + j.jcity + QStringLiteral(", ") + j.jstate +
                 QStringLiteral("  ") + j.jzip
          << QStringLiteral("Relation:  ") + j.jrelation;
  }
  if (!dog.printed_notes.isEmpty()) {
    lines << space;
    for (const QString& note : dog.printed_notes)
      lines << QStringLiteral("*** ") + note + QStringLiteral(" ***");
  }
  // The pre-paid marker appears only when some entry of the dog was flagged.
  if (dog.any_prepaid) lines << space << QStringLiteral("++++ Pre-Paid Catalog = Yes ++++");
  const SecretaryInfo& k = s.secretary;
  auto tr = [](const QString& text) { return Tdmod::TrimRight(text); };
  lines << space << (s.line1 == kUnknownSetting ? kTextDefaultLine1 : s.line1)
        << tr(k.name) + QStringLiteral("    ") + tr(k.address) + QStringLiteral("  ") + tr(k.city) +
               QStringLiteral(", ") + tr(k.state) + QStringLiteral("  ") + tr(k.zip) +
               QStringLiteral("    ") + tr(k.phone) + QStringLiteral("    ") + tr(k.email);
  return lines;
}

void BuildConfirmationDocument(const QStringList& lines, QTextDocument& doc) {
  // The document is cleared first, so each call replaces the previous confirmation.
  doc.clear();
  QTextCursor cursor(&doc);
  QTextCharFormat heading;
  heading.setFontFamilies({QStringLiteral("Arial")});
  heading.setFontPointSize(10);
  heading.setFontWeight(QFont::Bold);
  QTextCharFormat body = heading;
  body.setFontPointSize(8);
  body.setFontWeight(QFont::Normal);
  QTextBlockFormat block;
  QTextBlockFormat tabbed;
  // Tab stops are set at 15 and 250 points, converted to document units.
  tabbed.setTabPositions({QTextOption::Tab(15 * DocumentUnitsPerPoint(), QTextOption::LeftTab),
                          QTextOption::Tab(250 * DocumentUnitsPerPoint(), QTextOption::LeftTab)});
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const bool head = i < 2;
    const QTextCharFormat& format = head ? heading : body;
    // The first line goes into the empty block left by clear(), so the document does not start
    // with a blank paragraph.
    if (i == 0) {
      cursor.setBlockFormat(block);
      cursor.setBlockCharFormat(format);
    } else {
      // Lines after the heading use the tabbed block format in 8 pt normal type; the heading lines
      // use 10 pt bold.
      cursor.insertBlock(head ? block : tabbed, format);
    }
    cursor.insertText(lines[i], format);
  }
}

void BuildCurrentConfirmation(Tdmod& dm, const ConfirmationSettings& settings, QTextDocument& doc) {
  TTzDbf& show = dm.TzDbf1();
  const EntryFacts entry = ReadEntryFacts(show);
  // The dog's entries are found by scanning the table by record number, so the current record read
  // just above stays current.
  const DogEntries dog = GatherDog(show, entry.reg, settings);
  BuildConfirmationDocument(ConfirmationLines(entry, dog, settings), doc);
}

QString PrepareConfirmationMail(const EntryFacts& entry, const ConfirmationSettings& settings,
                                const QStringList& text_lines, TMAPIMail& mail) {
  // Returns a message and leaves the mail untouched when either address is missing; an empty
  // return means the mail is ready.
  if (settings.secretary.email == kUnknownSetting) return kNoSecretaryEmailMessage;
  if (entry.email.trimmed().isEmpty()) return kNoOwnerEmailMessage;
  mail.Subject = QStringLiteral("Entry Confirmation - ") + settings.club_name;
  QString body;
  // Each line is right-trimmed and ended with CR LF, so the blank " " lines become empty lines in
  // the body.
  for (const QString& line : text_lines) body += Tdmod::TrimRight(line) + QStringLiteral("\r\n");
  mail.Body = body;
  mail.SenderName = settings.secretary.name;
  mail.SenderAddress = settings.secretary.email;
  // The recipient has the form "First Last<email>".
  mail.Recipients = {entry.first + u' ' + entry.last + u'<' + entry.email + u'>'};
  mail.Attachments.clear();
  mail.AttachmentNames.clear();
  mail.EditDialog = true;
  return {};
}

}  // namespace bw
