/*
 * Reads the open show's entries into one block per owner and turns those blocks into the preview's
 * rich text. CollectOwners walks the show table in NAMREG order, starts a block whenever the owner
 * key differs from the previous record's, and gathers each entry's code once; it restores the
 * table's hide-deleted setting, order tag and record when done. OwnerKey, AddressText and
 * EntryCode build the strings a block holds. BuildExhibitorIndexText writes the chosen heading
 * lines, the title and one line per block. StartsNewLetter decides where letter separations fall,
 * and the printed pages use it too, so both outputs separate at the same blocks.
 */
#include "catalog/exhibitor_index.h"

#include <QFont>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include "data/data_module.h"
#include "data/settings.h"
#include "output/rtf_writer.h"
#include "storage/table.h"

namespace bw {

namespace {

QString Field(const TTzDbf& table, const char* name) {
  return Tdmod::TrimRight(QString::fromStdString(table.GetFieldText(name)));
}

QTextCharFormat CharFormat(int points, bool bold) {
  QTextCharFormat f;
  f.setFontFamilies({QStringLiteral("Arial")});
  f.setFontPointSize(points);
  f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
  return f;
}

}  // namespace

QStringList LetterSeparationCaptions() {
  return {QStringLiteral("Show Alpha Letters Separation  ( like   -- A --  before the A names)"),
          QStringLiteral("Blank Line between Alpha Letters"),
          QStringLiteral("No separation between Alpha Letters")};
}

// The blank test trims both ends but the appended owner2 is only right-trimmed, so leading spaces
// stay. Example: "Smith  ", "Ann", " " gives "Smith, Ann"; with owner2 "Bob Lee" it gives "Smith,
// Ann, Bob Lee".
QString OwnerKey(const QString& last, const QString& first, const QString& owner2) {
  QString key = Tdmod::TrimRight(last) + QStringLiteral(", ") + Tdmod::TrimRight(first);
  const QString second = Tdmod::TrimRight(owner2);
  if (!second.trimmed().isEmpty()) key += QStringLiteral(", ") + second;
  return key;
}

QString AddressText(const QString& address, const QString& city, const QString& state,
                    const QString& zip) {
  return Tdmod::TrimRight(address) + QStringLiteral("   ") + Tdmod::TrimRight(city) +
         QStringLiteral(", ") + Tdmod::TrimRight(state) + QStringLiteral("  ") +
         Tdmod::TrimRight(zip);
}

// Only the first character of the untrimmed section decides, case-sensitively. An empty section
// maps to 0 and falls to default, as do a lowercase or a leading-space section. Example: section
// "Sweeps", arm "12 " gives "Swps (12)".
QString EntryCode(const QString& section, const QString& arm) {
  const QString a = Tdmod::TrimRight(arm);
  switch (section.isEmpty() ? char16_t{0} : section.at(0).unicode()) {
    case u'A':
      return QStringLiteral("Agil ") + a;
    case u'J':
      return QStringLiteral("JrShw ") + a;
    case u'O':
      return QStringLiteral("Obed ") + a;
    case u'R':
      return QStringLiteral("Rally ") + a;
    case u'S':
      return QStringLiteral("Swps (") + a + u')';
    case u'V':
      return QStringLiteral("Vet Swps (") + a + u')';
    default:
      return a;
  }
}

QString OwnerBlock::EntriesText() const {
  return QStringLiteral("Entries:  ") + codes.join(QStringLiteral(", "));
}

QString OwnerBlock::BodyText(bool armbands) const {
  return armbands ? address + QStringLiteral("   ") + EntriesText() : address;
}

QString OwnerBlock::ShownKey(bool caps) const {
  return caps ? key.toUpper() : key;
}

// With the show table closed this returns an empty list and leaves the table untouched. Blocks
// depend on adjacency: records of one key that are not next to each other in the walk make
// separate blocks.
std::vector<OwnerBlock> CollectOwners(Tdmod& dm) {
  std::vector<OwnerBlock> owners;
  TTzDbf& show = dm.TzDbf1();
  if (!show.Active()) return owners;
  // The setting, tag and record are saved before the walk changes them, so they can be put back at
  // the end.
  const bool hide = show.HideDeletedRecs();
  const std::string tag = show.CurrentTag();
  const uint32_t record = show.RecNo();
  show.SetHideDeletedRecs(true);
  show.SetOrderToTag("NAMREG");
  for (show.GoTop(); !show.IsEof(); show.Next()) {
    if (show.Deleted()) continue;
    const QString key = OwnerKey(Field(show, "last"), Field(show, "first"), Field(show, "owner2"));
    const QString code = EntryCode(Field(show, "section"), Field(show, "arm"));
    // A new block takes its address from its first record only; the addresses on later records of
    // the same key are ignored.
    if (owners.empty() || owners.back().key != key) {
      OwnerBlock block;
      block.key = key;
      block.address = AddressText(Field(show, "address"), Field(show, "city"), Field(show, "state"),
                                  Field(show, "zip"));
      block.codes << code;
      owners.push_back(std::move(block));
    } else if (!owners.back().codes.contains(code)) {
      // One dog in several classes of a section has one armband: listed once. Whole codes are
      // compared, so armband 12 never hides 112.
      owners.back().codes << code;
    }
  }
  show.SetHideDeletedRecs(hide);
  // An empty saved tag is not reapplied, so the table then stays in NAMREG order.
  if (!tag.empty()) show.SetOrderToTag(tag);
  // Record 0, or a number past the record count, cannot be returned to; the table goes to its
  // first record instead.
  if (record != 0 && record <= show.RecordCount())
    show.Go(record);
  else
    show.GoTop();
  return owners;
}

ExhibitorIndexHeading ReadExhibitorIndexHeading(Tdmod& dm) {
  ExhibitorIndexHeading h;
  // The show date stays empty unless ShowDates is open, not at end, and positioned on a record.
  h.club_name = ReadClubName(SettingsFile(), dm.CurrentShow().club_number).trimmed();
  if (dm.ShowDates().Active() && !dm.ShowDates().IsEof() && dm.ShowDates().RecNo() != 0)
    h.show_date = dm.Get_ShowDateText();
  return h;
}

// The comparison is exact and case-sensitive: "smith" after "Smith" starts a new letter, while
// "Adams" after "Allen" does not. Two empty keys compare as equal null characters, so they do not.
bool StartsNewLetter(const QString& key, const QString* previous) {
  if (previous == nullptr) return true;
  const QChar a = key.isEmpty() ? QChar() : key.at(0);
  const QChar b = previous->isEmpty() ? QChar() : previous->at(0);
  return a != b;
}

void BuildExhibitorIndexText(QTextDocument& doc, const std::vector<OwnerBlock>& owners,
                             const ExhibitorIndexOptions& options,
                             const ExhibitorIndexHeading& heading) {
  doc.clear();
  QFont base(QStringLiteral("Arial"));
  base.setPointSize(8);
  doc.setDefaultFont(base);
  QTextCursor cursor(&doc);
  // The tab stops are given in points and converted into document units. Headings start with one
  // tab and sit at 50 points; letter headings use two tabs and sit at 200.
  const double unit = DocumentUnitsPerPoint();
  QTextBlockFormat block;
  block.setTabPositions({QTextOption::Tab(50 * unit, QTextOption::LeftTab),
                         QTextOption::Tab(200 * unit, QTextOption::LeftTab)});
  const QTextCharFormat title = CharFormat(10, true);
  const QTextCharFormat big = CharFormat(14, true);
  const QTextCharFormat letter = CharFormat(9, true);
  const QTextCharFormat body = CharFormat(8, false);
  bool first = true;
  // After clear() the document already holds one empty block. The first line takes that block over
  // instead of inserting a new one, so the text has no leading empty paragraph.
  auto line = [&](const QString& text, const QTextCharFormat& format) {
    if (first) {
      cursor.setBlockFormat(block);
      cursor.setBlockCharFormat(format);
      first = false;
    } else {
      cursor.insertBlock(block, format);
    }
    cursor.insertText(text, format);
  };
  if (options.club_name) {
    line(u'\t' + heading.club_name, title);
    line(QString(), body);
  }
  if (options.show_date) {
    line(u'\t' + heading.show_date, title);
    line(QString(), body);
  }
  line(u'\t' + kExhibitorIndexTitle, big);
  line(QString(), body);
  const QString* previous = nullptr;
  for (const OwnerBlock& owner : owners) {
    if (StartsNewLetter(owner.key, previous)) {
      if (options.separation == LetterSeparation::kLetters) {
        // The initial is shown in capitals, but StartsNewLetter compares the raw character, so
        // keys differing only in case get two headings that look the same.
        const QString initial = owner.key.isEmpty() ? QString() : owner.key.left(1).toUpper();
        line(QStringLiteral(" "), body);
        line(QStringLiteral("\t\t-- ") + initial + QStringLiteral(" --"), letter);
        line(QStringLiteral(" "), body);
      } else if (options.separation == LetterSeparation::kBlankLine) {
        line(QStringLiteral(" "), body);
      }
    }
    // The pointer aims into `owners`, which is not changed during the loop, so it stays valid for
    // the next pass.
    previous = &owner.key;
    // Each owner is a single paragraph; any wrapping is left to the text layout, unlike the
    // printed pages.
    line(owner.ShownKey(options.caps_names) + QStringLiteral("   ") +
             owner.BodyText(options.armbands),
         body);
  }
}

}  // namespace bw
