// The club's mailing lists (maildata/<name>.dbf): filling a list from a show's entries ("Process
// A Show") and its listings. Shared by the mailing list screen and `benchwick-cli mailing`.
#pragma once

#include <QString>

#include <functional>

#include "storage/table.h"

class QTextDocument;

namespace bw {

class Tdmod;
struct ListingHeading;

// What the second-owner question decided. Program-wide: the answers hold for later owners and
// later runs until the question is asked again. Until it is first asked, the entry's second
// owner and address are taken.
struct SecondOwnerAnswers {
  bool keep_list_owner2 = false;
  bool keep_list_address = false;
};

// One owner whose second owner differs between the list and the show.
struct SecondOwnerCase {
  QString owner;  // first name, a blank, last name, each right-trimmed
  QString list_owner2, list_address;
  QString show_owner2, show_address;
};
// Asks the second-owner question; returns the new answers. The dialog presets "Mailing List"
// for the second owner and "Current Show" for the address.
using SecondOwnerQuestion = std::function<SecondOwnerAnswers(const SecondOwnerCase&)>;
// The preset answers (what the command line takes).
inline SecondOwnerAnswers PresetSecondOwnerAnswers() {
  return {true, false};
}

struct ProcessShowResult {
  enum class Outcome { kDone, kDeclined };
  Outcome outcome = Outcome::kDeclined;
  int show_number = 0;
  int added = 0;    // owners new to the list
  int updated = 0;  // owners already on it
};

// The show number of a show file: the text between the first and second "-" of its file name,
// read as a whole number (0 when it is not one).
int ShowNumberOfFile(const QString& show_path);

// Steps 3 to 6 of Process A Show: `show` is the show table (open, with its tags), `mail` the open
// list (with its tags). When the "LastShow" setting is at least the show's number the user is
// asked whether to process it again ("No" declines, nothing changed). Every owner of the show
// (a run of entries with the same last name, first name and second owner counts once) is added
// to the list or has its address refreshed and the show number appended to lastshow; a lastshow
// longer than 20 characters is offered for shortening in the input dialog. Afterwards the list
// stands on its first record, "LastShow" holds the show number, and the show's order is "name".
ProcessShowResult ProcessShowIntoList(TTzDbf& mail, TTzDbf& show, const QString& show_path,
                                      SecondOwnerAnswers& answers,
                                      const SecondOwnerQuestion& question);

// "Address Info for Individuals in <list> Database": one line per record not marked deleted, in
// the list's current order.
void BuildMailingFullListing(TTzDbf& mail, const QString& list_name, const ListingHeading& heading,
                             QTextDocument& doc);
// "Email Addresses in <list> Database": the records not marked deleted with an address.
void BuildMailingEmailListing(TTzDbf& mail, const QString& list_name, QTextDocument& doc);

// The list's name: its file name without ".dbf".
QString MailingListName(const TTzDbf& mail);

// The file of the list named `name` (maildata/<name>.dbf, found without regard to case); empty
// when there is none or the name is not a plain list name (a folder, a path).
QString ExistingMailingList(const QString& name);

// Plain text of the listings of the open list, for the command line ("listing mailing"):
// kind "full", "emails" or "strings".
QString MailingListingText(Tdmod& dm, const QString& kind);

}  // namespace bw
