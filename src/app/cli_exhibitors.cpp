// benchwick-cli exhibitors: the exhibitor index without a window, with the layout code of its
// screens: the printed pages (full page or booklet) to a PDF, or the preview's text to an .rtf
// or .txt file.
#include <QString>
#include <QTextDocument>

#include <string>
#include <vector>

#include "app/cli_args.h"
#include "app/cli_show.h"
#include "catalog/exhibitor_index.h"
#include "catalog/exhibitor_index_pages.h"

namespace {

// After parsing, exactly one of out, rtf and txt is non-empty. The options are shared by the
// preview text and the printed index.
struct Arguments {
  QString data, show, out, rtf, txt;
  bool booklet = false;
  bw::ExhibitorIndexOptions options;
};

bool ParseArguments(const std::vector<std::string>& args, Arguments* a) {
  bw::cli::CliCommand c("exhibitors",
                        "--data DIR --show FILE [--booklet] [options] (--out FILE.pdf | --rtf "
                        "FILE | --txt FILE)",
                        "Prints the exhibitor index (full page or booklet) to a PDF, or writes\n"
                        "the preview's text to an .rtf or .txt file.");
  c.Value("data", "DIR", "the data folder (made by init)")
      .Value("show", "FILE", "the show file, or its name in the shows folder")
      .Value("out", "FILE.pdf", "write the printed index to this PDF")
      .Value("rtf", "FILE", "write the preview as rich text to this file")
      .Value("txt", "FILE", "write the preview as plain text to this file")
      .Flag("booklet", "booklet pages instead of full pages")
      .Value("start-page", "N", "the first page number")
      .Flag("right-side", "the booklet starts on a right-hand page")
      .Flag("no-armbands", "leave out the entries and their armband numbers")
      .Flag("no-bold", "owners' names not in bold")
      .Flag("caps", "owners' names in capitals")
      .Flag("club-name", "the club's name at the top")
      .Flag("show-date", "the show date at the top")
      .Flag("each-page", "the club's name and show date on each page")
      .Value("separation", "letters|blank|none",
             "between initial letters: a \"-- A --\" line (default), a blank line, or nothing");
  // A false Parse makes ParseArguments return false, and the command then exits with status 0.
  if (!c.Parse(args, 0, 0)) return false;
  auto text = [&](const char* name) {
    return QString::fromStdString(c.Get(QString::fromLatin1(name)));
  };
  // Every option flag below is written into a->options through this reference.
  bw::ExhibitorIndexOptions& o = a->options;
  a->data = text("data");
  a->show = text("show");
  a->out = text("out");
  a->rtf = text("rtf");
  a->txt = text("txt");
  a->booklet = c.Has("booklet");
  // Read as the screen reads its field.
  if (c.Has("start-page")) o.start_page = bw::Tdmod::ReadWholeNumber(text("start-page"));
  // Every flag is copied each time. A flag that is not given leaves its field false, or true for
  // the two "no-" flags.
  o.start_right = c.Has("right-side");
  // The two negated flags mean that armbands and bold names are on unless they are switched off.
  o.armbands = !c.Has("no-armbands");
  o.bold_names = !c.Has("no-bold");
  o.caps_names = c.Has("caps");
  o.club_name = c.Has("club-name");
  o.show_date = c.Has("show-date");
  o.each_page = c.Has("each-page");
  // Without --separation the field keeps the value from ExhibitorIndexOptions. Any word other than
  // the three listed goes to Usage.
  if (c.Has("separation")) {
    const QString s = text("separation");
    if (s == u"letters")
      o.separation = bw::LetterSeparation::kLetters;
    else if (s == u"blank")
      o.separation = bw::LetterSeparation::kBlankLine;
    else if (s == u"none")
      o.separation = bw::LetterSeparation::kNone;
    else
      c.Usage("--separation takes letters, blank or none");
  }
  if (a->data.isEmpty() || a->show.isEmpty()) c.Usage("--data and --show are required");
  // The bools add up as integers. For example, --out with --txt gives 2 and is refused.
  const int outputs = !a->out.isEmpty() + !a->rtf.isEmpty() + !a->txt.isEmpty();
  if (outputs != 1) c.Usage("give one of --out FILE.pdf, --rtf FILE and --txt FILE");
  // --right-side on its own is refused here.
  if (o.start_right && !a->booklet) c.Usage("--right-side is a booklet option");
  // With --rtf or --txt, options that only shape printed pages are refused. --right-side is caught
  // indirectly: it needs --booklet, which this check refuses.
  if (a->out.isEmpty() &&
      (a->booklet || c.Has("start-page") || c.Has("no-bold") || c.Has("each-page")))
    c.Usage(
        "--booklet, --start-page, --right-side, --no-bold and --each-page are options of "
        "the printed index (--out)");
  return true;
}

}  // namespace

// Exit status: 0 written, 1 the index could not be made (reason on stderr), 2 bad arguments.
int RunExhibitorsCommand(const std::vector<std::string>& args) {
  Arguments a;
  if (!ParseArguments(args, &a)) return 0;
  bw::cli::ShowSession session;
  if (!session.Open(a.data, a.show)) return 1;
  bw::Tdmod& dm = session.Dm();
  // Without a PDF, the preview text is built from the collected owners and the index heading.
  if (a.out.isEmpty()) {
    QTextDocument doc;
    bw::BuildExhibitorIndexText(doc, bw::CollectOwners(dm), a.options,
                                bw::ReadExhibitorIndexHeading(dm));
    // Exactly one output is set and out is empty here, so an empty rtf means txt holds the file
    // name.
    return a.rtf.isEmpty() ? bw::cli::WriteText(a.txt, doc.toPlainText())
                           : bw::cli::WriteRtf(a.rtf, doc);
  }
  // The printed index counts as written only when PrintExhibitorIndex reports kDone. Any other
  // result makes the callback return false.
  return bw::cli::WritePdf(a.out, bw::kExhibitorIndexTitle, [&](QPagedPaintDevice& device) {
    return bw::PrintExhibitorIndex(dm, device, a.booklet, a.options, {}, false) ==
           bw::ExhibitorIndexRunResult::kDone;
  });
}
