// benchwick-cli armbands / sortkeys: the numbering of "Add Armband Numbers" (Begin, Clear All)
// and the recomputation of "Confirm SortKeys" without a window, on one show of a data folder.
// Messages the desktop program would show go to stderr; questions take their default answers.
#include <QCoreApplication>
#include <QFileInfo>
#include <QString>

#include <iostream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "data/data_module.h"
#include "data/paths.h"
#include "data/settings.h"
#include "data/show_files.h"
#include "data/user_prompt.h"
#include "entries/armband_assignment.h"
#include "entries/confirm_sort_keys.h"

namespace {

// Shows every message on stderr and answers with the dialog's default (first) button.
class ArmbandsPrompt : public bw::UserPrompt {
 public:
  qsizetype ShowMessage(const bw::MessageRequest& request) override {
    std::cerr << "benchwick-cli: " << request.text.lines.join(QStringLiteral("\n  ")).toStdString()
              << "\n";
    return 0;
  }
  bw::InputResult AskText(const bw::InputRequest& request) override {
    return {false, request.value};
  }
  std::optional<QString> ChooseFile(const bw::FileRequest&) override { return std::nullopt; }
  void ShowPlainMessage(const QString& text) override {
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n  "));
    std::cerr << "benchwick-cli: " << shown.toStdString() << "\n";
  }
  bool ConfirmPlain(const QString& text) override {
    ShowPlainMessage(text);
    return false;
  }
};

void ArmbandsUsage(std::ostream& out = std::cerr) {
  out << "usage: benchwick-cli armbands --data DIR --show FILE\n"
         "         [--order srtkey|varsrtkey|regnum|armband|input] [--start N]\n"
         "         [--sweeps same|different] [--obedience same|different]\n"
         "         [--sex none|odd-even] [--fill blank|zero]\n"
         "       benchwick-cli armbands --data DIR --show FILE --clear\n";
}

void SortKeysUsage(std::ostream& out = std::cerr) {
  out << "usage: benchwick-cli sortkeys --data DIR --show FILE\n";
}

int Fail(const std::string& text) {
  std::cerr << "benchwick-cli: " << text << "\n";
  return 1;
}

struct Arguments {
  QString data, show;
  QString order = QStringLiteral("srtkey");
  std::optional<QString> start;
  std::optional<bool> link_sweeps, link_obedience, split_by_sex;
  std::optional<bw::ArmbandFill> fill;
  bool clear = false;
  bool help = false;
};

// Reads --name VALUE and --name=VALUE pairs; returns an error text, or nothing when sound.
// `armbands`: the options of the armbands command are accepted.
std::optional<std::string> ParseArguments(const std::vector<std::string>& args, bool armbands,
                                          Arguments* a) {
  bool options_done = false;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::optional<std::string> inline_value;
    if (!options_done && arg == "-h") arg = "--help";
    if (!options_done && arg.rfind("--", 0) == 0) {
      if (arg == "--") {
        options_done = true;
        continue;
      }
      if (const size_t eq = arg.find('='); eq != std::string::npos) {
        inline_value = arg.substr(eq + 1);
        arg.resize(eq);
      }
    } else {
      return "unexpected argument " + arg;
    }
    auto value = [&](std::string* out) {
      if (inline_value) {
        *out = *inline_value;
        return true;
      }
      if (i + 1 >= args.size()) return false;
      *out = args[++i];
      return true;
    };
    auto choice = [&](const char* first, const char* second, bool* is_first) {
      std::string v;
      if (!value(&v)) return false;
      if (v == first)
        *is_first = true;
      else if (v == second)
        *is_first = false;
      else
        return false;
      return true;
    };
    std::string text;
    bool first = false;
    if (arg == "--help") {
      a->help = true;
    } else if (arg == "--data") {
      if (!value(&text) || text.empty()) return "--data needs a folder";
      a->data = QString::fromStdString(text);
    } else if (arg == "--show") {
      if (!value(&text) || text.empty()) return "--show needs a file";
      a->show = QString::fromStdString(text);
    } else if (!armbands) {
      return "unknown argument " + arg;
    } else if (arg == "--order") {
      if (!value(&text)) return "--order needs srtkey, varsrtkey, regnum, armband or input";
      const QString order = QString::fromStdString(text);
      if (!QStringList{"srtkey", "varsrtkey", "regnum", "armband", "input"}.contains(order))
        return "--order needs srtkey, varsrtkey, regnum, armband or input";
      a->order = order;
    } else if (arg == "--start") {
      if (!value(&text)) return "--start needs a number";
      a->start = QString::fromStdString(text);
    } else if (arg == "--sweeps") {
      if (!choice("same", "different", &first)) return "--sweeps needs same or different";
      a->link_sweeps = first;
    } else if (arg == "--obedience") {
      if (!choice("same", "different", &first)) return "--obedience needs same or different";
      a->link_obedience = first;
    } else if (arg == "--sex") {
      if (!choice("odd-even", "none", &first)) return "--sex needs none or odd-even";
      a->split_by_sex = first;
    } else if (arg == "--fill") {
      if (!choice("blank", "zero", &first)) return "--fill needs blank or zero";
      a->fill = first ? bw::ArmbandFill::kBlank : bw::ArmbandFill::kZero;
    } else if (arg == "--clear") {
      a->clear = true;
    } else {
      return "unknown argument " + arg;
    }
  }
  if (a->help) return std::nullopt;
  if (a->data.isEmpty() || a->show.isEmpty()) return "--data and --show are required";
  if (a->clear && (a->start || a->link_sweeps || a->link_obedience || a->split_by_sex || a->fill ||
                   a->order != QStringLiteral("srtkey")))
    return "--clear takes no numbering options";
  return std::nullopt;
}

// The show file as given, or by its name in the shows folder.
QString ShowPath(const QString& given) {
  if (QFileInfo::exists(given)) return QFileInfo(given).absoluteFilePath();
  return bw::DataPaths::FindFile(bw::DataPaths::Shows(), given);
}

// Starts the data module on the folder and opens the show; nothing when it failed (reported).
std::optional<int> OpenShow(bw::Tdmod& dm, const Arguments& a) {
  bw::DataPaths::SetRoot(a.data);
  const bw::StartupReport report = dm.Startup();
  if (report.status != bw::StartupStatus::kOk)
    return Fail(report.message.split(u';').join(u'\n').toStdString());
  const QString path = ShowPath(a.show);
  if (!QFileInfo::exists(path)) return Fail("no show file " + a.show.toStdString());
  if (bw::OpenShowFile(dm, path).outcome != bw::OpenShowOutcome::kOpened)
    return Fail("the show " + path.toStdString() + " could not be opened");
  return std::nullopt;
}

std::unique_ptr<QCoreApplication> MakeApplication() {
  if (QCoreApplication::instance()) return nullptr;
  static int argc = 1;
  static char name[] = "benchwick-cli";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QCoreApplication>(argc, argv);
}

// Exit status: 0 done (the count of entries left without a number on stderr), 1 the show could
// not be opened or numbered (reason on stderr), 2 bad arguments.
int RunNumberingCommand(const std::vector<std::string>& args) {
  Arguments a;
  if (const auto error = ParseArguments(args, true, &a)) {
    std::cerr << "benchwick-cli: " << *error << "\n";
    ArmbandsUsage();
    return 2;
  }
  if (a.help) {
    ArmbandsUsage(std::cout);
    return 0;
  }
  const auto app = MakeApplication();
  ArmbandsPrompt prompt;
  bw::PromptScope scope(&prompt);
  bw::Tdmod dm;
  if (const auto failed = OpenShow(dm, a)) return *failed;
  TTzDbf& show = dm.TzDbf1();
  // Deleted entries take part as the window shows them: visible, skipped by Begin.
  show.SetHideDeletedRecs(false);

  bw::ArmbandAssigner assigner(dm);
  if (a.clear) {
    show.SetOrderToTag("srtkey");
    const uint32_t cleared = assigner.ClearAll();
    std::cout << "cleared " << cleared << " armbands\n";
    return 0;
  }

  const bw::IniFile ini = bw::SettingsFile();
  bw::ArmbandOptions options;
  // The panel's defaults: the start preset, sweeps and obedience linked, no sex split, the
  // preferred fill (blank unless zero filled is chosen).
  options.start =
      a.start ? bw::ArmbandStartOf(*a.start) : bw::ArmbandStartOf(bw::ArmbandStartPreset(ini));
  options.link_sweeps = a.link_sweeps.value_or(true);
  options.link_obedience = a.link_obedience.value_or(true);
  options.split_by_sex = a.split_by_sex.value_or(false);
  options.fill = a.fill.value_or(
      bw::ArmbandFillOf(bw::ReadArmbandFormat(ini, bw::ArmbandFormatReader::kArmbandAssignment)) ==
              bw::ArmbandFill::kZero
          ? bw::ArmbandFill::kZero
          : bw::ArmbandFill::kBlank);
  options.digits = bw::ReadArmbandDigits(ini);
  show.SetOrderToTag(a.order == QStringLiteral("input") ? std::string() : a.order.toStdString());

  const bw::ArmbandRunResult result = assigner.Begin(options);
  if (!result.ok) return Fail(result.error.split(u';').join(u'\n').toStdString());
  std::cout << "numbered " << result.written << " entries, last number " << result.last_number
            << "\n";
  if (result.unassigned > 0)
    std::cerr
        << bw::UnassignedArmbandsMessage(result.unassigned).split(u';').join(u'\n').toStdString()
        << "\n";
  return 0;
}

// Exit status: 0 done (how many entries changed on stdout), 1 the show could not be opened,
// 2 bad arguments.
int RunSortKeysCommand(const std::vector<std::string>& args) {
  Arguments a;
  if (const auto error = ParseArguments(args, false, &a)) {
    std::cerr << "benchwick-cli: " << *error << "\n";
    SortKeysUsage();
    return 2;
  }
  if (a.help) {
    SortKeysUsage(std::cout);
    return 0;
  }
  const auto app = MakeApplication();
  ArmbandsPrompt prompt;
  bw::PromptScope scope(&prompt);
  bw::Tdmod dm;
  if (const auto failed = OpenShow(dm, a)) return *failed;
  const bw::SortKeyRunResult result = bw::ConfirmSortKeys(dm);
  std::cout << result.changed << " of " << result.processed << " entries changed\n";
  return 0;
}

}  // namespace

// args[0]: "armbands" or "sortkeys".
int RunArmbandsCommand(const std::vector<std::string>& args) {
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  return args.at(0) == "sortkeys" ? RunSortKeysCommand(rest) : RunNumberingCommand(rest);
}
