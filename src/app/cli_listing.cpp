// benchwick-cli listing: the text of a listing window without the window, written as it would be
// saved (.txt or .rtf) or printed (PDF, US Letter). Kinds: the reference tables' classes,
// catalog-groups, catalog-groups-full, judges, juniors, points; the show's assignments, notes,
// prepaid, emails, email-strings and checklist (each needs --show); and mailing (needs --list).
// Messages the desktop program would show go to stderr; questions take their default answers.
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QString>
#include <QTextDocument>

#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/cli_args.h"
#include "communication/mailing_list.h"
#include "communication/show_listings.h"
#include "data/data_module.h"
#include "data/paths.h"
#include "data/show_files.h"
#include "data/user_prompt.h"
#include "output/listing_text.h"
#include "output/page_setup.h"
#include "reference/catalog_groups.h"
#include "reference/judge_assignments.h"
#include "reference/judges.h"
#include "reference/juniors.h"
#include "reference/points.h"
#include "reference/show_classes.h"

namespace {

// Answers the program's questions without a user: every message goes to stderr prefixed with
// "benchwick-cli: ", message boxes take their first button, text inputs keep their preset value,
// file choices are declined and plain confirmations are accepted.
class ListingPrompt : public bw::UserPrompt {
 public:
  // Index 0 is the first button of the request, taken as its default answer. Continuation lines
  // are joined with a newline and a two-space indent so they read as one message.
  qsizetype ShowMessage(const bw::MessageRequest& request) override {
    std::cerr << "benchwick-cli: " << request.text.lines.join(QStringLiteral("\n  ")).toStdString()
              << "\n";
    return 0;
  }
  // The first member true accepts the input, and the value comes back exactly as it was preset.
  bw::InputResult AskText(const bw::InputRequest& request) override {
    return {true, request.value};
  }
  std::optional<QString> ChooseFile(const bw::FileRequest&) override { return std::nullopt; }
  // Each "\r\n" pair becomes a space so the message stays on one stderr line; a lone "\n" is left
  // as it is.
  void ShowPlainMessage(const QString& text) override {
    std::cerr << "benchwick-cli: "
              << QString(text).replace(QStringLiteral("\r\n"), QStringLiteral(" ")).toStdString()
              << "\n";
  }
  // The text is printed first and the answer is always yes.
  bool ConfirmPlain(const QString& text) override {
    ShowPlainMessage(text);
    return true;
  }
};

// Prints the reason to stderr and returns 1, the exit status for a listing that could not be made
// or written.
int Fail(const std::string& text) {
  std::cerr << "benchwick-cli: " << text << "\n";
  return 1;
}

// A listing as its window would hold it.
struct Listing {
  // Chooses the source of every output: doc when true, plain otherwise.
  bool rich = false;
  // The listing as monospaced text, filled only when rich is false.
  QString plain;
  // Owned document of a rich listing; null when rich is false.
  std::unique_ptr<QTextDocument> doc;
  // The text saved as .txt when it is not the document's own plain text (one line per
  // paragraph, as the show and mailing listings give it).
  std::optional<QString> text;
  // Used as the PDF title and passed to the page printers.
  QString page_title;
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
};

// A path that exists is made absolute; anything else is looked up by name in the shows folder. The
// result may still not exist, and Build checks that before opening it.
QString ShowPath(const QString& given) {
  if (QFileInfo::exists(given)) return QFileInfo(given).absoluteFilePath();
  return bw::DataPaths::FindFile(bw::DataPaths::Shows(), given);
}

// Empty strings mean "not given". order and form keep these defaults unless their options appear,
// and both are validated even for kinds that ignore them.
struct Arguments {
  std::string kind;
  QString data, show, list, txt, rtf, pdf;
  QString order = QStringLiteral("input");  // checklist: input or name
  QString form = QStringLiteral("full");    // mailing: full, emails or strings
};

const char* const kKinds =
    "classes, catalog-groups, catalog-groups-full, judges, juniors, points; with --show:\n"
    "assignments, notes, prepaid, emails, email-strings, checklist; with --list: mailing";

// The six kinds that read an open show and so require --show.
bool IsShowKind(const std::string& kind) {
  for (const char* k : {"assignments", "notes", "prepaid", "emails", "email-strings", "checklist"})
    if (kind == k) return true;
  return false;
}

// Accepts the seven kinds that need no show, plus every show kind.
bool IsKind(const std::string& kind) {
  for (const char* k : {"classes", "catalog-groups", "catalog-groups-full", "judges", "juniors",
                        "points", "mailing"})
    if (kind == k) return true;
  return IsShowKind(kind);
}

// Parses the arguments into `a`; false when --help was asked for. A wrong use throws
// bw::cli::CliUsageError.
bool ParseArguments(const std::vector<std::string>& args, Arguments* a) {
  // The usage line and help text; kKinds is spliced in so the help lists every accepted KIND.
  bw::cli::CliCommand c("listing",
                        "KIND --data DIR [--show FILE | --list NAME] (--txt FILE | "
                        "--rtf FILE | --out FILE.pdf)",
                        std::string("Writes a listing as its window would save (.txt, .rtf) or "
                                    "print it (PDF).\nKIND: ") +
                            kKinds + ".");
  c.Positional("KIND", "the listing (above)")
      .Value("data", "DIR", "the data folder (made by init)")
      .Value("show", "FILE", "the show file, or its name in the shows folder")
      .Value("list", "NAME", "the mailing list (maildata/NAME.dbf)")
      .Value("order", "input|name", "checklist: by input order (record #) or owner's last name")
      .Value("form", "full|emails|strings",
             "mailing: the full listing, names and e-mail addresses, or the address strings")
      .Value("txt", "FILE", "write the text, tabs kept")
      .Value("rtf", "FILE", "write the rich text")
      .Value("out", "FILE.pdf", "write the printed pages");
  // A false result is the --help case, which the caller turns into exit status 0.
  if (!c.Parse(args, 0, 1)) return false;
  auto text = [&](const char* name) {
    return QString::fromStdString(c.Get(QString::fromLatin1(name)));
  };
  // With no positional the kind stays empty and is rejected just below.
  if (!c.Positionals().empty()) a->kind = c.Positionals()[0];
  a->data = text("data");
  a->show = text("show");
  a->list = text("list");
  a->txt = text("txt");
  a->rtf = text("rtf");
  a->pdf = text("out");
  if (c.Has("order")) a->order = text("order");
  if (c.Has("form")) a->form = text("form");
  // Each non-empty path adds 1, so for example --txt with --out gives 2 and fails, exactly as no
  // output at all gives 0.
  const int outputs = !a->txt.isEmpty() + !a->rtf.isEmpty() + !a->pdf.isEmpty();
  // Checks run in this order: KIND, --data and one output first, then a known KIND, then --order,
  // then --form; the first failure ends parsing.
  if (a->kind.empty() || a->data.isEmpty() || outputs != 1)
    c.Usage("give a KIND, --data and one of --txt, --rtf and --out");
  if (!IsKind(a->kind)) c.Usage("unknown listing \"" + a->kind + "\"");
  if (a->order != QStringLiteral("input") && a->order != QStringLiteral("name"))
    c.Usage("--order must be input or name");
  if (a->form != QStringLiteral("full") && a->form != QStringLiteral("emails") &&
      a->form != QStringLiteral("strings"))
    c.Usage("--form must be full, emails or strings");
  return true;
}

// A rich listing of the open show or list, with its plain text kept.
void Rich(Listing* out, const QString& title, QPageLayout::Orientation orientation,
          const std::function<void(QTextDocument&)>& build) {
  // The plain text is taken from the finished document, so a .txt save holds the show or mailing
  // listing's own line layout rather than QTextDocument::toPlainText.
  out->rich = true;
  out->doc = std::make_unique<QTextDocument>();
  build(*out->doc);
  out->text = bw::ListingPlainText(*out->doc);
  out->page_title = title;
  out->orientation = orientation;
}

// Orders and deleted-record settings are those each screen opens with; the show listings walk
// the show in its "name" order, as the show opens.
std::optional<std::string> Build(bw::Tdmod& dm, const Arguments& a, Listing* out) {
  const std::string& kind = a.kind;
  const QString& show = a.show;
  // The reference tables are expected to be open after Startup; this only tests that before each
  // one is read.
  auto ready = [](TTzDbf& table) { return table.Active(); };
  // A listing without its show or list fails as one whose show cannot be opened (exit 1).
  if (IsShowKind(kind) && show.isEmpty()) return "the " + kind + " listing needs --show FILE";
  if (kind == "mailing" && a.list.isEmpty())
    return std::string("the mailing listing needs --list NAME");
  if (IsShowKind(kind)) {
    const QString path = ShowPath(show);
    if (!QFileInfo::exists(path)) return "no show file " + show.toStdString();
    if (bw::OpenShowFile(dm, path).outcome != bw::OpenShowOutcome::kOpened)
      return "the show " + path.toStdString() + " could not be opened";
  }
  // The show's entries table, which the show kinds read once the show has been opened above.
  TTzDbf& entries = dm.TzDbf1();
  if (kind == "notes") {
    Rich(out, bw::kNotesListingCaption, QPageLayout::Landscape, [&](QTextDocument& doc) {
      bw::BuildSpecialNotesListing(entries, bw::HeadingOf(dm), doc);
    });
    return std::nullopt;
  }
  if (kind == "prepaid") {
    Rich(out, bw::kPrePaidListingCaption, QPageLayout::Portrait,
         [&](QTextDocument& doc) { bw::BuildPrePaidListing(entries, bw::HeadingOf(dm), doc); });
    return std::nullopt;
  }
  if (kind == "emails") {
    Rich(out, bw::kOwnerEmailListingCaption, QPageLayout::Portrait,
         [&](QTextDocument& doc) { bw::BuildOwnerEmailListing(entries, bw::HeadingOf(dm), doc); });
    return std::nullopt;
  }
  if (kind == "email-strings") {
    Rich(out, bw::kEmailStringsCaption, QPageLayout::Portrait,
         [&](QTextDocument& doc) { bw::BuildEmailAddressStrings(entries, "name", true, doc); });
    return std::nullopt;
  }
  if (kind == "checklist") {
    // Any value other than "name" reaches here as "input", since ParseArguments allows no other
    // value.
    const bw::VerifyOrder order = a.order == QStringLiteral("name")
                                      ? bw::VerifyOrder::kOwnerName
                                      : bw::VerifyOrder::kRecordNumber;
    Rich(out, bw::kVerifyListingCaption, QPageLayout::Portrait, [&](QTextDocument& doc) {
      bw::BuildVerifyListing(entries, bw::HeadingOf(dm), order, bw::ShowDayLabels(dm), doc);
    });
    return std::nullopt;
  }
  if (kind == "mailing") {
    // Listing a list never creates one.
    const QString path = bw::ExistingMailingList(a.list);
    if (path.isEmpty()) return "no mailing list " + a.list.toStdString();
    if (!dm.Open_MailingList(a.list))
      return "the mailing list " + a.list.toStdString() + " could not be opened";
    TTzDbf& mail = dm.Mail();
    // The NAME order is set before the list's name is read and before any listing walks the
    // records.
    mail.SetOrderToTag("NAME");
    const QString name = bw::MailingListName(mail);
    // The last branch handles "strings", the only form left after validation.
    if (a.form == QStringLiteral("full")) {
      Rich(out, QStringLiteral("Mailing List "), QPageLayout::Landscape, [&](QTextDocument& doc) {
        bw::BuildMailingFullListing(mail, name, bw::HeadingOf(dm), doc);
      });
    } else if (a.form == QStringLiteral("emails")) {
      Rich(out, QStringLiteral("Email Addresses Only Listing"), QPageLayout::Portrait,
           [&](QTextDocument& doc) { bw::BuildMailingEmailListing(mail, name, doc); });
    } else {
      Rich(out, bw::kEmailStringsCaption, QPageLayout::Portrait,
           [&](QTextDocument& doc) { bw::BuildEmailAddressStrings(mail, "NAME", false, doc); });
    }
    return std::nullopt;
  }
  if (kind == "classes") {
    TTzDbf& t = dm.ShowClasses();
    if (!ready(t)) return "the classes table is not open";
    t.SetHideDeletedRecs(true);
    t.SetOrderToTag("SRTKEY");
    // Built directly rather than through Rich, so text stays empty and a .txt save uses the
    // document's plain text.
    out->rich = true;
    out->doc = std::make_unique<QTextDocument>();
    bw::BuildClassListing(t, *out->doc);
    out->page_title = QStringLiteral("List of Classes and Codes");
  } else if (kind == "catalog-groups" || kind == "catalog-groups-full") {
    TTzDbf& t = dm.CatGroups();
    if (!ready(t)) return "the catalog groups table is not open";
    // The two catalog-group kinds differ only in which text builder runs; both are plain and print
    // with the same title.
    out->plain =
        kind == "catalog-groups" ? bw::CatGroupCodesListing(t) : bw::CatGroupFullListing(t);
    out->page_title = bw::kCatGroupPageTitle;
  } else if (kind == "judges") {
    TTzDbf& t = dm.Judges();
    if (!ready(t)) return "the judges table is not open";
    t.SetOrderToTag("NAME");
    out->plain = bw::JudgeListing(t);
    out->page_title = bw::kJudgePageTitle;
  } else if (kind == "juniors") {
    TTzDbf& t = dm.Juniors();
    if (!ready(t)) return "the juniors table is not open";
    t.SetOrderToTag("NAME");
    out->plain = bw::JuniorListing(t);
    out->page_title = bw::kJuniorPageTitle;
  } else if (kind == "points") {
    if (!dm.Open_PointSchedules()) return "the point schedules could not be opened";
    TTzDbf& t = dm.Points();
    // Unlike classes, the points listing shows deleted records as well.
    t.SetHideDeletedRecs(false);
    out->rich = true;
    out->doc = std::make_unique<QTextDocument>();
    bw::BuildPointListing(t, *out->doc);
    out->page_title = bw::kPointPageTitle;
    out->orientation = QPageLayout::Landscape;
  } else if (kind == "assignments") {
    bw::TJudgeAssignments assignments(dm);
    // A false Load is reported as a missing show-dates record, naming the entries table's file.
    if (!assignments.Load()) return "the show " + entries.Path() + " has no show dates record";
    out->plain = bw::AssignmentListing(assignments);
    out->page_title = bw::kAssignmentListingCaption;
  }
  return std::nullopt;
}

}  // namespace

// Exit status: 0 written, 1 the listing could not be made or written, 2 bad arguments.
int RunListingCommand(const std::vector<std::string>& args) {
  Arguments a;
  if (!ParseArguments(args, &a)) return 0;
  const QString& txt = a.txt;
  const QString& rtf = a.rtf;
  const QString& pdf = a.pdf;

  std::unique_ptr<QGuiApplication> app;
  // A new application is made only when none exists. The offscreen platform is chosen unless
  // QT_QPA_PLATFORM is already set. argc and argv are static because QGuiApplication needs them to
  // stay valid for its whole life.
  if (!QCoreApplication::instance()) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "benchwick-cli";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<QGuiApplication>(argc, argv);
  }

  // The data root must be set before Startup opens the data module.
  bw::DataPaths::SetRoot(a.data);
  ListingPrompt prompt;
  // Routes questions asked during startup and building to ListingPrompt while scope lives.
  bw::PromptScope scope(&prompt);
  bw::Tdmod dm;
  const bw::StartupReport report = dm.Startup();
  if (report.status != bw::StartupStatus::kOk)
    return Fail(report.message.split(u';').join(u'\n').toStdString());

  Listing listing;
  if (const auto error = Build(dm, a, &listing)) return Fail(*error);

  QString error;
  if (!txt.isEmpty()) {
    // Order of preference: the kept listing text, then the rich document's plain text, then the
    // plain listing.
    const QString text = listing.text   ? *listing.text
                         : listing.rich ? listing.doc->toPlainText()
                                        : listing.plain;
    if (!bw::SaveListingText(txt, text, &error)) return Fail(error.toStdString());
    std::cout << "wrote " << txt.toStdString() << "\n";
    return 0;
  }
  if (!rtf.isEmpty()) {
    // A plain listing is wrapped in a temporary document so that it, too, can be saved as RTF.
    QTextDocument plain_doc;
    if (!listing.rich) plain_doc.setPlainText(listing.plain);
    if (!bw::SaveListingRtf(rtf, listing.rich ? *listing.doc : plain_doc, &error))
      return Fail(error.toStdString());
    std::cout << "wrote " << rtf.toStdString() << "\n";
    return 0;
  }
  // QSaveFile writes to a temporary file, and the target is replaced only by commit().
  // cancelWriting() leaves any existing file untouched.
  QSaveFile file(pdf);
  if (!file.open(QIODevice::WriteOnly))
    return Fail("cannot write " + pdf.toStdString() + ": " + file.errorString().toStdString());
  {
    QPdfWriter writer(&file);
    bw::SetLetterPage(writer, listing.orientation);
    // Page coordinates are at 600 dots per inch.
    writer.setResolution(600);
    writer.setCreator(QStringLiteral("Benchwick"));
    writer.setTitle(listing.page_title);
    // Rich listings print with zero writer margins; plain listings keep those that SetLetterPage
    // left.
    if (listing.rich) writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&writer)) {
      file.cancelWriting();
      return Fail("could not start printing " + pdf.toStdString());
    }
    if (listing.rich)
      bw::PrintRichListing(*listing.doc, listing.page_title, painter);
    else
      bw::PrintPlainListing(listing.plain, QFont(QStringLiteral("Courier New"), 10),
                            listing.page_title, painter);
    painter.end();
  }
  if (!file.commit())
    return Fail("cannot write " + pdf.toStdString() + ": " + file.errorString().toStdString());
  std::cout << "wrote " << pdf.toStdString() << "\n";
  return 0;
}
