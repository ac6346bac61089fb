// benchwick-cli steward: the ring steward's check-in list of one show day and section, with the
// layout code of its screen, to a PDF (two half pages per landscape sheet).
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

#include "app/cli_args.h"
#include "app/cli_show.h"
#include "output/catalog_selection.h"
#include "ringreports/steward_list.h"

// Exit status: 0 written, 1 the list could not be made (reason on stderr), 2 bad arguments.
int RunStewardCommand(const std::vector<std::string>& args) {
  // A CliCommand declares the options. Parse, Get, Has and Usage then read and check them.
  bw::cli::CliCommand c("steward",
                        "--data DIR --show FILE --day N --section NAME [--groups all|KEY,...] "
                        "[options] --out FILE.pdf",
                        "Prints the ring steward's check-in list of one show day and section to\n"
                        "a PDF, two half pages to a landscape sheet.");
  // The help text and the range check below both use kMaxSpacingLines, so they cannot disagree.
  const QString spacing = QStringLiteral("blank lines, 0 to %1").arg(bw::kMaxSpacingLines);
  c.Value("data", "DIR", "the data folder (made by init)")
      .Value("show", "FILE", "the show file, or its name in the shows folder")
      .Value("day", "N", "the show day, 1 to the show's number of days")
      .Value("section", "NAME", "the section to print")
      .Value("groups", "all|KEY,...", "the catalog groups (default all with entries that day)")
      .Value("out", "FILE.pdf", "write the list to this PDF")
      .Value("start-page", "N", "the first page number")
      .Flag("no-page-numbers", "no page numbers")
      .Flag("right-side", "start on the right half of the first sheet")
      .Flag("title-first-page", "the list's title on the first page only")
      .Flag("club-name", "the club's name in the header")
      .Flag("show-date", "the show date in the header")
      .Flag("each-page", "the header on each page")
      .Value("group-lines", "N", spacing + QStringLiteral(" before an obedience group"))
      .Value("class-lines", "N", spacing + QStringLiteral(" before a class heading"))
      .Value("footer-lines", "N", spacing + QStringLiteral(" between footer lines"))
      .Value("entry-lines", "N", spacing + QStringLiteral(" between entries"));
  // A false Parse ends the command with status 0 before anything is opened.
  if (!c.Parse(args, 0, 0)) return 0;
  auto text = [&](const char* name) {
    return QString::fromStdString(c.Get(QString::fromLatin1(name)));
  };
  const QString data = text("data"), show = text("show"), section = text("section"),
                out = text("out");
  // Without --groups, every catalog group with entries that day is printed.
  const QString groups = c.Has("groups") ? text("groups") : QStringLiteral("all");
  if (data.isEmpty() || show.isEmpty() || section.isEmpty() || !c.Has("day") || out.isEmpty())
    c.Usage("--data, --show, --day, --section and --out are required");
  // --day is checked against 1 to 4 here. It is checked against the show's real number of days
  // only after the show is opened.
  const int day = static_cast<int>(bw::cli::ParseWhole(c, c.Get("day"), "--day", 1, 4));
  bw::StewardOptions options;
  bw::CatalogOptions& o = options.catalog;
  // The start page goes through ReadWholeNumber and is not limited to a range, unlike the spacing
  // values.
  if (c.Has("start-page")) o.start_page = bw::Tdmod::ReadWholeNumber(text("start-page"));
  // Each present spacing option is parsed into its CatalogOptions field, limited to 0 to
  // kMaxSpacingLines. An absent option keeps the field's default.
  const std::pair<const char*, int*> spacings[] = {{"group-lines", &o.group_lines},
                                                   {"class-lines", &o.class_lines},
                                                   {"footer-lines", &o.footer_lines},
                                                   {"entry-lines", &o.entry_lines}};
  for (const auto& [name, value] : spacings)
    if (c.Has(QString::fromLatin1(name)))
      *value = static_cast<int>(bw::cli::ParseWhole(
          c, c.Get(QString::fromLatin1(name)), std::string("--") + name, 0, bw::kMaxSpacingLines));
  o.no_page_numbers = c.Has("no-page-numbers");
  o.start_right = c.Has("right-side");
  o.club_name = c.Has("club-name");
  o.show_date = c.Has("show-date");
  o.each_page = c.Has("each-page");
  // The title goes on every page unless --title-first-page is given.
  options.title_all_pages = !c.Has("title-first-page");

  // The default answer is yes, unlike slips, which answers no.
  bw::cli::ShowSession session;
  if (!session.Open(data, show)) return 1;
  bw::Tdmod& dm = session.Dm();
  bw::CatalogSelection selection(dm);
  // The day is set before Load, and Info() is read only after Load.
  selection.SetStewardDay(day);
  selection.Load();
  // For example, a two-day show with --day 3 passes the 1-to-4 check but is refused here.
  if (day > selection.Info().num_days)
    return bw::cli::Fail("the show has " + std::to_string(selection.Info().num_days) +
                         " day(s); no day " + std::to_string(day));
  const QStringList tabs = selection.SectionTabs();
  int tab = -1;
  // Trailing spaces are ignored on both sides and the comparison is case-sensitive, so "Obedience
  // " matches "Obedience". When several tabs match, the last one wins.
  for (int i = 0; i < tabs.size(); ++i)
    if (bw::Tdmod::TrimRight(tabs[i]) == bw::Tdmod::TrimRight(section)) tab = i;
  if (tab < 0)
    return bw::cli::Fail("no section \"" + section.toStdString() +
                         "\"; sections: " + tabs.join(QStringLiteral(", ")).toStdString());
  // ChooseSection is called only for tabs after the first.
  if (tab != 0) selection.ChooseSection(tab);
  if (selection.Items().empty())
    return bw::cli::Fail("section " + section.toStdString() +
                         " has no catalog group with "
                         "entries on day " +
                         std::to_string(day));
  // "all" in any letter case selects every group. Otherwise the keys are split on commas, with
  // empty parts skipped.
  if (groups.compare(QStringLiteral("all"), Qt::CaseInsensitive) == 0) {
    selection.ToggleAll();
  } else {
    // CheckKeys returns the keys it did not find. The error then lists every available group as
    // "KEY (label)".
    const QStringList missing = selection.CheckKeys(groups.split(u',', Qt::SkipEmptyParts));
    if (!missing.isEmpty()) {
      QStringList keys;
      for (const bw::CatalogItem& item : selection.Items())
        keys << bw::Tdmod::TrimRight(item.key) + QStringLiteral(" (") + item.label + u')';
      return bw::cli::Fail("no catalog group " + missing.join(QStringLiteral(", ")).toStdString() +
                           " with entries on day " + std::to_string(day) + " in section " +
                           section.toStdString() +
                           "; groups: " + keys.join(QStringLiteral(", ")).toStdString());
    }
  }
  bw::StewardJob job(dm, selection, options, day);
  // A failed Check returns 1 with no text of its own from this function.
  if (!job.Check()) return 1;
  return bw::cli::WritePdf(out, QStringLiteral("Ring Steward's Check-in List"),
                           [&](QPagedPaintDevice& device) {
                             // The PDF replaces `out` only when Print returns kDone. Any other
                             // result leaves the old file in place.
                             return job.Print(device, {}, false) == bw::StewardRunResult::kDone;
                           });
}
