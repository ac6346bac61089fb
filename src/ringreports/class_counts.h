// Class counts: for one show day, the number of entries of each class, grouped by section (and
// by variety when the club's breed has varieties), with section totals, the day's total and the
// number of deleted entries left out. Built as rich text for the listing window, which the user
// may edit, save, print or copy.
#pragma once

#include <QString>
#include <QStringList>

class QTextDocument;

namespace bw {

class Tdmod;

// One caption per show day: "Day " + n + " - " + the day label right-trimmed.
QStringList ClassCountDayTabs(Tdmod& dm);

// The club's default breed is in the breeds table with a num_var above 0.
bool BreedHasVarieties(Tdmod& dm);

// A class line: class right-trimmed + " " + division as stored (25 characters) + tab + sex
// code + tab + the count right-aligned in 3 characters.
QString ClassCountLine(const QString& cls, const QString& div, const QString& sex_code, int count);

// The sex code of an entry: `sex` as stored when the section begins with "B", "S" or "V", or
// with "A" followed by "L" or "l"; a single blank otherwise (the sexes are counted together).
QString ClassCountSexCode(const QString& section, const QString& sex);

// The report for `day` (1..4) into `doc` (cleared first). The show table is walked in VARSRTSEX
// order when the breed has varieties, otherwise SRTKEYSEX, deleted records counted apart; its
// tag, record and hide-deleted setting are put back. False, with `doc` left alone, when the show
// table has no records.
// REQUIRES: the show is open in TzDbf1 with its index.
bool BuildClassCounts(Tdmod& dm, int day, QTextDocument& doc);

}  // namespace bw
