/*
 * Builds the show listings (special notes, pre-paid catalogs, owner e-mails, data verification,
 * e-mail address strings) into a QTextDocument and flattens them to plain text. Each builder
 * writes its title and column lines through ListingWriter, stops after the column line for an
 * empty table, and otherwise visits records with Walk. Builders that change a table's index tag
 * remember it and put it back, and every walk leaves the table on its first record. The ...Text
 * functions run a builder on dm.TzDbf1() with the club's heading and return ListingPlainText of a
 * temporary document.
 */
#include "communication/show_listings.h"

#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include <initializer_list>

#include "data/data_module.h"
#include "output/rtf_writer.h"

namespace bw {
namespace {

QString Raw(const TTzDbf& t, const char* field) {
  return QString::fromStdString(t.GetFieldText(field));
}
QString Trim(const TTzDbf& t, const char* field) {
  return Tdmod::TrimRight(Raw(t, field));
}

// Writes a listing line by line; the font and tab stops set last hold for the lines after.
class ListingWriter {
 public:
  // The document is cleared and the cursor placed in its one empty block. The starting font is
  // 10-point Arial, not bold.
  explicit ListingWriter(QTextDocument& doc) : doc_(doc), cursor_(&doc) {
    doc_.clear();
    cursor_ = QTextCursor(&doc_);
    Font(10, false);
  }
  void Font(double points, bool bold) {
    format_.setFontFamilies({QStringLiteral("Arial")});
    format_.setFontPointSize(points);
    format_.setFontWeight(bold ? QFont::Bold : QFont::Normal);
  }
  void Bold(bool bold) { format_.setFontWeight(bold ? QFont::Bold : QFont::Normal); }
  // Points are converted to document units. The stops apply from the next line written, not to
  // lines already written.
  void Tabs(std::initializer_list<double> points) {
    QList<QTextOption::Tab> tabs;
    for (const double p : points)
      tabs << QTextOption::Tab(p * DocumentUnitsPerPoint(), QTextOption::LeftTab);
    block_.setTabPositions(tabs);
  }
  // The first line reuses the empty block the cleared document already holds, so the text does not
  // begin with a blank line. Each later line opens a new block with the current formats.
  void Line(const QString& text) {
    if (first_) {
      cursor_.setBlockFormat(block_);
      cursor_.setBlockCharFormat(format_);
      first_ = false;
    } else {
      cursor_.insertBlock(block_, format_);
    }
    cursor_.insertText(text, format_);
  }

 private:
  QTextDocument& doc_;
  QTextCursor cursor_;
  QTextCharFormat format_;
  QTextBlockFormat block_;
  bool first_ = true;
};

QString HeadingLine(const ListingHeading& h) {
  return QStringLiteral("   ") + h.club + QStringLiteral("  --  ") + h.show_date;
}

// Visits the records the table's navigation reaches from its first one, then goes to the first.
template <typename Visit>
void Walk(TTzDbf& table, Visit visit) {
  table.GoTop();
  // The walk also ends when RecNo reports 0. A visit that returns early only skips that record,
  // and Next is still called.
  while (table.RecordCount() > 0 && table.RecNo() != 0 && !table.IsEof()) {
    visit();
    table.Next();
  }
  // Going back to the top leaves the table on its first record for whatever runs next.
  table.GoTop();
}

// A table without records: the listing ends after its column line.
bool EndsAtColumnLine(TTzDbf& table) {
  // Only a table without records stops the listing. It is still moved to its top, so it ends where
  // a walk would leave it.
  if (table.RecordCount() > 0) return false;
  table.GoTop();
  return true;
}

}  // namespace

ListingHeading HeadingOf(Tdmod& dm) {
  return {dm.Get_ClubName(), dm.Get_ShowDateText()};
}

QString OwnerName(const TTzDbf& table) {
  // The first name is trimmed, but the last name keeps its field padding. The listings'
  // leftJustified pads to a width without cutting a longer name.
  return Trim(table, "first") + u' ' + Raw(table, "last");
}

void BuildSpecialNotesListing(TTzDbf& show, const ListingHeading& heading, QTextDocument& doc) {
  ListingWriter w(doc);
  w.Font(12, true);
  w.Line(QStringLiteral("Special Notes in Database"));
  w.Font(10, true);
  w.Line(QStringLiteral(" "));
  w.Line(HeadingLine(heading));
  w.Line(QStringLiteral(" "));
  w.Tabs({175, 225, 350});
  w.Line(QStringLiteral("Full Name\tArmband\tCatalog?\tNote"));
  if (EndsAtColumnLine(show)) return;
  w.Bold(false);
  w.Line(QStringLiteral(" "));
  Walk(show, [&] {
    const QString note = Trim(show, "note");
    // Records with an empty note are skipped. Each printed record is followed by a blank line, and
    // the catalog flag prints as Yes or No padded to 15.
    if (note.isEmpty()) return;
    w.Line(OwnerName(show).leftJustified(30) + u'\t' + Trim(show, "arm").leftJustified(5) + u'\t' +
           QString(show.GetFieldBool("printit") ? QStringLiteral("Yes") : QStringLiteral("No"))
               .leftJustified(15) +
           u'\t' + note);
    w.Line(QStringLiteral(" "));
  });
}

void BuildPrePaidListing(TTzDbf& show, const ListingHeading& heading, QTextDocument& doc) {
  int count = 0;
  // The total is counted first, by record numbers 1 to RecordCount, so it can go into the title
  // line. With the flag set on records 1 and 3 of 3, the title reads "Total = 2".
  for (uint32_t r = 1; r <= show.RecordCount(); ++r) {
    show.Go(r);
    if (show.GetFieldBool("prepaidcat")) ++count;
  }
  ListingWriter w(doc);
  w.Font(14, true);
  w.Line(QStringLiteral("Pre-Paid Catalogs Ordered   ***  Total = ") + QString::number(count) +
         QStringLiteral("  ***"));
  w.Font(10, true);
  w.Line(QStringLiteral(" "));
  // This heading starts with one blank, not the three that HeadingLine uses.
  w.Line(QStringLiteral(" ") + heading.club + QStringLiteral("  --  ") + heading.show_date);
  w.Line(QStringLiteral(" "));
  w.Font(12, true);
  w.Tabs({225, 275, 325});
  w.Line(QStringLiteral("Full Name\tArmband #"));
  if (EndsAtColumnLine(show)) return;
  w.Bold(false);
  w.Line(QStringLiteral(" "));
  Walk(show, [&] {
    if (!show.GetFieldBool("prepaidcat")) return;
    w.Line(OwnerName(show).leftJustified(30) + u'\t' + Trim(show, "arm").leftJustified(5));
  });
}

void BuildOwnerEmailListing(TTzDbf& show, const ListingHeading& heading, QTextDocument& doc) {
  ListingWriter w(doc);
  w.Font(10, true);
  w.Line(QStringLiteral("Owner Email Addresses in Current Show"));
  w.Line(QStringLiteral(" "));
  w.Line(HeadingLine(heading));
  w.Line(QStringLiteral(" "));
  w.Font(8, true);
  w.Tabs({200, 250, 275, 300, 400, 450});
  w.Line(QStringLiteral("Full Name\tEmail Address"));
  if (EndsAtColumnLine(show)) return;
  w.Bold(false);
  w.Line(QStringLiteral(" "));
  QString remembered;
  Walk(show, [&] {
    if (show.Deleted()) return;
    const QString name = OwnerName(show).leftJustified(10);
    // A record is dropped only when its padded name equals the name printed just before, so
    // duplicates collapse only when the walk brings them together. Deleted records are skipped
    // without changing the remembered name.
    if (name == remembered) return;
    const QString address = Trim(show, "email");
    // An owner without an address is still listed, by name alone.
    w.Line(address.isEmpty() ? name : name + u'\t' + address);
    remembered = name;
  });
}

void BuildVerifyListing(TTzDbf& show, const ListingHeading& heading, VerifyOrder order,
                        const QStringList& day_labels, QTextDocument& doc) {
  ListingWriter w(doc);
  w.Font(12, true);
  w.Line(order == VerifyOrder::kOwnerName
             ? QStringLiteral("Verify Data Input of Entries - Sort Order is by Owner's Last Name")
             : QStringLiteral("Verify Data Input of Entries - Sort Order is by Input Record #"));
  w.Font(10, true);
  w.Line(QStringLiteral(" "));
  w.Line(HeadingLine(heading));
  w.Line(QStringLiteral(" "));
  w.Font(9, true);
  w.Tabs({30, 100, 300, 350, 490, 550});
  w.Line(QStringLiteral("Rec #\tReg #\tDog Info\tSex\tBirthdate\tVariety"));
  if (EndsAtColumnLine(show)) return;
  // An empty table returns above, before the tag is changed, so that path has nothing to restore.
  const std::string remembered = show.CurrentTag();
  show.SetOrderToTag(order == VerifyOrder::kOwnerName ? "NAME" : "");
  w.Bold(false);
  w.Line(QStringLiteral(" "));
  // kDays holds four fields, and the loop below stops at four labels, so it never reads past the
  // array.
  static const char* const kDays[] = {"day1", "day2", "day3", "day4"};
  Walk(show, [&] {
    w.Line(Tdmod::RightAligned(static_cast<int>(show.RecNo()), 5) + u'\t' + Raw(show, "reg") +
           u'\t' + Trim(show, "dog") + u'\t' + Raw(show, "sex").leftJustified(6) + u'\t' +
           Raw(show, "bdate").left(10) + u'\t' + Trim(show, "variety"));
    w.Line(QStringLiteral("\t\t") + Raw(show, "section") + QStringLiteral("  ") +
           Trim(show, "class") + u' ' + Trim(show, "div") + u'\t' + QStringLiteral("Breeder: ") +
           Trim(show, "breeder"));
    // The days line appears only when the show has more than one day label.
    if (day_labels.size() > 1) {
      QString days = QStringLiteral("\t\tDays Entered:  ");
      for (qsizetype d = 0; d < day_labels.size() && d < 4; ++d)
        if (show.GetFieldBool(kDays[d])) days += QStringLiteral("   ") + day_labels[d];
      w.Line(days);
    }
    w.Line(QStringLiteral("\t\tSire: ") + Trim(show, "sire") + u'\t' + QStringLiteral("Dam: ") +
           Trim(show, "dam"));
    QString owner = QStringLiteral("\t\tOwner: ") + OwnerName(show).leftJustified(30);
    const QString owner2 = Trim(show, "owner2");
    if (!owner2.isEmpty()) owner += u'\t' + QStringLiteral("Other Owners: ") + owner2;
    w.Line(owner);
    const QString agent = Trim(show, "agent");
    if (!agent.isEmpty()) w.Line(QStringLiteral("\t\tAgent: ") + agent);
    w.Line(QStringLiteral("\t\t") + Trim(show, "address") + QStringLiteral("  ") +
           Trim(show, "city") + u' ' + Trim(show, "state") + QStringLiteral("  ") +
           Trim(show, "zip") + QStringLiteral("  ") + Trim(show, "country") +
           QStringLiteral("    Email: ") + Trim(show, "email"));
    w.Line(QString());
  });
  // The previous tag is put back and the table left at its top, so the caller's order is the same
  // after the listing.
  show.SetOrderToTag(remembered);
  show.GoTop();
}

void BuildEmailAddressStrings(TTzDbf& table, const std::string& name_tag, bool show_title,
                              QTextDocument& doc) {
  const std::string remembered = table.CurrentTag();
  // The tag sets the walk's order, and so decides which records are next to each other for the
  // duplicate test below.
  table.SetOrderToTag(name_tag);
  ListingWriter w(doc);
  if (show_title) {
    w.Line(QStringLiteral("Email Addresses in Show Database"));
    w.Line(QString());
  }
  w.Line(
      QStringLiteral("Addresses are separated by a comma and can be copied directly into the "
                     "SEND TO field of an email.  Now split into groups of 20."));
  w.Line(QStringLiteral(" "));
  QString group;
  int in_group = 0;
  QString previous;
  bool have_previous = false;
  Walk(table, [&] {
    if (table.Deleted()) return;
    const QString name = QString::fromStdString(table.GetFieldText("first")).trimmed() + u' ' +
                         QString::fromStdString(table.GetFieldText("last")).trimmed();
    // previous is updated before the address test, so a second record with the same trimmed name
    // is skipped even when the first one had no address.
    if (have_previous && name == previous) return;
    previous = name;
    have_previous = true;
    const QString address = QString::fromStdString(table.GetFieldText("email")).trimmed();
    if (address.isEmpty()) return;
    // A group is written only when a 21st address arrives, so 45 addresses give lines of 20, 20
    // and 5. Every address, the last of a group included, is followed by a comma.
    if (in_group == 20) {
      w.Line(group);
      w.Line(QStringLiteral(" "));
      group.clear();
      in_group = 0;
    }
    group += address + u',';
    ++in_group;
  });
  // The last group is always written, as an empty line when no record had an address.
  w.Line(group);
  table.SetOrderToTag(remembered);
  table.GoTop();
}

QString ListingPlainText(const QTextDocument& doc) {
  QStringList lines;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) lines << b.text();
  // Blocks are joined by line feeds with one more at the end, so a document of one block gives
  // that block's text plus a line feed.
  return lines.join(u'\n') + u'\n';
}

QStringList ShowDayLabels(Tdmod& dm) {
  const ShowState& s = dm.CurrentShow();
  QStringList labels;
  // This gives at most four labels, and none when num_days is zero or less.
  for (int d = 0; d < s.num_days && d < 4; ++d) labels << s.day_labels[static_cast<size_t>(d)];
  return labels;
}

QString NotesListingText(Tdmod& dm) {
  QTextDocument doc;
  BuildSpecialNotesListing(dm.TzDbf1(), HeadingOf(dm), doc);
  return ListingPlainText(doc);
}
QString PrePaidListingText(Tdmod& dm) {
  QTextDocument doc;
  BuildPrePaidListing(dm.TzDbf1(), HeadingOf(dm), doc);
  return ListingPlainText(doc);
}
QString OwnerEmailListingText(Tdmod& dm) {
  QTextDocument doc;
  BuildOwnerEmailListing(dm.TzDbf1(), HeadingOf(dm), doc);
  return ListingPlainText(doc);
}
QString VerifyListingText(Tdmod& dm, VerifyOrder order) {
  QTextDocument doc;
  BuildVerifyListing(dm.TzDbf1(), HeadingOf(dm), order, ShowDayLabels(dm), doc);
  return ListingPlainText(doc);
}
QString EmailAddressStringsText(Tdmod& dm) {
  QTextDocument doc;
  // Uses the show table's "name" tag and includes the title line.
  BuildEmailAddressStrings(dm.TzDbf1(), "name", true, doc);
  return ListingPlainText(doc);
}

}  // namespace bw
