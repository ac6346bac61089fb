/*
 * Builds the printed text of a show entry. ReadEntryFields copies the current record's fields,
 * mostly right-trimmed, into EntryFields. The Full, Brief and Obed text functions assemble them
 * from shared pieces, and MakeEntryLayout and MakeStewardEntryLayout package armband, name, text
 * and layout values per variant for the catalog and the ring steward lists. Helpers also write
 * money amounts, prize lines, score blanks and point scales, and BreakEntryText splits an entry's
 * text into lines of given widths.
 */
#include "output/catalog_text.h"

#include <QLocale>

#include "data/data_module.h"
#include "storage/table.h"

namespace bw {

namespace {

QString Trimmed(const TTzDbf& t, const char* field) {
  return Tdmod::TrimRight(QString::fromStdString(t.GetFieldText(field)));
}

bool Blank(const QString& text) {
  return text.trimmed().isEmpty();
}

// Pieces 1 to 3 of the full entry: registration, kennel club, birth date, breeder and parents.
QString RegistrationAndParents(const EntryFields& e, const EntryTextSettings& s) {
  QString text = QStringLiteral("  ") + e.reg + QStringLiteral(".   ");
  // The kennel club is printed when the option asks for it or when it differs from the default
  // club.
  if (s.print_kennel || e.kennelclub != s.default_kennel)
    text += QStringLiteral("  [ ") + e.kennelclub + QStringLiteral(" ].   ");
  text += e.bdate + QStringLiteral(".    Breeder:  ") + e.breeder + QStringLiteral(".   By:  ") +
          e.sire + QStringLiteral("   -   ") + e.dam;
  return text;
}

// Pieces 4 and 5: the breed for a junior handler's dog, the variety when the club has several.
QString BreedAndVariety(const EntryFields& e, const EntryTextSettings& s) {
  QString text;
  if (!Blank(e.jrnum)) text += QStringLiteral(".   ") + e.breed;
  // The variety is added only when the club has more than one variety.
  if (s.number_of_varieties > 1) text += QStringLiteral(".  ") + e.variety;
  return text;
}

// Pieces 7 and 8: co-owner and agent, closing the owner piece with a single period.
QString CoOwnerAndAgent(const EntryFields& e) {
  QString text;
  if (!Blank(e.owner2)) text += QStringLiteral(" & ") + e.owner2;
  // Both branches end the owner piece with exactly one period, with or without an agent.
  if (!Blank(e.agent))
    text += QStringLiteral(".    Agent:  ") + e.agent + u'.';
  else
    text += u'.';
  return text;
}

// Piece 9: the junior handler block.
QString JuniorHandler(const EntryFields& e) {
  if (Blank(e.jrnum)) return {};
  // The handler's names are upper-cased, and only the first 10 characters of the formatted birth
  // date are kept.
  return QStringLiteral("  Jr. Handler: ") + e.jrnum + QStringLiteral(".  ") + e.jfirst.toUpper() +
         u' ' + e.jlast.toUpper() + QStringLiteral(".  (") + e.jrbdate.left(10) +
         QStringLiteral(").  ") + e.jaddress + QStringLiteral(",  ") + e.jcity +
         QStringLiteral(", ") + e.jstate + QStringLiteral("  ") + e.jzip;
}

}  // namespace

EntryFields ReadEntryFields(const TTzDbf& show) {
  EntryFields e;
  // The armband is kept as stored, not trimmed; the full layout prints it that way, while the
  // other layouts trim it.
  e.arm = QString::fromStdString(show.GetFieldText("arm"));
  e.dog = Trimmed(show, "dog");
  e.reg = Trimmed(show, "reg");
  e.kennelclub = Trimmed(show, "kennelclub");
  e.breeder = Trimmed(show, "breeder");
  e.sire = Trimmed(show, "sire");
  e.dam = Trimmed(show, "dam");
  e.breed = Trimmed(show, "breed");
  e.variety = Trimmed(show, "variety");
  e.sex = Trimmed(show, "sex");
  e.first = Trimmed(show, "first");
  e.last = Trimmed(show, "last");
  e.owner2 = Trimmed(show, "owner2");
  e.agent = Trimmed(show, "agent");
  e.jrnum = Trimmed(show, "jrnum");
  e.jfirst = Trimmed(show, "jfirst");
  e.jlast = Trimmed(show, "jlast");
  e.jaddress = Trimmed(show, "jaddress");
  e.jcity = Trimmed(show, "jcity");
  e.jstate = Trimmed(show, "jstate");
  e.jzip = Trimmed(show, "jzip");
  // Dates are written with tz::FormatDate rather than taken as raw field text.
  e.bdate = QString::fromStdString(tz::FormatDate(show.GetFieldDate("bdate")));
  e.jrbdate = QString::fromStdString(tz::FormatDate(show.GetFieldDate("jrbdate")));
  static const char* const kDays[] = {"day1", "day2", "day3", "day4"};
  for (int i = 0; i < 4; ++i) e.days[i] = show.GetFieldBool(kDays[i]);
  return e;
}

QString FullEntryText(const EntryFields& e, const EntryTextSettings& s) {
  // The order of pieces is registration and parents, breed and variety, sex, owner, co-owner and
  // agent, then the junior handler block.
  return RegistrationAndParents(e, s) + BreedAndVariety(e, s) + QStringLiteral(".   ") + e.sex +
         QStringLiteral(".    Owner:  ") + e.first + u' ' + e.last + CoOwnerAndAgent(e) +
         JuniorHandler(e);
}

QString BriefEntryText(const EntryFields& e, const EntryTextSettings& s) {
  QString text;
  // The variety leads only in a combined section of a club with several varieties.
  if (s.number_of_varieties > 1 && s.combined_section) text += e.variety + QStringLiteral(".  ");
  return text + e.sex + QStringLiteral(".  Owner: ") + e.first + u' ' + e.last + CoOwnerAndAgent(e);
}

QString ObedEntryText(const EntryFields& e, const EntryTextSettings& s) {
  QString text = RegistrationAndParents(e, s);
  // For all-breed obedience, the breed, the variety when present and the sex are given together in
  // parentheses instead of the breed and variety piece.
  if (s.all_breed_obed) {
    text += QStringLiteral(".  (") + e.breed;
    if (!Blank(e.variety)) text += u' ' + e.variety;
    text += QStringLiteral(".  ") + e.sex + u')';
  } else {
    text += BreedAndVariety(e, s);
  }
  return text + QStringLiteral(".   Owner:  ") + e.first + u' ' + e.last + CoOwnerAndAgent(e) +
         JuniorHandler(e);
}

EntryLayoutText MakeEntryLayout(EntryVariant variant, const EntryFields& e,
                                const EntryTextSettings& s, int num_days, bool caps_names) {
  EntryLayoutText out;
  out.variant = variant;
  out.days = e.days;
  const QString arm = Tdmod::TrimRight(e.arm);
  switch (variant) {
    case EntryVariant::kFull:
      out.armband = e.arm;
      out.column_sample = QStringLiteral("xxxxxx");
      out.gap_divisor = 8;
      out.name = e.dog + u'.';
      out.text = FullEntryText(e, s);
      break;
    case EntryVariant::kBrief:
      out.armband = u'(' + arm + u')';
      out.column_sample = QStringLiteral("xxxxxx");
      out.gap_divisor = 8;
      out.name = e.dog + QStringLiteral(".  ");
      out.text = BriefEntryText(e, s);
      break;
    case EntryVariant::kObed:
      // A one-day show leaves a blank for the score in front of the armband.
      if (num_days <= 1) {
        out.armband = QStringLiteral("______  ") + arm;
        out.column_sample = QStringLiteral("______  xxxxxx");
      } else {
        out.armband = arm;
        out.column_sample = QStringLiteral(" xxxxxx");
      }
      out.gap_divisor = 16;
      out.name = e.dog + u'.';
      out.text = ObedEntryText(e, s);
      break;
  }
  // Only the dog's name is upper-cased, not the armband or the text.
  if (caps_names) out.name = out.name.toUpper();
  return out;
}

QString FormatAmount(double amount) {
  // Field width 6 with two decimals: 5 gives "  5.00", while 1234.5 gives "1234.50", which is
  // longer than 6 and is not cut.
  QString text = QStringLiteral("%1").arg(amount, 6, 'f', 2);
  const QString point = QLocale::system().decimalPoint();
  // The "." produced by arg is swapped for the system's decimal separator.
  if (point != QStringLiteral(".")) text.replace(u'.', point);
  return text;
}

QString MoneyLineText(int count, const std::array<double, 4>& prizes, int num_days,
                      const QString& day_label) {
  if (count <= 0) return {};
  static const char* const kPlaces[] = {"First,  $", "Second,  $", "Third,  $", "Fourth,  $"};
  QString text;
  // No more places are listed than there are entries: 2 entries give "First,  $ ..." and "Second,
  // $ ...", joined by four spaces.
  const int places = std::min(count, 4);
  for (int i = 0; i < places; ++i) {
    if (i > 0) text += QStringLiteral("    ");
    text += QLatin1String(kPlaces[i]) + FormatAmount(prizes[i]);
  }
  // The day label is added in front only for shows of more than one day.
  if (num_days > 1) text = day_label + QStringLiteral(":   ") + text;
  return text;
}

std::array<QString, 2> ScoreLines(int count) {
  // The count is clamped to 1..4, so 0 or a negative count still gives one First and Score column.
  switch (count <= 1 ? 1 : count >= 4 ? 4 : count) {
    case 1:
      return {QStringLiteral("   First ________"), QStringLiteral("  Score ________")};
    case 2:
      return {QStringLiteral("   First ________  Second ________"),
              QStringLiteral("  Score ________    Score ________")};
    case 3:
      return {QStringLiteral("   First ________  Second ________  Third ________"),
              QStringLiteral("  Score ________    Score ________  Score ________")};
    default:
      return {
          QStringLiteral("   First ________  Second ________  Third ________  Fourth ________"),
          QStringLiteral("  Score ________    Score ________  Score ________   Score ________")};
  }
}

std::array<QString, 2> PointScaleLines(const PointSchedule& schedule, bool dogs) {
  const std::array<int, 5>& n = dogs ? schedule.dogs : schedule.bitches;
  // Entry n[0] earns 1 point and n[i] earns i + 1 points; dogs {2, 3, 4, 5, 6} give "2 = 1 Pt    3
  // = 2 Pts ...   6 = 5 Pts".
  QString scale = QStringLiteral("       ") + QString::number(n[0]) + QStringLiteral(" = 1 Pt");
  for (int i = 1; i < 5; ++i)
    scale +=
        QStringLiteral("    ") + QString::number(n[i]) + QStringLiteral(" = %1 Pts").arg(i + 1);
  return {QStringLiteral("Division ") + schedule.division + QStringLiteral(" Point Scale For ") +
              (dogs ? QStringLiteral("Dogs:") : QStringLiteral("Bitches:")),
          scale};
}

QStringList BreakEntryText(const QString& text, int first_width, int next_width) {
  QStringList pieces;
  QString rest = text;
  // A first width below 1 gives an empty first line, and the whole text goes to lines of
  // next_width.
  if (first_width < 1) {
    pieces << QString();
  } else {
    const SplitText split = Tdmod::Split_AtWidth(rest, first_width);
    pieces << split.line;
    rest = split.rest;
  }
  while (!rest.isEmpty()) {
    const SplitText split = Tdmod::Split_AtWidth(rest, next_width);
    pieces << split.line;
    rest = split.rest;
  }
  return pieces;
}

EntryLayoutText MakeStewardEntryLayout(EntryVariant variant, const EntryFields& e,
                                       const EntryTextSettings& s) {
  EntryLayoutText out;
  out.variant = variant;
  out.days = e.days;
  // Steward lists do not use day columns, whatever the entry's days are.
  out.day_columns = false;
  const QString arm = Tdmod::TrimRight(e.arm);
  auto owners = [&] {
    QString text = e.first + u' ' + e.last;
    if (!e.owner2.isEmpty()) text += QStringLiteral(" & ") + e.owner2;
    return text;
  };
  auto agent = [&](const QString& lead) {
    return e.agent.isEmpty() ? QStringLiteral(".") : lead + e.agent + u'.';
  };
  switch (variant) {
    case EntryVariant::kFull: {
      // The full steward layout leaves the name empty and puts the dog's name at the start of the
      // text.
      out.armband = e.arm;
      out.column_sample = QStringLiteral("xxx");
      out.gap_divisor = 8;
      out.armband_points = out.name_points = out.text_points = 9;
      QString text = e.dog + QStringLiteral(".  ");
      // A junior handler's entry shows the breed, the variety and the handler in place of the
      // owner and agent.
      if (!e.jrnum.isEmpty()) {
        text += e.breed;
        if (s.number_of_varieties > 1) text += QStringLiteral(".  ") + e.variety;
        text += QStringLiteral("  Jr. Handler: ") + e.jrnum + QStringLiteral(".  ") +
                e.jfirst.toUpper() + u' ' + e.jlast.toUpper() + u'.';
      } else {
        text += QStringLiteral("O: ") + owners() + agent(QStringLiteral(".  Agent:  "));
      }
      out.text = text;
      break;
    }
    case EntryVariant::kBrief: {
      out.armband = u'(' + arm + u')';
      out.column_sample = QStringLiteral("xxxxxx");
      out.gap_divisor = 8;
      out.armband_points = out.name_points = out.text_points = 10;
      out.name = e.dog + QStringLiteral(".  ");
      QString text;
      if (s.number_of_varieties > 1 && s.combined_section)
        text += e.variety + QStringLiteral(".  ");
      text += QStringLiteral("O: ") + owners() + agent(QStringLiteral(".    Agent:  "));
      out.text = text;
      break;
    }
    case EntryVariant::kObed: {
      // Obedience steward lists always carry the score blank, whatever the number of show days.
      out.armband = QStringLiteral("______  ") + arm;
      out.column_sample = QStringLiteral("______  xxxxxx ");
      out.gap_divisor = 16;
      out.armband_points = out.name_points = out.text_points = 10;
      out.name = e.dog;
      QString text = QStringLiteral(".  ") + e.breed;
      if (s.number_of_varieties > 1) text += QStringLiteral(".  ") + e.variety;
      text += QStringLiteral(".  O:  ") + owners() + agent(QStringLiteral(".   Agent:  "));
      out.text = text;
      break;
    }
  }
  return out;
}

}  // namespace bw
