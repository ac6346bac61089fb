// benchwick-cli slips: exhibitor confirmation slips to a PDF without a window, with the design
// and record rules of the slips window. Without a selection every owner and dog of the show gets
// a slip; --owner, --dog or --agent start at the first entry of that owner, dog or agent (as the
// window starts at the highlighted entry) and print only theirs.
#include <QPagedPaintDevice>
#include <QString>

#include <iostream>
#include <string>
#include <vector>

#include "app/cli_args.h"
#include "app/cli_show.h"
#include "communication/exhibitor_slips.h"
#include "data/data_module.h"

namespace {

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
  // Questions are answered no: a command never goes on unasked.
  bw::cli::ShowSession session(bw::cli::StderrPrompt::Answer::kNo);
  if (!session.Open(a.data, a.show)) return 1;
  bw::Tdmod& dm = session.Dm();
  const std::string show_path = dm.TzDbf1().Path();

  bw::TTzPrintLabel printer;
  int printed = 0;
  bw::LabelJobResult result;
  std::vector<bw::SlipOverflow> overflows;
  {
    bw::ExhibitorSlipJob job(dm);
    if (!job.MayOpen()) return bw::cli::Fail(bw::kSlipsNeedSettingsMessage.toStdString());
    job.SetChoice(a.choice);
    if (!GoToSelection(dm.TzDbf1(), a))
      return bw::cli::Fail("no " + Wanted(a).toStdString() + " in " + show_path);
    bw::DesignExhibitorSlips(printer);
    job.Prepare(printer);

    const std::string nothing = "no slips to print for " + Wanted(a).toStdString();
    const int written = bw::cli::WritePdf(
        a.out, QStringLiteral("Exhibitor Slips"),
        [&](QPagedPaintDevice& device) {
          result = printer.Print(device, 1, 1, true, 1);
          printed = job.SlipsPrinted();
          return printed > 0;
        },
        &nothing);
    if (written != 0) return written;
    overflows = job.Overflows();
  }
  for (const bw::SlipOverflow& o : overflows)
    std::cerr << "benchwick-cli: the slip of " << o.dog.toStdString() << " (" << o.reg.toStdString()
              << ") lists five of its " << o.classes << " classes\n";
  std::cout << printed << (printed == 1 ? " slip on " : " slips on ") << result.pages
            << (result.pages == 1 ? " page\n" : " pages\n");
  return 0;
}
