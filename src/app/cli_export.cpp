// benchwick-cli export: writes a show's entries as a UTF-8 CSV file that import reads back.
#include <QString>

#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/cli_args.h"
#include "app/cli_show.h"
#include "entries/entry_export.h"

// Exit status: 0 written, 1 the show could not be opened or the file written, 2 bad arguments.
int RunExportCommand(const std::vector<std::string>& args) {
  bw::cli::CliCommand c("export", "--data DIR --show FILE --csv OUT",
                        "Writes the show's entries (not those marked deleted) as a UTF-8 CSV file\n"
                        "with a header row, in the form import reads.");
  c.Value("data", "DIR", "the data folder (made by init)")
      .Value("show", "FILE", "the show file, or its name in the shows folder")
      .Value("csv", "OUT", "the file to write");
  if (!c.Parse(args, 0, 0)) return bw::cli::kExitOk;
  const QString data = QString::fromStdString(c.Get("data"));
  const QString show = QString::fromStdString(c.Get("show"));
  const QString out = QString::fromStdString(c.Get("csv"));
  if (data.isEmpty() || show.isEmpty() || out.isEmpty())
    c.Usage("--data, --show and --csv are required");
  const auto app = bw::cli::MakeCoreApplication();
  bw::cli::StderrPrompt prompt(bw::cli::StderrPrompt::Answer::kNo);
  bw::PromptScope scope(&prompt);
  bw::Tdmod dm;
  bw::cli::OpenShowOfDataFolder(dm, data, show);
  const bw::ExportResult result = bw::ExportEntries(dm.TzDbf1(), out);
  if (!result.ok) throw std::runtime_error(result.error.toStdString());
  std::cout << "wrote " << result.entries << " entries to " << out.toStdString() << "\n";
  return bw::cli::kExitOk;
}
