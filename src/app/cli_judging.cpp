// benchwick-cli judging: the armband lists of the obedience or rally judging schedule, as the
// window builds them, to an .rtf or .txt file or printed as rich text to a PDF.
#include <QPagedPaintDevice>
#include <QPainter>
#include <QString>
#include <QTextDocument>

#include <string>
#include <vector>

#include "app/cli_args.h"
#include "app/cli_show.h"
#include "output/listing_text.h"
#include "ringreports/judging_schedule.h"

// Exit status: 0 written, 1 the lists could not be made (reason on stderr), 2 bad arguments.
int RunJudgingCommand(const std::vector<std::string>& args) {
  // The command object holds the options and help text, and c.Usage reports each rule broken
  // below.
  bw::cli::CliCommand c("judging",
                        "--data DIR --show FILE --kind obedience|rally [--no-day] (--rtf FILE | "
                        "--txt FILE | --out FILE.pdf)",
                        "Writes the armband lists (with counts) of the obedience or rally\n"
                        "judging schedule to an .rtf or .txt file, or prints them to a PDF.");
  c.Value("data", "DIR", "the data folder (made by init)")
      .Value("show", "FILE", "the show file, or its name in the shows folder")
      .Value("kind", "obedience|rally", "the trial")
      .Flag("no-day", "leave \"Day # n\" out of each date line")
      .Value("rtf", "FILE", "write the lists as rich text to this file")
      .Value("txt", "FILE", "write the lists as plain text to this file")
      .Value("out", "FILE.pdf", "print the lists to this PDF");
  // A false Parse ends the command with status 0.
  if (!c.Parse(args, 0, 0)) return 0;
  const QString data = QString::fromStdString(c.Get("data"));
  const QString show = QString::fromStdString(c.Get("show"));
  const QString kind_text = QString::fromStdString(c.Get("kind"));
  const QString rtf = QString::fromStdString(c.Get("rtf"));
  const QString txt = QString::fromStdString(c.Get("txt"));
  const QString out = QString::fromStdString(c.Get("out"));
  if (data.isEmpty() || show.isEmpty() || kind_text.isEmpty())
    c.Usage("--data, --show and --kind are required");
  // Only the exact lowercase words are accepted. For example, "Rally" is refused.
  if (kind_text != u"obedience" && kind_text != u"rally")
    c.Usage("--kind takes obedience or rally");
  // The bools add up as integers, so exactly one output must be given.
  if (!rtf.isEmpty() + !txt.isEmpty() + !out.isEmpty() != 1)
    c.Usage("give one of --rtf FILE, --txt FILE and --out FILE.pdf");
  // Once the check above has passed, anything that is not "rally" is "obedience".
  const bw::JudgingKind kind =
      kind_text == u"rally" ? bw::JudgingKind::kRally : bw::JudgingKind::kObedience;

  bw::cli::ShowSession session;
  if (!session.Open(data, show)) return 1;
  bw::Tdmod& dm = session.Dm();
  // The menu command's checks.
  if (!(kind == bw::JudgingKind::kObedience ? dm.Has_ObedienceClasses() : dm.Has_RallyClasses()))
    return bw::cli::Fail("There are NO " + bw::JudgingKindWord(kind).toStdString() +
                         " Classes for this Show");
  // This entry check comes after the class check, so a show without the trial's classes reports
  // that first.
  if (dm.TzDbf1().RecordCount() == 0) return bw::cli::Fail("There are no Entries!");
  bw::JudgingSchedule schedule(dm);
  QTextDocument doc;
  // Build decides whether each date line carries "Day # n", which is true unless --no-day is
  // given. A false Build leads to status 1 with no message written here.
  if (!schedule.Build(kind, !c.Has("no-day"), doc)) return 1;
  if (!rtf.isEmpty()) return bw::cli::WriteRtf(rtf, doc);
  // The txt output is the same document's plain text.
  if (!txt.isEmpty()) return bw::cli::WriteText(txt, doc.toPlainText());
  // The title serves both as the PDF's document title and as the heading passed to
  // PrintRichListing.
  const QString title = bw::JudgingScheduleTitle(kind);
  return bw::cli::WritePdf(out, title, [&](QPagedPaintDevice& device) {
    // The page is set to letter portrait before the painter begins on the device.
    bw::SetLetterPage(device, QPageLayout::Portrait);
    QPainter painter;
    if (!painter.begin(&device)) return false;
    bw::PrintRichListing(doc, title, painter);
    return painter.end();
  });
}
