// benchwick-cli catalog: the show catalog without a window, with the layout code of the catalog
// screens. Prints the chosen catalog groups of one section to a PDF (full page or booklet), or
// writes the preview's rich text to an .rtf file. Messages the desktop program would show go to
// stderr; questions take their default answers and the sweepstakes specials keep the proposed
// amounts.
#include <QFileInfo>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <QTextDocument>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/cli_args.h"
#include "catalog/catalog_job.h"
#include "data/data_module.h"
#include "data/paths.h"
#include "data/show_files.h"
#include "data/user_prompt.h"
#include "output/catalog_options.h"
#include "output/catalog_selection.h"
#include "output/listing_text.h"

namespace {

// Shows every message on stderr and answers with the dialog's default (first) button.
class StderrPrompt : public bw::UserPrompt {
 public:
  // Echoes the message lines, joined with indented line breaks, and returns 0, the first button.
  qsizetype ShowMessage(const bw::MessageRequest& request) override {
    std::cerr << "benchwick-cli: " << request.text.lines.join(QStringLiteral("\n  ")).toStdString()
              << "\n";
    return 0;
  }
  // The prompt is echoed and the offered value is returned as accepted, so a question that asks
  // for text keeps its preset answer.
  bw::InputResult AskText(const bw::InputRequest& request) override {
    std::cerr << "benchwick-cli: " << request.prompt.toStdString() << "\n";
    return {true, request.value};
  }
  // No file is ever chosen; callers receive no path.
  std::optional<QString> ChooseFile(const bw::FileRequest&) override { return std::nullopt; }
  void ShowPlainMessage(const QString& text) override {
    QString shown = text;
    // Windows line breaks become indented continuation lines, so a multi-line message stays one
    // readable stderr entry.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n  "));
    std::cerr << "benchwick-cli: " << shown.toStdString() << "\n";
  }
  bool ConfirmPlain(const QString& text) override {
    ShowPlainMessage(text);
    // Every plain yes/no question is answered yes.
    return true;
  }
};

// groups defaults to "all"; options starts from CatalogOptions' own defaults, which the flags
// below can only add to, except --no-bold.
struct Arguments {
  QString data, show, section, out, rtf;
  QString groups = QStringLiteral("all");
  bool booklet = false;
  bw::CatalogOptions options;
};

// Parses the arguments into `a`; false when --help was asked for. A wrong use throws
// bw::cli::CliUsageError.
bool ParseArguments(const std::vector<std::string>& args, Arguments* a) {
  bw::cli::CliCommand c(
      "catalog", "--data DIR --show FILE --section NAME [options] (--out FILE.pdf | --rtf FILE)",
      "Prints the chosen catalog groups of one section to a PDF (full page or booklet), or\n"
      "writes the preview's rich text to an .rtf file.");
  // kMaxSpacingLines is the upper bound of each of the four spacing options and appears in their
  // help text.
  const QString spacing = QStringLiteral("blank lines, 0 to %1").arg(bw::kMaxSpacingLines);
  c.Value("data", "DIR", "the data folder (made by init)")
      .Value("show", "FILE", "the show file, or its name in the shows folder")
      .Value("section", "NAME", "the section to print")
      .Value("groups", "all|KEY,...", "the catalog groups (default all)")
      .Value("out", "FILE.pdf", "write the printed catalog to this PDF")
      .Value("rtf", "FILE", "write the preview as rich text to this file")
      .Flag("booklet", "booklet pages instead of full pages")
      .Value("start-page", "N", "the first page number")
      .Flag("no-page-numbers", "no page numbers")
      .Flag("right-side", "the booklet starts on a right-hand page")
      .Flag("page-break", "a new page for each catalog group")
      .Flag("club-name", "the club's name in the header")
      .Flag("show-date", "the show date in the header")
      .Flag("each-page", "the header on each page")
      .Flag("caps", "dog names in capitals")
      .Flag("no-bold", "dog names not in bold")
      .Value("group-lines", "N", spacing + QStringLiteral(" after a group heading"))
      .Value("class-lines", "N", spacing + QStringLiteral(" after a class heading"))
      .Value("footer-lines", "N", spacing + QStringLiteral(" above the footer"))
      .Value("entry-lines", "N", spacing + QStringLiteral(" between entries"));
  // Limits of 0 and 0 mean the command takes no positional arguments, so any extra word is a usage
  // error.
  if (!c.Parse(args, 0, 0)) return false;
  auto text = [&](const char* name) {
    return QString::fromStdString(c.Get(QString::fromLatin1(name)));
  };
  bw::CatalogOptions& o = a->options;
  a->data = text("data");
  a->show = text("show");
  a->section = text("section");
  if (c.Has("groups")) a->groups = text("groups");
  a->out = text("out");
  a->rtf = text("rtf");
  // Read as the screen reads its field.
  if (c.Has("start-page")) o.start_page = bw::Tdmod::ReadWholeNumber(text("start-page"));
  // Each spacing option writes straight into its CatalogOptions field; text that is not a whole
  // number from 0 to kMaxSpacingLines throws a usage error naming the option, such as
  // "--entry-lines".
  const std::pair<const char*, int*> spacings[] = {{"group-lines", &o.group_lines},
                                                   {"class-lines", &o.class_lines},
                                                   {"footer-lines", &o.footer_lines},
                                                   {"entry-lines", &o.entry_lines}};
  for (const auto& [name, value] : spacings)
    if (c.Has(QString::fromLatin1(name)))
      *value = static_cast<int>(bw::cli::ParseWhole(
          c, c.Get(QString::fromLatin1(name)), std::string("--") + name, 0, bw::kMaxSpacingLines));
  a->booklet = c.Has("booklet");
  // Each flag is ORed into the default, so it can switch a setting on but never off.
  o.no_page_numbers = o.no_page_numbers || c.Has("no-page-numbers");
  o.start_right = o.start_right || c.Has("right-side");
  o.page_break = o.page_break || c.Has("page-break");
  o.club_name = o.club_name || c.Has("club-name");
  o.show_date = o.show_date || c.Has("show-date");
  o.each_page = o.each_page || c.Has("each-page");
  o.caps_names = o.caps_names || c.Has("caps");
  if (c.Has("no-bold")) o.bold_names = false;
  if (a->data.isEmpty() || a->show.isEmpty() || a->section.isEmpty())
    c.Usage("--data, --show and --section are required");
  // Exactly one output is allowed: both empty or both given have equal emptiness and are rejected.
  if (a->out.isEmpty() == a->rtf.isEmpty()) c.Usage("give one of --out FILE.pdf and --rtf FILE");
  // --right-side is refused without --booklet, even though it was already parsed into the options.
  if (a->options.start_right && !a->booklet) c.Usage("--right-side is a booklet option");
  return true;
}

// The show file as given, or by its name in the shows folder.
QString ShowPath(const QString& given) {
  if (QFileInfo::exists(given)) return QFileInfo(given).absoluteFilePath();
  return bw::DataPaths::FindFile(bw::DataPaths::Shows(), given);
}

int Fail(const std::string& text) {
  std::cerr << "benchwick-cli: " << text << "\n";
  return 1;
}

}  // namespace

// Exit status: 0 written, 1 the catalog could not be made (reason on stderr), 2 bad arguments.
int RunCatalogCommand(const std::vector<std::string>& args) {
  Arguments a;
  // False means the help was printed, which ends the command with 0.
  if (!ParseArguments(args, &a)) return 0;
  // The folder is checked before any application or data module is made, so a wrong path fails
  // early with a hint to run init.
  if (const QString missing = bw::MissingDataFolderParts(a.data); !missing.isEmpty())
    return Fail(a.data.toStdString() + " is not a data folder (" + missing.toStdString() +
                "); run benchwick-cli init --data " + a.data.toStdString() + " first");

  // Fonts and painting need a GUI application; no window is ever shown.
  std::unique_ptr<QGuiApplication> app;
  if (!QCoreApplication::instance()) {
    // The offscreen platform is chosen only when none is set, so a caller's QT_QPA_PLATFORM is
    // kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static, because the application keeps referring to argc and argv for as long as it lives.
    static int argc = 1;
    static char name[] = "benchwick-cli";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<QGuiApplication>(argc, argv);
  } else if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    return Fail("the catalog needs a GUI application");
  }

  // Set before Startup, so the data module starts on this folder.
  bw::DataPaths::SetRoot(a.data);
  StderrPrompt prompt;
  bw::PromptScope scope(&prompt);
  bw::Tdmod dm;
  const bw::StartupReport report = dm.Startup();
  if (report.status != bw::StartupStatus::kOk)
    return Fail(report.message.split(u';').join(u'\n').toStdString());

  const QString show_path = ShowPath(a.show);
  if (!QFileInfo::exists(show_path)) return Fail("no show file " + a.show.toStdString());
  const bw::OpenShowResult opened = bw::OpenShowFile(dm, show_path);
  if (opened.outcome != bw::OpenShowOutcome::kOpened)
    return Fail("the show " + show_path.toStdString() + " could not be opened");
  // Returns 1 with no further message here.
  if (!bw::CatalogMayOpen(dm)) return 1;

  bw::CatalogSelection selection(dm);
  selection.Load();
  const QStringList tabs = selection.SectionTabs();
  int tab = -1;
  // Names are compared with trailing spaces trimmed on both sides; the loop does not stop, so with
  // duplicate names the last match wins.
  for (int i = 0; i < tabs.size(); ++i)
    if (bw::Tdmod::TrimRight(tabs[i]) == bw::Tdmod::TrimRight(a.section)) tab = i;
  if (tab < 0)
    return Fail("no section \"" + a.section.toStdString() +
                "\" with entries; sections: " + tabs.join(QStringLiteral(", ")).toStdString());
  // ChooseSection is called only for tabs after the first.
  if (tab != 0) selection.ChooseSection(tab);

  // "all" is matched in any case ("ALL", "All").
  if (a.groups.compare(QStringLiteral("all"), Qt::CaseInsensitive) == 0) {
    selection.ToggleAll();
  } else {
    // Keys are split on commas with empty pieces dropped, so "A,,B," names A and B; CheckKeys
    // returns the keys not found, and the failure lists every group as key (label).
    const QStringList missing = selection.CheckKeys(a.groups.split(u',', Qt::SkipEmptyParts));
    if (!missing.isEmpty()) {
      QStringList keys;
      for (const bw::CatalogItem& item : selection.Items())
        keys << bw::Tdmod::TrimRight(item.key) + QStringLiteral(" (") + item.label + u')';
      return Fail("no catalog group " + missing.join(QStringLiteral(", ")).toStdString() +
                  " in section " + a.section.toStdString() +
                  "; groups: " + keys.join(QStringLiteral(", ")).toStdString());
    }
  }

  bw::CatalogJob job(dm, selection, a.options);
  if (!job.Check()) return 1;
  const bw::CatalogHooks hooks;  // specials keep the proposed amounts; profit to stderr

  if (!a.rtf.isEmpty()) {
    // The RTF path builds the preview document and returns without making a PDF.
    QTextDocument doc;
    job.Preview(doc, hooks);
    QString error;
    if (!bw::SaveListingRtf(a.rtf, doc, &error)) {
      // Name the file whatever the writer's own text says.
      if (!error.contains(a.rtf)) error = a.rtf + QStringLiteral(": ") + error;
      return Fail(error.toStdString());
    }
    std::cout << "wrote " << a.rtf.toStdString() << "\n";
    return 0;
  }

  // The file is replaced only by a complete catalog.
  QSaveFile file(a.out);
  if (!file.open(QIODevice::WriteOnly))
    return Fail("cannot write " + a.out.toStdString() + ": " + file.errorString().toStdString());
  QPdfWriter writer(&file);
  // The writer paints at 600 dots per inch.
  writer.setResolution(600);
  writer.setCreator(QStringLiteral("Benchwick"));
  writer.setTitle(QStringLiteral("Catalog - ") + selection.Section());
  const bw::CatalogRunResult result = job.Print(writer, a.booklet, hooks, {}, false);
  if (result != bw::CatalogRunResult::kDone) {
    // cancelWriting discards the temporary file, so any earlier file at a.out stays untouched.
    file.cancelWriting();
    return Fail("the catalog could not be written to " + a.out.toStdString());
  }
  // commit moves the finished file into place; if it fails, the old file remains.
  if (!file.commit())
    return Fail("cannot write " + a.out.toStdString() + ": " + file.errorString().toStdString());
  std::cout << "wrote " << a.out.toStdString() << "\n";
  return 0;
}
