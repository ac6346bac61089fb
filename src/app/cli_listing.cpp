// benchwick-cli listing: the text of a reference listing window without the window, written as
// it would be saved (.txt or .rtf) or printed (PDF, US Letter). Kinds: classes, catalog-groups,
// catalog-groups-full, judges, juniors, points, and assignments (needs --show). Messages the
// desktop program would show go to stderr; questions take their default answers.
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QString>
#include <QTextDocument>

#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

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

class ListingPrompt : public bw::UserPrompt {
 public:
  qsizetype ShowMessage(const bw::MessageRequest& request) override {
    std::cerr << "benchwick-cli: " << request.text.lines.join(QStringLiteral("\n  ")).toStdString()
              << "\n";
    return 0;
  }
  bw::InputResult AskText(const bw::InputRequest& request) override {
    return {true, request.value};
  }
  std::optional<QString> ChooseFile(const bw::FileRequest&) override { return std::nullopt; }
  void ShowPlainMessage(const QString& text) override {
    std::cerr << "benchwick-cli: "
              << QString(text).replace(QStringLiteral("\r\n"), QStringLiteral(" ")).toStdString()
              << "\n";
  }
  bool ConfirmPlain(const QString& text) override {
    ShowPlainMessage(text);
    return true;
  }
};

void ListingUsage(std::ostream& out = std::cerr) {
  out << "usage: benchwick-cli listing KIND --data DIR [--show FILE]"
         " (--txt FILE | --rtf FILE | --out FILE.pdf)\n"
         "  KIND: classes, catalog-groups, catalog-groups-full, judges, juniors, points,\n"
         "        assignments (with --show)\n";
}

int Fail(const std::string& text) {
  std::cerr << "benchwick-cli: " << text << "\n";
  return 1;
}

// A listing as its window would hold it.
struct Listing {
  bool rich = false;
  QString plain;
  std::unique_ptr<QTextDocument> doc;
  QString page_title;
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
};

QString ShowPath(const QString& given) {
  if (QFileInfo::exists(given)) return QFileInfo(given).absoluteFilePath();
  return bw::DataPaths::FindFile(bw::DataPaths::Shows(), given);
}

// Orders and deleted-record settings are those each screen opens with.
std::optional<std::string> Build(bw::Tdmod& dm, const std::string& kind, const QString& show,
                                 Listing* out) {
  auto ready = [](TTzDbf& table) { return table.Active(); };
  if (kind == "classes") {
    TTzDbf& t = dm.ShowClasses();
    if (!ready(t)) return "the classes table is not open";
    t.SetHideDeletedRecs(true);
    t.SetOrderToTag("SRTKEY");
    out->rich = true;
    out->doc = std::make_unique<QTextDocument>();
    bw::BuildClassListing(t, *out->doc);
    out->page_title = QStringLiteral("List of Classes and Codes");
  } else if (kind == "catalog-groups" || kind == "catalog-groups-full") {
    TTzDbf& t = dm.CatGroups();
    if (!ready(t)) return "the catalog groups table is not open";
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
    t.SetHideDeletedRecs(false);
    out->rich = true;
    out->doc = std::make_unique<QTextDocument>();
    bw::BuildPointListing(t, *out->doc);
    out->page_title = bw::kPointPageTitle;
    out->orientation = QPageLayout::Landscape;
  } else if (kind == "assignments") {
    if (show.isEmpty()) return "the assignments listing needs --show FILE";
    const QString path = ShowPath(show);
    if (!QFileInfo::exists(path)) return "no show file " + show.toStdString();
    if (bw::OpenShowFile(dm, path).outcome != bw::OpenShowOutcome::kOpened)
      return "the show " + path.toStdString() + " could not be opened";
    bw::TJudgeAssignments assignments(dm);
    if (!assignments.Load()) return "the show " + path.toStdString() + " has no show dates record";
    out->plain = bw::AssignmentListing(assignments);
    out->page_title = bw::kAssignmentListingCaption;
  } else {
    return "unknown listing " + kind;
  }
  return std::nullopt;
}

}  // namespace

// Exit status: 0 written, 1 the listing could not be made or written, 2 bad arguments.
int RunListingCommand(const std::vector<std::string>& args) {
  std::string kind;
  QString data, show, txt, rtf, pdf;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&](QString* out) {
      if (i + 1 >= args.size()) return false;
      *out = QString::fromStdString(args[++i]);
      return true;
    };
    bool ok = true;
    if (arg == "--help" || arg == "-h") {
      ListingUsage(std::cout);
      return 0;
    } else if (arg == "--data") {
      ok = value(&data);
    } else if (arg == "--show") {
      ok = value(&show);
    } else if (arg == "--txt") {
      ok = value(&txt);
    } else if (arg == "--rtf") {
      ok = value(&rtf);
    } else if (arg == "--out") {
      ok = value(&pdf);
    } else if (arg == "--" && i + 1 < args.size() && kind.empty()) {
      kind = args[++i];
    } else if (!arg.empty() && arg[0] != '-' && kind.empty()) {
      kind = arg;
    } else {
      std::cerr << "benchwick-cli: unknown argument " << arg << "\n";
      ListingUsage();
      return 2;
    }
    if (!ok) {
      std::cerr << "benchwick-cli: " << arg << " needs a value\n";
      ListingUsage();
      return 2;
    }
  }
  const int outputs = !txt.isEmpty() + !rtf.isEmpty() + !pdf.isEmpty();
  if (kind.empty() || data.isEmpty() || outputs != 1) {
    std::cerr << "benchwick-cli: give a KIND, --data and one of --txt, --rtf and --out\n";
    ListingUsage();
    return 2;
  }

  std::unique_ptr<QGuiApplication> app;
  if (!QCoreApplication::instance()) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "benchwick-cli";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<QGuiApplication>(argc, argv);
  }

  bw::DataPaths::SetRoot(data);
  ListingPrompt prompt;
  bw::PromptScope scope(&prompt);
  bw::Tdmod dm;
  const bw::StartupReport report = dm.Startup();
  if (report.status != bw::StartupStatus::kOk)
    return Fail(report.message.split(u';').join(u'\n').toStdString());

  Listing listing;
  if (const auto error = Build(dm, kind, show, &listing)) {
    const bool usage = error->rfind("unknown listing", 0) == 0;
    std::cerr << "benchwick-cli: " << *error << "\n";
    if (usage) ListingUsage();
    return usage ? 2 : 1;
  }

  QString error;
  if (!txt.isEmpty()) {
    const QString text = listing.rich ? listing.doc->toPlainText() : listing.plain;
    if (!bw::SaveListingText(txt, text, &error)) return Fail(error.toStdString());
    std::cout << "wrote " << txt.toStdString() << "\n";
    return 0;
  }
  if (!rtf.isEmpty()) {
    QTextDocument plain_doc;
    if (!listing.rich) plain_doc.setPlainText(listing.plain);
    if (!bw::SaveListingRtf(rtf, listing.rich ? *listing.doc : plain_doc, &error))
      return Fail(error.toStdString());
    std::cout << "wrote " << rtf.toStdString() << "\n";
    return 0;
  }
  QSaveFile file(pdf);
  if (!file.open(QIODevice::WriteOnly))
    return Fail("cannot write " + pdf.toStdString() + ": " + file.errorString().toStdString());
  {
    QPdfWriter writer(&file);
    bw::SetLetterPage(writer, listing.orientation);
    writer.setResolution(600);
    writer.setCreator(QStringLiteral("Benchwick"));
    writer.setTitle(listing.page_title);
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
