// benchwick-cli labels / stocks: the labels of the labels menu to a PDF without a window, with
// the designs and record rules of the label windows; and the label stock catalog as a list.
#include <QFileInfo>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QSaveFile>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "communication/mailing_list.h"
#include "data/data_module.h"
#include "data/paths.h"
#include "data/show_files.h"
#include "data/user_prompt.h"
#include "labels/label_jobs.h"
#include "labels/mailing_labels.h"
#include "labels/ring_labels.h"
#include "output/catalog_selection.h"
#include "output/catalog_text.h"
#include "output/label_printer.h"
#include "output/label_stocks.h"

namespace {

// A prompt for the label run: messages go to stderr and every question lets the run go on.
// ShowMessage picks button index 0, AskText accepts the offered value, and ConfirmPlain answers
// yes. ChooseFile never picks a file.
class StderrLabelPrompt : public bw::UserPrompt {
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
    std::cerr << "benchwick-cli: " << text.toStdString() << "\n";
  }
  bool ConfirmPlain(const QString&) override { return true; }
};

// Errors print the usage to stderr by default, and --help prints it to stdout.
void LabelsUsage(std::ostream& out = std::cerr) {
  out << "usage: benchwick-cli labels --data DIR [--show FILE]\n"
         "         --kind address|return|judges|armbands|mailing|sweeps|scores\n"
         "         [--stock NAME]\n"
         "         [--start-row R --start-col C] [--copies N] --out FILE.pdf\n"
         "       kind options:\n"
         "         return:   [--size 5267|5160] [--count N]\n"
         "         judges:   [--order name|id|state] [--judges all|NUM,NUM...]\n"
         "         armbands: --day N [--size 5160|5163]\n"
         "         mailing:  --list NAME [--snail-mail]   (the list's records without an\n"
         "                   e-mail address only)\n"
         "         sweeps:   --day N [--section NAME] [--groups all|KEY,KEY...]\n"
         "                   (specials keep the computed amounts)\n"
         "         scores:   --day N [--section NAME] [--groups all|KEY,KEY...]\n"
         "       benchwick-cli stocks [--available]\n";
}

// Defaults: judge order by name, every judge and every group, start at row 1 column 1, and one
// copy. A count of -1 means --count was not given. A day of 0 means no --day, which Parse later
// refuses for the kinds that need one.
struct Arguments {
  QString data, show, kind, stock, out, size, list, order = QStringLiteral("name");
  QString judges = QStringLiteral("all");
  QString section, groups = QStringLiteral("all");
  int start_row = 1, start_col = 1, copies = 1, count = -1, day = 0;
  bool snail_mail = false;
};

// strtol reads base 10 and leaves end at the first character it did not use. For example, "12x"
// stops at 'x' and is refused. Empty text and values beyond ±100000 are also refused, which keeps
// the int cast in range.
bool ReadInt(const std::string& text, int* out) {
  char* end = nullptr;
  const long n = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || n < -100000 || n > 100000) return false;
  *out = static_cast<int>(n);
  return true;
}

// Returns an error message, or nullopt when the arguments are usable. Each valued option takes the
// next argument, and a repeated option overwrites the earlier value. Checks that depend on the
// kind run after the loop.
std::optional<std::string> Parse(const std::vector<std::string>& args, Arguments* a) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Moves i past the value it takes. It fails when the option is the last argument.
    auto text = [&](QString* out) {
      if (i + 1 >= args.size()) return false;
      *out = QString::fromStdString(args[++i]);
      return true;
    };
    // This also moves i onto the value before ReadInt checks it. A bad number returns an error
    // straight away, so the moved index is never used.
    auto number = [&](int* out) { return i + 1 < args.size() && ReadInt(args[++i], out); };
    if (arg == "--data") {
      if (!text(&a->data)) return "--data needs a folder";
    } else if (arg == "--show") {
      if (!text(&a->show)) return "--show needs a file";
    } else if (arg == "--kind") {
      if (!text(&a->kind))
        return "--kind needs address, return, judges, armbands, mailing, sweeps or scores";
    } else if (arg == "--stock") {
      if (!text(&a->stock)) return "--stock needs a stock name or number";
    } else if (arg == "--out") {
      if (!text(&a->out)) return "--out needs a file";
    } else if (arg == "--size") {
      if (!text(&a->size)) return "--size needs a stock number";
    } else if (arg == "--order") {
      if (!text(&a->order)) return "--order needs name, id or state";
    } else if (arg == "--list") {
      if (!text(&a->list)) return "--list needs a mailing list name";
    } else if (arg == "--snail-mail") {
      a->snail_mail = true;
    } else if (arg == "--section") {
      if (!text(&a->section)) return "--section needs a section name";
    } else if (arg == "--groups") {
      if (!text(&a->groups)) return "--groups needs all or catalog group keys";
    } else if (arg == "--judges") {
      if (!text(&a->judges)) return "--judges needs all or judge numbers";
    } else if (arg == "--start-row") {
      if (!number(&a->start_row)) return "--start-row needs a number";
    } else if (arg == "--start-col") {
      if (!number(&a->start_col)) return "--start-col needs a number";
    } else if (arg == "--copies") {
      if (!number(&a->copies)) return "--copies needs a number";
    } else if (arg == "--count") {
      if (!number(&a->count)) return "--count needs a number";
    } else if (arg == "--day") {
      if (!number(&a->day)) return "--day needs a number";
    } else {
      // Anything not listed, including a plain word, ends parsing with an error.
      return "unknown argument " + arg;
    }
  }
  static const QStringList kinds = {"address", "return", "judges", "armbands",
                                    "mailing", "sweeps", "scores"};
  // --kind is validated after the loop, so a missing --kind leaves kind empty and gets this
  // message.
  if (!kinds.contains(a->kind))
    return "--kind must be one of address, return, judges, armbands, mailing, sweeps, scores";
  if (a->kind == "mailing" && a->list.isEmpty()) return "--kind mailing needs --list NAME";
  // sweeps and scores share the ring rules: both need --show and a --day.
  const bool ring = a->kind == "sweeps" || a->kind == "scores";
  if (a->out.isEmpty()) return "--out FILE.pdf is required";
  if ((a->kind == "address" || a->kind == "armbands" || ring) && a->show.isEmpty())
    return "--kind " + a->kind.toStdString() + " needs --show FILE";
  // Day 0, the default, fails here for armbands, sweeps and scores. The other kinds ignore --day.
  if ((a->kind == "armbands" || ring) && (a->day < 1 || a->day > 4)) return "--day must be 1 to 4";
  if (a->kind == "return" && !a->size.isEmpty() && a->size != "5267" && a->size != "5160")
    return "--size must be 5267 or 5160 for return-address labels";
  if (a->kind == "armbands" && !a->size.isEmpty() && a->size != "5160" && a->size != "5163")
    return "--size must be 5160 or 5163 for armbands";
  // The default order "name" always passes this check.
  if (a->kind == "judges" && a->order != "name" && a->order != "id" && a->order != "state")
    return "--order must be name, id or state";
  return std::nullopt;
}

int Fail(const std::string& text) {
  std::cerr << "benchwick-cli: " << text << "\n";
  return 1;
}

// Returns null when an application already exists, so the caller owns nothing. The offscreen
// platform is chosen only if QT_QPA_PLATFORM is unset, so no display is needed. argc and argv are
// static because QGuiApplication requires them to stay valid for its whole lifetime.
std::unique_ptr<QGuiApplication> EnsureGuiApp() {
  if (QCoreApplication::instance()) return nullptr;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "benchwick-cli";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace

// Lists the catalog: form type, name, paper, across x down, available or not.
int RunStocksCommand(const std::vector<std::string>& args) {
  bool only_available = false;
  // --help anywhere prints this command's short help and exits 0. Any other unknown argument exits
  // 2 with the labels usage, which also shows the stocks line.
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      std::cout << "usage: benchwick-cli stocks [--available]\n"
                   "Lists the label stock catalog: form type, name, paper, across x down,\n"
                   "available or not.\n";
      return 0;
    }
    if (arg == "--available") {
      only_available = true;
    } else {
      std::cerr << "benchwick-cli: unknown argument " << arg << "\n";
      LabelsUsage();
      return 2;
    }
  }
  // The loop index i is printed as the form number in the first column.
  const bw::TLabelFormsDesc& c = bw::TLabelFormsDesc::Instance();
  std::cout << "form\tname\tpaper\tacross x down\tavailable\n";
  for (int i = 0; i < c.StockCount(); ++i) {
    const bw::LabelStock& s = c.Stock(i);
    if (only_available && !s.available) continue;
    // The paper is looked up only for available stocks. An unavailable stock, or a paper code with
    // no match (index below 0), prints "-".
    const int paper = s.available ? c.PaperIndexByCode(s.paper_code) : -1;
    std::cout << i << '\t' << s.name.toStdString() << '\t'
              << (paper < 0 ? std::string("-") : c.Paper(paper).name.toStdString()) << '\t'
              << (s.available ? std::to_string(s.across) + " x " + std::to_string(s.down)
                              : std::string("-"))
              << '\t' << (s.available ? "available" : "unavailable") << '\n';
  }
  return 0;
}

// Exit status: 0 written, 1 nothing could be printed or written (reason on stderr), 2 usage.
int RunLabelsCommand(const std::vector<std::string>& args) {
  // The help scan stops at "--". Parse still reads the whole list.
  for (const std::string& arg : args) {
    if (arg == "--") break;
    if (arg == "--help" || arg == "-h") {
      LabelsUsage(std::cout);
      return 0;
    }
  }
  Arguments a;
  if (const auto error = Parse(args, &a)) {
    std::cerr << "benchwick-cli: " << *error << "\n";
    LabelsUsage();
    return 2;
  }
  // app keeps a created application alive until the command returns. If the existing application
  // is only a core one, EnsureGuiApp returns null and this cast fails.
  auto app = EnsureGuiApp();
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    return Fail("labels need a GUI application");

  if (!a.data.isEmpty()) bw::DataPaths::SetRoot(a.data);
  StderrLabelPrompt prompt;
  bw::PromptScope scope(&prompt);
  bw::Tdmod dm;
  // Start-up runs as the desktop does. Any status other than kOk fails, with the message's
  // ';'-separated parts on separate lines.
  const bw::StartupReport report = dm.Startup();
  if (report.status != bw::StartupStatus::kOk)
    return Fail(report.message.split(u';').join(u'\n').toStdString());
  if (!a.show.isEmpty()) {
    // A path that exists is taken as given, made absolute. Otherwise the name is searched for in
    // the shows folder, and the result is checked for existence again.
    QString path = QFileInfo::exists(a.show)
                       ? QFileInfo(a.show).absoluteFilePath()
                       : bw::DataPaths::FindFile(bw::DataPaths::Shows(), a.show);
    if (!QFileInfo::exists(path)) return Fail("no show file " + a.show.toStdString());
    if (bw::OpenShowFile(dm, path).outcome != bw::OpenShowOutcome::kOpened)
      return Fail("the show " + path.toStdString() + " could not be opened");
  }

  // The jobs, the armband table and the selection are declared here, outside the branches, so they
  // stay alive until Print at 939. The armband table in particular is given to the printer by
  // pointer at 863.
  bw::TTzPrintLabel printer;
  int copies = a.copies;
  std::unique_ptr<bw::AddressLabelJob> address;
  std::unique_ptr<bw::JudgeLabelJob> judges;
  std::unique_ptr<bw::MailingLabelJob> mailing;
  TTzDbf scratch("ArmbandLabels");
  std::optional<bw::CatalogSelection> selection;
  std::unique_ptr<bw::SweepsEnvelopeJob> sweeps;
  std::unique_ptr<bw::ScoreSheetJob> scores;
  if (a.kind == "address") {
    bw::DesignAddressLabels(printer);
    address = std::make_unique<bw::AddressLabelJob>(dm);
    // The address count is only reported. Unlike mailing and armbands, a zero count does not stop
    // the run here.
    const int count = address->Count();
    std::cerr << "Your Database contains  " << count << "  unique Records\n";
    address->Prepare(printer);
  } else if (a.kind == "return") {
    // small is true unless --size is 5160. Without --count, the copies are 80 for the small design
    // and 30 for 5160. For example, "--size 5160" alone prints 30 labels, while "--count 0" is
    // refused.
    const bool small = a.size != "5160";
    bw::DesignReturnLabels(printer, small);
    bw::FillReturnLabels(printer, bw::ReturnAddressLines());
    // The job prints `count` labels (copies of a record-less design).
    copies = a.count >= 0 ? a.count : small ? 80 : 30;
    if (copies < 1) return Fail("--count must be at least 1");
  } else if (a.kind == "judges") {
    bw::DesignJudgeLabels(printer);
    judges = std::make_unique<bw::JudgeLabelJob>(dm);
    judges->SetOrder(a.order == "id"      ? bw::JudgeOrder::kIdNumber
                     : a.order == "state" ? bw::JudgeOrder::kState
                                          : bw::JudgeOrder::kLastName);
    std::set<int> wanted;
    // "all" is matched without regard to case. Otherwise each comma-separated part goes through
    // toInt, where text that is not a number becomes 0. Each judge item moves the judges table to
    // its record and is checked when its judge_num was asked for.
    const bool all = a.judges.compare(QStringLiteral("all"), Qt::CaseInsensitive) == 0;
    for (const QString& n : a.judges.split(u',', Qt::SkipEmptyParts)) wanted.insert(n.toInt());
    TTzDbf& j = dm.Judges();
    for (bw::JudgeItem& item : judges->Items()) {
      j.Go(item.recno);
      item.checked = all || wanted.count(j.GetFieldInt("judge_num")) > 0;
    }
    if (judges->CheckedCount() == 0) return Fail("no judges to print");
    judges->Prepare(printer);
  } else if (a.kind == "mailing") {
    // Printing a list never creates one.
    if (bw::ExistingMailingList(a.list).isEmpty())
      return Fail("no mailing list " + a.list.toStdString());
    if (!dm.Open_MailingList(a.list)) return 1;  // the reason is on stderr
    bw::DesignMailingLabels(printer);
    // A zero count stops the run before Prepare.
    mailing = std::make_unique<bw::MailingLabelJob>(dm, a.snail_mail);
    const int count = mailing->Count();
    std::cerr << bw::MailingCountLine(count).toStdString() << "\n";
    if (count == 0) return Fail("no labels to print");
    mailing->Prepare(printer);
  } else if (a.kind == "armbands") {
    // Only "5163" selects that design. An empty size or 5160 gets the other one.
    bw::DesignArmbandLabels(printer, a.size == "5163");
    // The armband table is filled with the records of the chosen day and becomes the printer's
    // data source.
    const int count = bw::FillArmbandScratch(dm, scratch, a.day);
    std::cerr << count << "  Records\n";
    if (count == 0) return Fail("no armbands on day " + std::to_string(a.day));
    printer.SetDataSource(&scratch);
  } else {  // sweeps, scores: the checked groups of one section on one day
    const bool envelopes = a.kind == "sweeps";
    const std::vector<bw::ShowDayTab> days = bw::ShowDayTabs(dm);
    // Parse has already made sure the day is at least 1, so days[a.day - 1] is in range once this
    // upper bound has passed.
    if (a.day > static_cast<int>(days.size()))
      return Fail("the show has " + std::to_string(days.size()) +
                  (days.size() == 1 ? " day" : " days"));
    const bw::ShowDayTab& day = days[static_cast<size_t>(a.day - 1)];
    // The tab rule, Brief with Money for envelopes and With Score Line for score sheets, decides
    // which section tabs exist. The rule and the day are set before Load.
    selection.emplace(dm);
    selection->SetTabRule(envelopes ? bw::SectionTabRule::kBrief : bw::SectionTabRule::kWithScore);
    selection->SetDay(a.day);
    selection->Load();
    const QStringList tabs = selection->SectionTabs();
    // Without --section, the first tab is used if there is one. With --section, a trimmed match
    // that ignores case wins, and because the loop does not break, a later match overrides an
    // earlier one. For example, tabs "Group 1" and "Group 2" with --section "group 2" give tab 1.
    int tab = a.section.isEmpty() && !tabs.isEmpty() ? 0 : -1;
    for (int i = 0; i < tabs.size(); ++i)
      if (tabs[i].trimmed().compare(a.section.trimmed(), Qt::CaseInsensitive) == 0) tab = i;
    if (tab < 0)
      return Fail(
          (a.section.isEmpty() ? std::string("no section")
                               : "no section \"" + a.section.toStdString() + "\"") +
          (envelopes ? " in the Brief with Money format" : " in the With Score Line format") +
          "; sections: " + tabs.join(QStringLiteral(", ")).toStdString());
    // Only a tab after the first is chosen explicitly. Tab 0 stays as Load leaves it.
    if (tab > 0) selection->ChooseSection(tab);
    if (selection->Items().empty())
      return Fail("no catalog groups of section " + tabs[tab].trimmed().toStdString() +
                  " have entries on day " + std::to_string(a.day));
    // "all" checks every group through ToggleAll. Otherwise CheckKeys returns the keys it could
    // not find, and the error lists the keys that do exist.
    if (a.groups.compare(QStringLiteral("all"), Qt::CaseInsensitive) == 0) {
      selection->ToggleAll();
    } else {
      const QStringList missing = selection->CheckKeys(a.groups.split(u',', Qt::SkipEmptyParts));
      if (!missing.isEmpty()) {
        QStringList keys;
        for (const bw::CatalogItem& item : selection->Items()) keys << item.key.trimmed();
        return Fail("no catalog group " + missing.join(QStringLiteral(", ")).toStdString() +
                    " on day " + std::to_string(a.day) +
                    "; groups: " + keys.join(QStringLiteral(", ")).toStdString());
      }
    }
    bw::RingLabelFill fill;
    if (envelopes) {
      bw::DesignSweepsEnvelopes(printer);
      sweeps = std::make_unique<bw::SweepsEnvelopeJob>(dm);
      // The callback only prints the four special amounts to stderr and leaves them as computed.
      fill = sweeps->Fill(*selection, day, [](std::array<double, 4>& amounts, const QString&) {
        std::cerr << "specials:";
        for (double amount : amounts) std::cerr << " $" << bw::FormatAmount(amount).toStdString();
        std::cerr << "\n";
      });
    } else {
      bw::DesignScoreSheetLabels(printer);
      scores = std::make_unique<bw::ScoreSheetJob>(dm);
      fill = scores->Fill(*selection, a.day);
    }
    // Any outcome other than kFilled means there is nothing to print.
    if (fill.outcome != bw::RingLabelOutcome::kFilled) return Fail("no labels to print");
    std::cerr << fill.count << (envelopes ? " envelopes\n" : " score sheet labels\n");
    // The ring labels' header carries the club name and the chosen day's date text.
    bw::SetRingLabelHeader(printer, selection->Info().club_name, day.date_text);
    if (envelopes)
      sweeps->Prepare(printer);
    else
      scores->Prepare(printer);
  }
  // A --stock replaces the stock chosen by the design. An unknown stock, or one whose form type
  // cannot be set, stops the run before any file is created.
  if (!a.stock.isEmpty()) {
    const int form = bw::TLabelFormsDesc::Instance().FindStock(a.stock);
    if (form < 0) return Fail("no label stock " + a.stock.toStdString());
    if (!printer.LabelSelection().SetFormType(form))
      return Fail("label stock " + a.stock.toStdString() + " has no known dimensions");
  }

  // QSaveFile writes to a temporary file and replaces the target only on commit. A run that
  // produces no labels is cancelled, so any existing file keeps its contents.
  QSaveFile file(a.out);
  if (!file.open(QIODevice::WriteOnly))
    return Fail("cannot write " + a.out.toStdString() + ": " + file.errorString().toStdString());
  QPdfWriter writer(&file);
  // The PDF is laid out at 1200 dots per inch.
  writer.setResolution(1200);
  writer.setCreator(QStringLiteral("Benchwick"));
  writer.setTitle(QStringLiteral("Labels"));
  // Mailing labels are placed from the middle of the printable area, as their window does.
  const bool centre = a.kind == "mailing";
  // The start row and column place the first label on the first sheet. For return labels, copies
  // holds the label count worked out at 829.
  const bw::LabelJobResult result = printer.Print(writer, a.start_row, a.start_col, centre, copies);
  if (result.labels == 0) {
    file.cancelWriting();
    return Fail("no labels to print");
  }
  if (!file.commit())
    return Fail("cannot write " + a.out.toStdString() + ": " + file.errorString().toStdString());
  std::cout << "wrote " << a.out.toStdString() << ": " << result.labels << " labels on "
            << result.pages << (result.pages == 1 ? " page\n" : " pages\n");
  return 0;
}
