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

#include "catalog/catalog_job.h"
#include "catalog/catalog_options.h"
#include "catalog/catalog_selection.h"
#include "data/data_module.h"
#include "data/paths.h"
#include "data/show_files.h"
#include "data/user_prompt.h"
#include "output/listing_text.h"

namespace {

// Shows every message on stderr and answers with the dialog's default (first) button.
class StderrPrompt : public bw::UserPrompt {
 public:
  qsizetype ShowMessage(const bw::MessageRequest& request) override {
    std::cerr << "benchwick-cli: " << request.text.lines.join(QStringLiteral("\n  ")).toStdString()
              << "\n";
    return 0;
  }
  bw::InputResult AskText(const bw::InputRequest& request) override {
    std::cerr << "benchwick-cli: " << request.prompt.toStdString() << "\n";
    return {true, request.value};
  }
  std::optional<QString> ChooseFile(const bw::FileRequest&) override { return std::nullopt; }
  void ShowPlainMessage(const QString& text) override {
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n  "));
    std::cerr << "benchwick-cli: " << shown.toStdString() << "\n";
  }
  bool ConfirmPlain(const QString& text) override {
    ShowPlainMessage(text);
    return true;
  }
};

void CatalogUsage() {
  std::cerr
      << "usage: benchwick-cli catalog --data DIR --show FILE --section NAME\n"
         "         [--groups all|KEY,KEY...] [--booklet] [--start-page N] [--no-page-numbers]\n"
         "         [--right-side] [--page-break] [--club-name] [--show-date] [--each-page]\n"
         "         [--caps] [--no-bold] [--group-lines N] [--class-lines N]\n"
         "         [--footer-lines N] [--entry-lines N] (--out FILE.pdf | --rtf FILE)\n";
}

struct Arguments {
  QString data, show, section, out, rtf;
  QString groups = QStringLiteral("all");
  bool booklet = false;
  bw::CatalogOptions options;
};

// A spacing value: a whole number from 0 to kMaxSpacingLines.
bool ReadSpacing(const std::string& text, int* value) {
  char* end = nullptr;
  const long n = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || n < 0 || n > bw::kMaxSpacingLines) return false;
  *value = static_cast<int>(n);
  return true;
}

// Returns an error text, or nothing when the arguments are sound.
std::optional<std::string> ParseArguments(const std::vector<std::string>& args, Arguments* a) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&](QString* out) {
      if (i + 1 >= args.size()) return false;
      *out = QString::fromStdString(args[++i]);
      return true;
    };
    auto spacing = [&](int* out) { return i + 1 < args.size() && ReadSpacing(args[++i], out); };
    bw::CatalogOptions& o = a->options;
    QString text;
    if (arg == "--data") {
      if (!value(&a->data)) return "--data needs a folder";
    } else if (arg == "--show") {
      if (!value(&a->show)) return "--show needs a file";
    } else if (arg == "--section") {
      if (!value(&a->section)) return "--section needs a name";
    } else if (arg == "--groups") {
      if (!value(&a->groups)) return "--groups needs all or a list of keys";
    } else if (arg == "--out") {
      if (!value(&a->out)) return "--out needs a file";
    } else if (arg == "--rtf") {
      if (!value(&a->rtf)) return "--rtf needs a file";
    } else if (arg == "--start-page") {
      // Read as the screen reads its field.
      if (!value(&text)) return "--start-page needs a number";
      o.start_page = bw::Tdmod::ReadWholeNumber(text);
    } else if (arg == "--group-lines") {
      if (!spacing(&o.group_lines)) return "--group-lines needs a number from 0 to 20";
    } else if (arg == "--class-lines") {
      if (!spacing(&o.class_lines)) return "--class-lines needs a number from 0 to 20";
    } else if (arg == "--footer-lines") {
      if (!spacing(&o.footer_lines)) return "--footer-lines needs a number from 0 to 20";
    } else if (arg == "--entry-lines") {
      if (!spacing(&o.entry_lines)) return "--entry-lines needs a number from 0 to 20";
    } else if (arg == "--booklet") {
      a->booklet = true;
    } else if (arg == "--no-page-numbers") {
      o.no_page_numbers = true;
    } else if (arg == "--right-side") {
      o.start_right = true;
    } else if (arg == "--page-break") {
      o.page_break = true;
    } else if (arg == "--club-name") {
      o.club_name = true;
    } else if (arg == "--show-date") {
      o.show_date = true;
    } else if (arg == "--each-page") {
      o.each_page = true;
    } else if (arg == "--caps") {
      o.caps_names = true;
    } else if (arg == "--no-bold") {
      o.bold_names = false;
    } else {
      return "unknown argument " + arg;
    }
  }
  if (a->data.isEmpty() || a->show.isEmpty() || a->section.isEmpty())
    return "--data, --show and --section are required";
  if (a->out.isEmpty() == a->rtf.isEmpty()) return "give one of --out FILE.pdf and --rtf FILE";
  if (a->options.start_right && !a->booklet) return "--right-side is a booklet option";
  return std::nullopt;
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
  if (const auto error = ParseArguments(args, &a)) {
    std::cerr << "benchwick-cli: " << *error << "\n";
    CatalogUsage();
    return 2;
  }

  // Fonts and painting need a GUI application; no window is ever shown.
  std::unique_ptr<QGuiApplication> app;
  if (!QCoreApplication::instance()) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "benchwick-cli";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<QGuiApplication>(argc, argv);
  } else if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    return Fail("the catalog needs a GUI application");
  }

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
  if (!bw::CatalogMayOpen(dm)) return 1;

  bw::CatalogSelection selection(dm);
  selection.Load();
  const QStringList tabs = selection.SectionTabs();
  int tab = -1;
  for (int i = 0; i < tabs.size(); ++i)
    if (bw::Tdmod::TrimRight(tabs[i]) == bw::Tdmod::TrimRight(a.section)) tab = i;
  if (tab < 0)
    return Fail("no section \"" + a.section.toStdString() +
                "\" with entries; sections: " + tabs.join(QStringLiteral(", ")).toStdString());
  if (tab != 0) selection.ChooseSection(tab);

  if (a.groups.compare(QStringLiteral("all"), Qt::CaseInsensitive) == 0) {
    selection.ToggleAll();
  } else {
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
    QTextDocument doc;
    job.Preview(doc, hooks);
    QString error;
    if (!bw::SaveListingRtf(a.rtf, doc, &error)) return Fail(error.toStdString());
    std::cout << "wrote " << a.rtf.toStdString() << "\n";
    return 0;
  }

  // The file is replaced only by a complete catalog.
  QSaveFile file(a.out);
  if (!file.open(QIODevice::WriteOnly))
    return Fail("cannot write " + a.out.toStdString() + ": " + file.errorString().toStdString());
  QPdfWriter writer(&file);
  writer.setResolution(600);
  writer.setCreator(QStringLiteral("Benchwick"));
  writer.setTitle(QStringLiteral("Catalog - ") + selection.Section());
  const bw::CatalogRunResult result = job.Print(writer, a.booklet, hooks, {}, false);
  if (result != bw::CatalogRunResult::kDone) {
    file.cancelWriting();
    return Fail("the catalog could not be written to " + a.out.toStdString());
  }
  if (!file.commit())
    return Fail("cannot write " + a.out.toStdString() + ": " + file.errorString().toStdString());
  std::cout << "wrote " << a.out.toStdString() << "\n";
  return 0;
}
