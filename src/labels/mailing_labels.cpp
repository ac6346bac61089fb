/*
 * Mailing labels for the open list. The design puts four expression elements on the 5160 stock.
 * MailingLabelJob counts and prints the wanted records, and Wanted is the one rule shared by Count
 * and the before-print callback. Count walks the records by number and then returns to where it
 * was. Prepare orders the list by NAME and installs a callback that stops at the end of the table
 * and skips unwanted records.
 */
#include "labels/mailing_labels.h"

#include "storage/table.h"

namespace bw {

namespace {

constexpr int kStock5160 = 14;  // form type of 5160=Address

}  // namespace

void DesignMailingLabels(TTzPrintLabel& printer) {
  printer.LabelSelection().SetFormType(kStock5160);
  // Elements are cleared first, so designing the same printer twice does not duplicate them.
  printer.Elements().clear();
  const QFont font = LabelFont(12);
  printer.AddExpression(QStringLiteral("name"), {15, 16, 220, 17}, font,
                        QStringLiteral("trim(first)+' '+trim(last)"));
  printer.AddExpression(QStringLiteral("address"), {15, 33, 220, 17}, font,
                        QStringLiteral("trim(address)"));
  printer.AddExpression(QStringLiteral("city"), {15, 50, 220, 17}, font,
                        QStringLiteral("trim(city)+', '+trim(state)+'   '+trim(zip)"));
  // The country uses the printer's own font rather than the 12-point label font.
  printer.AddExpression(QStringLiteral("country"), {27, 66, 65, 17}, printer.Font,
                        QStringLiteral("country"));
}

bool MailingLabelJob::Wanted() {
  TTzDbf& mail = dm_.Mail();
  // Deleted records are left out whatever the snail-mail setting.
  if (mail.Deleted()) return false;
  // An address of blanks only counts as none.
  return !snail_mail_only_ ||
         QString::fromStdString(mail.GetFieldText("email")).trimmed().isEmpty();
}

int MailingLabelJob::Count() {
  TTzDbf& mail = dm_.Mail();
  if (!mail.Active()) return 0;
  const uint32_t recno = mail.RecNo();
  int count = 0;
  // Walks physical record numbers 1..RecordCount, so index order does not matter here, only which
  // records are wanted.
  for (uint32_t r = 1; r <= mail.RecordCount(); ++r) {
    mail.Go(r);
    if (Wanted()) ++count;
  }
  // A record number of 0 means there was no current record, so the position is restored only when
  // it was a valid one.
  if (recno != 0 && recno <= mail.RecordCount()) mail.Go(recno);
  return count;
}

void MailingLabelJob::Prepare(TTzPrintLabel& printer) {
  TTzDbf& mail = dm_.Mail();
  mail.SetOrderToTag("NAME");
  mail.GoTop();
  printer.SetDataSource(&mail);
  printer.OnBeforePrint = [this, &mail](TTzPrintLabel&, uint8_t& result) {
    if (!mail.Active() || mail.IsEof() || mail.RecNo() == 0) {
      result = kLabelStop;
      return;
    }
    // Any other wanted record leaves result as the printer passed it in.
    if (!Wanted()) result = kLabelSkip;
  };
  printer.OnAfterPrint = nullptr;
}

QString MailingCountLine(int count) {
  return QStringLiteral("You have  ") + QString::number(count) +
         QStringLiteral("  records to print");
}

}  // namespace bw
