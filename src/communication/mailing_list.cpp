/*
 * Fills a mailing list table from a show table and builds the list's listings as rich text
 * documents. ProcessShowIntoList walks the show in "name" order and looks each owner up in the
 * list's "full" order by last plus first name in capitals. It then edits the matching record or
 * appends a new one, and finally stores the show number in the settings file. The listing builders
 * write through Lines and leave the list on its first record. ExistingMailingList and
 * MailingListingText let the command line resolve a plain list name and get a listing as plain
 * text.
 */
#include "communication/mailing_list.h"

#include <QFileInfo>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include "communication/show_listings.h"
#include "data/data_module.h"
#include "data/ini_file.h"
#include "data/paths.h"
#include "data/settings.h"
#include "data/user_prompt.h"
#include "output/rtf_writer.h"

namespace bw {
namespace {

// Field text exactly as stored, padding included; Trim below passes it through Tdmod::TrimRight.
QString Raw(const TTzDbf& t, const char* field) {
  return QString::fromStdString(t.GetFieldText(field));
}
QString Trim(const TTzDbf& t, const char* field) {
  return Tdmod::TrimRight(Raw(t, field));
}
void Set(TTzDbf& t, const char* field, const QString& value) {
  t.SetFieldText(field, value.toStdString());
}

// Arial at the given size; the listings use 10 point bold for titles, 8 point bold for column
// headers and 8 point normal for records.
QTextCharFormat Font(double points, bool bold) {
  QTextCharFormat f;
  f.setFontFamilies({QStringLiteral("Arial")});
  f.setFontPointSize(points);
  f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
  return f;
}

// Left tab stops given in points and converted to document units; headers and record lines share
// them so their columns line up.
QTextBlockFormat ListTabs() {
  QList<QTextOption::Tab> tabs;
  for (const double p : {150.0, 200.0, 250.0, 300.0, 400.0, 450.0})
    tabs << QTextOption::Tab(p * DocumentUnitsPerPoint(), QTextOption::LeftTab);
  QTextBlockFormat b;
  b.setTabPositions(tabs);
  return b;
}

// Appends lines to a document: the first line goes into the document's first block.
struct Lines {
  // Clearing the document here means every builder starts from an empty document.
  explicit Lines(QTextDocument& doc) : cursor(&doc) { doc.clear(); }
  void Add(const QString& text, const QTextCharFormat& format,
           const QTextBlockFormat& block = QTextBlockFormat()) {
    // The first line reuses the document's existing empty block, so the document does not open
    // with a blank paragraph; each later line starts a new block carrying both formats.
    if (first) {
      cursor.setBlockFormat(block);
      cursor.setBlockCharFormat(format);
      first = false;
    } else {
      cursor.insertBlock(block, format);
    }
    cursor.insertText(text, format);
  }
  QTextCursor cursor;
  bool first = true;
};

// The first name is right-trimmed but the last name keeps its padding.
QString ListName(const TTzDbf& t) {
  return Trim(t, "first") + u' ' + Raw(t, "last");
}

}  // namespace

// Example: "/shows/Club-12-spring.dbf" gives the file name "Club-12-spring.dbf", split into
// "Club", "12" and "spring.dbf", so the result is 12; "Club-12.dbf" splits into only two parts and
// gives 0.
int ShowNumberOfFile(const QString& show_path) {
  // Only the file name: a folder of the path may hold "-" itself.
  const QStringList parts = QFileInfo(show_path).fileName().split(u'-');
  if (parts.size() < 3) return 0;
  bool ok = false;
  // Blanks around the number are ignored; text that is not a whole number gives 0.
  const int n = parts[1].trimmed().toInt(&ok);
  return ok ? n : 0;
}

// completeBaseName drops only the last suffix, so ".../Collie.dbf" gives "Collie".
QString MailingListName(const TTzDbf& mail) {
  return QFileInfo(QString::fromStdString(mail.Path())).completeBaseName();
}

ProcessShowResult ProcessShowIntoList(TTzDbf& mail, TTzDbf& show, const QString& show_path,
                                      SecondOwnerAnswers& answers,
                                      const SecondOwnerQuestion& question) {
  ProcessShowResult result;
  result.show_number = ShowNumberOfFile(show_path);
  IniFile ini(DataPaths::SettingsFile());
  // Example: a stored LastShow of 12 and a show number of 12 trigger the question, while a show
  // number of 13 does not.
  if (Tdmod::ReadWholeNumber(ReadLastProcessedShow(ini)) >= result.show_number) {
    const QChar again =
        MessageDlg(QString(), QStringLiteral("?"),
                   QStringLiteral("That show has already been processed.;; Do you really want to "
                                  "process it again?"),
                   QStringLiteral("&Yes &No"));
    // Any answer but Yes returns with outcome still at its default, kDeclined, and neither table
    // touched.
    if (again != u'Y') return result;
  }
  const QString number = QString::number(result.show_number);
  // The show is read in "name" order so an owner's entries sit next to each other; the list's
  // "full" tag is the one FindExact searches with name_key.
  mail.SetOrderToTag("full");
  mail.GoTop();
  show.SetOrderToTag("name");
  show.GoTop();

  QString previous_key;
  bool have_previous = false;
  while (show.RecordCount() > 0 && show.RecNo() != 0 && !show.IsEof()) {
    // name_key keeps the fields' padding, the form it is searched with in the list's "full" order;
    // key adds the second owner and is right-trimmed, and only consecutive entries with the same
    // key are merged into one owner.
    const QString name_key = (Raw(show, "last") + Raw(show, "first")).toUpper();
    const QString key = Tdmod::TrimRight(name_key + Raw(show, "owner2").toUpper());
    if (!have_previous || key != previous_key) {
      if (mail.FindExact(name_key.toStdString())) {
        const QString list_owner2 = Trim(mail, "owner2").toUpper();
        const QString show_owner2 = Trim(show, "owner2").toUpper();
        // The question is asked only when the second owners differ and a callback was given;
        // otherwise the answers from earlier owners or earlier runs apply, because `answers` is
        // the caller's object.
        if (list_owner2 != show_owner2 && question) {
          answers = question({Trim(show, "first") + u' ' + Trim(show, "last"), Trim(mail, "owner2"),
                              Trim(mail, "address"), Trim(show, "owner2"), Trim(show, "address")});
        }
        mail.Edit();
        // The keep flags decide only the second owner and address; city, state, zip, phone and
        // email are always taken from the show.
        if (!answers.keep_list_owner2) Set(mail, "owner2", Raw(show, "owner2"));
        if (!answers.keep_list_address) Set(mail, "address", Raw(show, "address"));
        for (const char* field : {"city", "state", "zip", "phone", "email"})
          Set(mail, field, Raw(show, field));
        const QString old = Trim(mail, "lastshow");
        // A record without a show yet gets the number alone, not ", 12".
        QString shows = old.isEmpty() ? number : old + QStringLiteral(", ") + number;
        // If the user cancels the input dialog, the long text is stored as it is.
        if (shows.size() > 20) {
          const InputResult crunched =
              InputDlg(QStringLiteral("Too Much Data for this record"), QString(),
                       QStringLiteral("Crunch Last Show Field"), shows);
          if (crunched.ok) shows = crunched.text;
        }
        Set(mail, "lastshow", shows);
        mail.Post();
        ++result.updated;
      } else {
        // An owner new to the list gets the show's fields and the show number alone as lastshow.
        mail.Append();
        for (const char* field :
             {"first", "last", "owner2", "address", "city", "state", "zip", "phone", "email"})
          Set(mail, field, Raw(show, field));
        Set(mail, "lastshow", number);
        mail.Post();
        ++result.added;
      }
      previous_key = key;
      have_previous = true;
    }
    show.Next();
  }
  mail.GoTop();
  show.GoTop();
  // A failed write is reported but the run still counts as done.
  const IniWriteResult written = WriteLastProcessedShow(ini, number);
  if (!written.ok)
    MessageDlg(QString(), QStringLiteral("!"),
               QStringLiteral("The last show processed could not be saved:;") + written.error,
               QString());
  result.outcome = ProcessShowResult::Outcome::kDone;
  return result;
}

void BuildMailingFullListing(TTzDbf& mail, const QString& list_name, const ListingHeading& heading,
                             QTextDocument& doc) {
  Lines lines(doc);
  const QTextCharFormat title = Font(10, true);
  lines.Add(
      QStringLiteral("Address Info for Individuals in ") + list_name + QStringLiteral(" Database"),
      title);
  lines.Add(QStringLiteral(" "), title);
  lines.Add(QStringLiteral("   ") + heading.club + QStringLiteral("  --  ") + heading.show_date,
            title);
  lines.Add(QStringLiteral(" "), title);
  const QTextBlockFormat tabs = ListTabs();
  lines.Add(QStringLiteral("Full Name\t") +
                QStringLiteral("Address   City, State  Zip").leftJustified(50) +
                QStringLiteral("\tPhone\tEmail"),
            Font(8, true), tabs);
  // An empty list yields the title, heading and column header only.
  if (mail.RecordCount() == 0) return;
  const QTextCharFormat regular = Font(8, false);
  lines.Add(QStringLiteral(" "), regular, tabs);
  mail.GoTop();
  while (mail.RecNo() != 0 && !mail.IsEof()) {
    if (!mail.Deleted()) {
      const QString address = Trim(mail, "address") + QStringLiteral("   ") + Trim(mail, "city") +
                              QStringLiteral(", ") + Trim(mail, "state") + QStringLiteral("   ") +
                              Trim(mail, "zip");
      // leftJustified pads short text but never cuts long text, so a name longer than 10
      // characters simply pushes to the next tab stop.
      lines.Add(ListName(mail).leftJustified(10) + u'\t' + address.leftJustified(50) + u'\t' +
                    Raw(mail, "phone") + QStringLiteral("   ") + Raw(mail, "email"),
                regular, tabs);
    }
    mail.Next();
  }
  mail.GoTop();
}

void BuildMailingEmailListing(TTzDbf& mail, const QString& list_name, QTextDocument& doc) {
  Lines lines(doc);
  lines.Add(QStringLiteral("Email Addresses in ") + list_name + QStringLiteral(" Database"),
            Font(10, true));
  const QTextBlockFormat tabs = ListTabs();
  lines.Add(QStringLiteral("Full Name\tEmail Address"), Font(8, true), tabs);
  if (mail.RecordCount() == 0) return;
  const QTextCharFormat regular = Font(8, false);
  lines.Add(QStringLiteral(" "), regular, tabs);
  mail.GoTop();
  while (mail.RecNo() != 0 && !mail.IsEof()) {
    // Addresses that are empty or only blanks are left out.
    if (!mail.Deleted() && !Raw(mail, "email").trimmed().isEmpty())
      lines.Add(ListName(mail).leftJustified(10) + u'\t' + Raw(mail, "email"), regular, tabs);
    mail.Next();
  }
  mail.GoTop();
}

QString ExistingMailingList(const QString& name) {
  QString base = name.trimmed();
  // Example: "Collie.DBF" becomes "Collie"; the rejected forms keep the name a single file name
  // inside the maildata folder.
  if (base.endsWith(QStringLiteral(".dbf"), Qt::CaseInsensitive)) base.chop(4);
  if (base.isEmpty() || base == QStringLiteral(".") || base == QStringLiteral("..") ||
      base.contains(u'/') || base.contains(u'\\') || base.contains(QChar(0)))
    return QString();
  const QString path = DataPaths::FindFile(DataPaths::Maildata(), base + QStringLiteral(".dbf"));
  // Only an existing regular file is returned, so a folder with that name gives an empty string.
  return QFileInfo(path).isFile() ? path : QString();
}

QString MailingListingText(Tdmod& dm, const QString& kind) {
  QTextDocument doc;
  TTzDbf& mail = dm.Mail();
  // Any kind other than "full" or "emails" gives the comma-separated address strings.
  if (kind == QStringLiteral("full"))
    BuildMailingFullListing(mail, MailingListName(mail), HeadingOf(dm), doc);
  else if (kind == QStringLiteral("emails"))
    BuildMailingEmailListing(mail, MailingListName(mail), doc);
  else
    BuildEmailAddressStrings(mail, "NAME", false, doc);
  return ListingPlainText(doc);
}

}  // namespace bw
