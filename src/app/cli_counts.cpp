// benchwick-cli counts: the class counts of one show day, as the listing window holds them, to
// an .rtf or .txt file or printed as rich text to a PDF.
#include <QPagedPaintDevice>
#include <QPainter>
#include <QString>
#include <QTextDocument>

#include <string>
#include <vector>

#include "app/cli_args.h"
#include "app/cli_show.h"
#include "output/catalog_options.h"
#include "output/listing_text.h"
#include "ringreports/class_counts.h"

// Exit status: 0 written, 1 the counts could not be made (reason on stderr), 2 bad arguments.
int RunCountsCommand(const std::vector<std::string>& args) {
  // The command object holds the options and help text. A false Parse leads to status 0, not an
  // error status, and c.Usage is how each rule below reports a problem.
  bw::cli::CliCommand c("counts",
                        "--data DIR --show FILE --day N (--rtf FILE | --txt FILE | --out FILE.pdf)",
                        "Writes the class counts of one show day to an .rtf or .txt file, or\n"
                        "prints them to a PDF.");
  c.Value("data", "DIR", "the data folder (made by init)")
      .Value("show", "FILE", "the show file, or its name in the shows folder")
      .Value("day", "N", "the show day, 1 to the show's number of days")
      .Value("rtf", "FILE", "write the counts as rich text to this file")
      .Value("txt", "FILE", "write the counts as plain text to this file")
      .Value("out", "FILE.pdf", "print the counts to this PDF");
  if (!c.Parse(args, 0, 0)) return 0;
  const QString data = QString::fromStdString(c.Get("data"));
  const QString show = QString::fromStdString(c.Get("show"));
  const QString rtf = QString::fromStdString(c.Get("rtf"));
  const QString txt = QString::fromStdString(c.Get("txt"));
  const QString out = QString::fromStdString(c.Get("out"));
  // --day is tested with Has rather than for emptiness because its text is turned into a number
  // below.
  if (data.isEmpty() || show.isEmpty() || !c.Has("day"))
    c.Usage("--data, --show and --day are required");
  // The bools add up as integers, so exactly one output must be given: --rtf with --txt sums to 2
  // and no output sums to 0, and both are refused.
  if (!rtf.isEmpty() + !txt.isEmpty() + !out.isEmpty() != 1)
    c.Usage("give one of --rtf FILE, --txt FILE and --out FILE.pdf");
  // ParseWhole only bounds the day to 1..4, which is all that is known before the show is open.
  // The show's own day count is checked once it is open.
  const int day = static_cast<int>(bw::cli::ParseWhole(c, c.Get("day"), "--day", 1, 4));

  bw::cli::ShowSession session;
  if (!session.Open(data, show)) return 1;
  bw::Tdmod& dm = session.Dm();
  // For example, a two-day show with --day 3 gets past ParseWhole because 3 is at most 4, and then
  // fails here with "the show has 2 days; no day 3".
  const int days = bw::ReadCatalogShowInfo(dm).num_days;
  if (day > days)
    return bw::cli::Fail("the show has " + std::to_string(days) + " day" + (days == 1 ? "" : "s") +
                         "; no day " + std::to_string(day));
  QTextDocument doc;
  if (!bw::BuildClassCounts(dm, day, doc)) return bw::cli::Fail("the show has no entries");
  // The outputs are tried in the order rtf, txt, pdf. The txt file holds the same document's plain
  // text, so it has the rich text's content without its formatting.
  if (!rtf.isEmpty()) return bw::cli::WriteRtf(rtf, doc);
  if (!txt.isEmpty()) return bw::cli::WriteText(txt, doc.toPlainText());
  // The painting callback's result is the PDF's success: false when the painter cannot begin on
  // the device, otherwise what painter.end() returns.
  return bw::cli::WritePdf(out, QStringLiteral("Class Counts"), [&](QPagedPaintDevice& device) {
    bw::SetLetterPage(device, QPageLayout::Portrait);
    QPainter painter;
    if (!painter.begin(&device)) return false;
    bw::PrintRichListing(doc, QStringLiteral("Class Counts"), painter);
    return painter.end();
  });
}
