// The listings of the open show's entries that the secretary checks input with and answers
// exhibitors from: special notes, pre-paid catalogs, owners' e-mail addresses, the data-input
// check, and the e-mail address strings (shared with the mailing lists).
//
// Each Build* function fills a rich-text document in Arial with the fonts and tab stops of its
// listing; each *Text function gives the same listing as plain text (one line per paragraph,
// tabs kept) for the command line. The show table is walked from its first record in its current
// order as it presents them (records marked deleted are visited unless the table hides them);
// at the end of every walk the table stands on its first record.
//
// For `benchwick-cli listing`: notes -> NotesListingText, prepaid -> PrePaidListingText,
// emails -> OwnerEmailListingText (or EmailAddressStringsText for the comma-separated strings),
// checklist -> VerifyListingText.
#pragma once

#include <QString>
#include <QStringList>

#include <string>

#include "storage/table.h"

class QTextDocument;

namespace bw {

class Tdmod;

// Captions of the listing windows (also their page titles).
inline const QString kNotesListingCaption = QStringLiteral("List Of Special Notes");
inline const QString kPrePaidListingCaption = QStringLiteral("Pre-Paid Catalogs Listing");
inline const QString kOwnerEmailListingCaption =
    QStringLiteral("Email Addresses Only Listing for Show Entries");
inline const QString kVerifyListingCaption = QStringLiteral("Verify Data Input Listing");
inline const QString kEmailStringsCaption = QStringLiteral("String of Emails");

// What heads the listings: the club name and the show date text.
struct ListingHeading {
  QString club;
  QString show_date;
};
// Get_ClubName and Get_ShowDateText of the data module.
ListingHeading HeadingOf(Tdmod& dm);

// The first name right-trimmed, one blank, the last name as stored (trailing blanks kept).
QString OwnerName(const TTzDbf& table);

void BuildSpecialNotesListing(TTzDbf& show, const ListingHeading& heading, QTextDocument& doc);
// The total counts every record marked prepaid, deleted ones included; the list below follows
// the table's deleted-records setting.
void BuildPrePaidListing(TTzDbf& show, const ListingHeading& heading, QTextDocument& doc);
// One line for each run of adjacent records with the same owner's name (padded to 10), with the
// address of the run's first record. Records marked deleted are left out.
void BuildOwnerEmailListing(TTzDbf& show, const ListingHeading& heading, QTextDocument& doc);

enum class VerifyOrder { kRecordNumber, kOwnerName };
// Every entry in record-number order or in the NAME order; afterwards the table's order is the
// one it had before and it stands on its first record. `day_labels` are the labels of the show's
// days 1 to num_days (a "Days Entered:" line is written only when there are two or more).
void BuildVerifyListing(TTzDbf& show, const ListingHeading& heading, VerifyOrder order,
                        const QStringList& day_labels, QTextDocument& doc);

// The e-mail address strings: the records not marked deleted in the name order `name_tag`
// ("name" on the show table, "NAME" on a mailing list), an owner whose trimmed first and last
// name equal the previous record's skipped, each non-empty address followed by ",", 20 to a
// line. With `show_title` the lines begin with "Email Addresses in Show Database". The table's
// order is restored and it stands on its first record afterwards.
void BuildEmailAddressStrings(TTzDbf& table, const std::string& name_tag, bool show_title,
                              QTextDocument& doc);

// The listings of the data module's open show (TzDbf1) as plain text.
// REQUIRES: a show is open.
QString NotesListingText(Tdmod& dm);
QString PrePaidListingText(Tdmod& dm);
QString OwnerEmailListingText(Tdmod& dm);
QString VerifyListingText(Tdmod& dm, VerifyOrder order);
QString EmailAddressStringsText(Tdmod& dm);
// The day labels of the open show's days 1 to num_days.
QStringList ShowDayLabels(Tdmod& dm);

// A document's text with one line per paragraph.
QString ListingPlainText(const QTextDocument& doc);

}  // namespace bw
