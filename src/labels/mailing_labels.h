// Mailing labels of the open mailing list (Tdmod::Mail): the design on 5160=Address (name,
// address, city line and country) and the record rule shared by the "Mailing Labels" window and
// `benchwick-cli labels --kind mailing`.
#pragma once

#include <QString>

#include "data/data_module.h"
#include "output/label_printer.h"

namespace bw {

// Name, address, city line at the left; the country under them, in the printer's own font.
void DesignMailingLabels(TTzPrintLabel& printer);

// One label per record of the list not marked deleted; with `snail_mail_only` only the records
// whose e-mail address, trimmed, is empty.
class MailingLabelJob {
 public:
  MailingLabelJob(Tdmod& dm, bool snail_mail_only) : dm_(dm), snail_mail_only_(snail_mail_only) {}
  // The labels a print would give ("You have  N  records to print"); the list's position is
  // kept. 0 when no list is open.
  int Count();
  // Orders the list by NAME, goes to its top and wires the printer's data source and
  // before-print rule.
  // REQUIRES: a list is open.
  void Prepare(TTzPrintLabel& printer);

 private:
  bool Wanted();
  Tdmod& dm_;
  bool snail_mail_only_;
};

// "You have  " + count + "  records to print".
QString MailingCountLine(int count);

}  // namespace bw
