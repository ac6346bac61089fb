// benchwick-cli slips: exhibitor confirmation slips to a PDF without a window, with the design
// and record rules of the slips window. Without a selection every owner and dog of the show gets
// a slip; --owner, --dog or --agent start at the first entry of that owner, dog or agent (as the
// window starts at the highlighted entry) and print only theirs.
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QSaveFile>
#include <QString>

#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/cli_args.h"
#include "communication/exhibitor_slips.h"
#include "data/data_module.h"
#include "data/paths.h"
#include "data/show_files.h"
#include "data/user_prompt.h"

namespace {

class SlipsPrompt : public bw::UserPrompt {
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
    std::cerr << "benchwick-cli: " << text.toStdString() << "\n";
  }
  bool ConfirmPlain(const QString&) override { return false; }
};

struct Arguments {
  QString data, show, out, owner_last, owner_first, dog, agent;
  bw::SlipChoice choice = bw::SlipChoice::kAll;
};

bool ParseArguments(const std::vector<std::string>& args, Arguments* a) {
  bw::cli::CliCommand c(
      "slips",
      "--data DIR --show FILE [--owner \"LAST, FIRST\" | --dog REG | --agent NAME] --out FILE.pdf",
      "Prints exhibitor confirmation slips, three to a Letter page, to a PDF: one for each owner\n"
      "and dog of the show, or only those of one owner, one dog or one agent.");
  c.Value("data", "DIR", "the data folder (made by init)")
      .Value("show", "FILE", "the show file, or its name in the shows folder")
      .Value("owner", "\"LAST, FIRST\"", "only the slips of this owner")
      .Value("dog", "REG", "only the slips of the dog with this registration number")
      .Value("agent", "NAME", "only the slips of dogs shown by this agent")
      .Value("out", "FILE.pdf", "write the slips to this PDF");
  if (!c.Parse(args, 0, 0)) return false;
  auto text = [&](const char* name) {
    return QString::fromStdString(c.Get(QString::fromLatin1(name)));
  };
  a->data = text("data");
  a->show = text("show");
  a->out = text("out");
  if (a->data.isEmpty() || a->show.isEmpty() || a->out.isEmpty())
    c.Usage("--data, --show and --out are required");
  const int chosen = int(c.Has("owner")) + int(c.Has("dog")) + int(c.Has("agent"));
  if (chosen > 1) c.Usage("give at most one of --owner, --dog and --agent");
  if (c.Has("owner")) {
    const QString owner = text("owner");
    const qsizetype comma = owner.indexOf(u',');
    if (comma < 0) c.Usage("--owner needs \"LAST, FIRST\"");
    a->owner_last = owner.left(comma).trimmed();
    a->owner_first = owner.mid(comma + 1).trimmed();
    if (a->owner_last.isEmpty()) c.Usage("--owner needs \"LAST, FIRST\"");
    a->choice = bw::SlipChoice::kOwner;
  } else if (c.Has("dog")) {
    a->dog = text("dog").trimmed();
    if (a->dog.isEmpty()) c.Usage("--dog needs a registration number");
    a->choice = bw::SlipChoice::kDog;
  } else if (c.Has("agent")) {
    a->agent = text("agent").trimmed();
    if (a->agent.isEmpty()) c.Usage("--agent needs a name");
    a->choice = bw::SlipChoice::kAgent;
  }
  return true;
}

int Fail(const std::string& text) {
  std::cerr << "benchwick-cli: " << text << "\n";
  return 1;
}

QString Trim(const TTzDbf& t, const char* field) {
  return QString::fromStdString(t.GetFieldTrim(field));
}

bool Same(const QString& a, const QString& b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Goes to the first entry, in the choice's order, of the owner, dog or agent asked for (the
// entry the window's grid would have highlighted). False when there is none.
bool GoToSelection(TTzDbf& show, const Arguments& a) {
  for (show.GoTop(); !show.IsEof() && show.RecNo() != 0; show.Next()) {
    switch (a.choice) {
      case bw::SlipChoice::kAll:
        return true;
      case bw::SlipChoice::kOwner:
        if (Same(Trim(show, "last"), a.owner_last) && Same(Trim(show, "first"), a.owner_first))
          return true;
        break;
      case bw::SlipChoice::kDog:
        if (Same(Trim(show, "reg"), a.dog)) return true;
        break;
      case bw::SlipChoice::kAgent:
        if (Same(Trim(show, "agent"), a.agent)) return true;
        break;
    }
  }
  return false;
}

QString Wanted(const Arguments& a) {
  switch (a.choice) {
    case bw::SlipChoice::kOwner:
      return QStringLiteral("owner \"") + a.owner_last + QStringLiteral(", ") + a.owner_first +
             u'"';
    case bw::SlipChoice::kDog:
      return QStringLiteral("dog ") + a.dog;
    case bw::SlipChoice::kAgent:
      return QStringLiteral("agent \"") + a.agent + u'"';
    case bw::SlipChoice::kAll:
      break;
  }
  return QStringLiteral("entries");
}

}  // namespace

// Exit status: 0 written, 1 nothing to print or a failure (reason on stderr), 2 bad arguments.
int RunSlipsCommand(const std::vector<std::string>& args) {
  Arguments a;
  if (!ParseArguments(args, &a)) return 0;
  if (const QString missing = bw::MissingDataFolderParts(a.data); !missing.isEmpty())
    return Fail(a.data.toStdString() + " is not a data folder (" + missing.toStdString() +
                "); run benchwick-cli init --data " + a.data.toStdString() + " first");

  // Fonts and painting need a GUI application; no window is ever shown.
  std::unique_ptr<QGuiApplication> app;
  if (!QCoreApplication::instance()) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "benchwick-cli";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<QGuiApplication>(argc, argv);
  } else if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    return Fail("the slips need a GUI application");
  }

  bw::DataPaths::SetRoot(a.data);
  SlipsPrompt prompt;
  bw::PromptScope scope(&prompt);
  bw::Tdmod dm;
  const bw::StartupReport report = dm.Startup();
  if (report.status != bw::StartupStatus::kOk)
    return Fail(report.message.split(u';').join(u'\n').toStdString());
  const QString show_path = QFileInfo::exists(a.show)
                                ? QFileInfo(a.show).absoluteFilePath()
                                : bw::DataPaths::FindFile(bw::DataPaths::Shows(), a.show);
  if (!QFileInfo(show_path).isFile()) return Fail("no show file " + a.show.toStdString());
  if (bw::OpenShowFile(dm, show_path).outcome != bw::OpenShowOutcome::kOpened)
    return Fail("the show " + show_path.toStdString() + " could not be opened");

  bw::TTzPrintLabel printer;
  int printed = 0;
  bw::LabelJobResult result;
  std::vector<bw::SlipOverflow> overflows;
  {
    bw::ExhibitorSlipJob job(dm);
    if (!job.MayOpen()) return Fail(bw::kSlipsNeedSettingsMessage.toStdString());
    job.SetChoice(a.choice);
    if (!GoToSelection(dm.TzDbf1(), a))
      return Fail("no " + Wanted(a).toStdString() + " in " + show_path.toStdString());
    bw::DesignExhibitorSlips(printer);
    job.Prepare(printer);

    QSaveFile file(a.out);
    if (!file.open(QIODevice::WriteOnly))
      return Fail("cannot write " + a.out.toStdString() + ": " + file.errorString().toStdString());
    {
      QPdfWriter writer(&file);
      writer.setResolution(600);
      writer.setCreator(QStringLiteral("Benchwick"));
      writer.setTitle(QStringLiteral("Exhibitor Slips"));
      result = printer.Print(writer, 1, 1, true, 1);
    }
    printed = job.SlipsPrinted();
    overflows = job.Overflows();
    if (printed == 0) {
      file.cancelWriting();
      return Fail("no slips to print for " + Wanted(a).toStdString());
    }
    if (!file.commit())
      return Fail("cannot write " + a.out.toStdString() + ": " + file.errorString().toStdString());
  }
  for (const bw::SlipOverflow& o : overflows)
    std::cerr << "benchwick-cli: the slip of " << o.dog.toStdString() << " (" << o.reg.toStdString()
              << ") lists five of its " << o.classes << " classes\n";
  std::cout << "wrote " << a.out.toStdString() << ": " << printed
            << (printed == 1 ? " slip on " : " slips on ") << result.pages
            << (result.pages == 1 ? " page\n" : " pages\n");
  return 0;
}
