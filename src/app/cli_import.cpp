// benchwick-cli import: adds the entries of an entry file (CSV from an online entry service, or
// an export) to a show, with the checks and updates of the entry screen's Save. Prints the
// report of every row; imports all rows or none.
#include <QString>

#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/cli_args.h"
#include "app/cli_show.h"
#include "data/settings.h"
#include "entries/entry_import.h"

// Exit status: 0 imported (or, with --dry-run, the file could be imported), 1 the file or a row
// has a problem and nothing was imported, 2 bad arguments.
int RunImportCommand(const std::vector<std::string>& args) {
  // Per the help text, the mapping comes from the headers unless --map or --columns gives it.
  bw::cli::CliCommand c(
      "import",
      "--data DIR --show FILE --csv F [--map NAME | --columns FIELD=HEADER,...] [--dry-run]",
      "Adds the entries of a CSV file (comma, semicolon or tab separated; UTF-8 or\n"
      "Windows-1252) to a show, checking every row as the entry screen's Save does. Rows\n"
      "already in the show are skipped; a file with any problem imports nothing.\n"
      "Columns are recognised by their headers unless --map or --columns names them.");
  c.Value("data", "DIR", "the data folder (made by init)")
      .Value("show", "FILE", "the show file, or its name in the shows folder")
      .Value("csv", "F", "the entry file")
      .Value("map", "NAME", "a column mapping saved in the settings file")
      .Value("columns", "FIELD=HEADER,...",
             "which column fills which field, as pairs separated by commas")
      .Value("save-map", "NAME", "save the columns used under this name for the next file")
      .Flag("dry-run", "check and report only; change nothing");
  // A false Parse leads to kExitOk, not an error status.
  if (!c.Parse(args, 0, 0)) return bw::cli::kExitOk;
  const QString data = QString::fromStdString(c.Get("data"));
  const QString show = QString::fromStdString(c.Get("show"));
  const QString csv = QString::fromStdString(c.Get("csv"));
  if (data.isEmpty() || show.isEmpty() || csv.isEmpty())
    c.Usage("--data, --show and --csv are required");
  // --map and --columns exclude each other. --columns is parsed here, before the show is opened,
  // so a syntax error is a usage error. --map is only looked up after opening at 379, so an
  // unknown name becomes a runtime error instead.
  if (c.Has("map") && c.Has("columns")) c.Usage("give --map or --columns, not both");
  std::optional<bw::ImportMapping> given;
  if (c.Has("columns")) {
    QString error;
    given = bw::ParseColumnsOption(QString::fromStdString(c.Get("columns")), &error);
    if (!given) c.Usage("--columns: " + error.toStdString());
  }
  const QString save_as = QString::fromStdString(c.Get("save-map"));
  // The --save-map name is checked before anything is read or imported. This way a bad name cannot
  // stop the run after the entries have already been added.
  if (c.Has("save-map"))
    if (const QString why = bw::MappingNameProblem(save_as); !why.isEmpty())
      c.Usage("--save-map: " + why.toStdString());

  // The core application and a prompt that answers no are set up before the show is opened.
  // PromptScope keeps that prompt installed until the function returns.
  const auto app = bw::cli::MakeCoreApplication();
  bw::cli::StderrPrompt prompt(bw::cli::StderrPrompt::Answer::kNo);
  bw::PromptScope scope(&prompt);
  bw::Tdmod dm;
  bw::cli::OpenShowOfDataFolder(dm, data, show);
  if (c.Has("map")) {
    given = bw::ReadSavedMapping(bw::SettingsFile(), QString::fromStdString(c.Get("map")));
    if (!given) throw std::runtime_error("no saved mapping \"" + c.Get("map") + "\"");
  }

  bw::cli::SetSubject(csv.toStdString());
  const bw::ImportFile file = bw::ReadImportFile(csv);
  // When the file cannot be read as a document, its error is thrown and nothing is planned.
  if (!file.document) throw std::runtime_error(file.error.toStdString());
  QStringList headers;
  // The header names come from the document's first row. Every column plan below is built against
  // them.
  for (const std::string& h : file.document->rows.front().fields)
    headers << QString::fromStdString(h);
  const bw::ColumnPlan columns =
      given ? bw::MappedColumns(headers, *given) : bw::AutoColumns(headers);
  // Every row is checked in the plan before anything in the show changes. This is what lets the
  // import be all rows or none.
  const bw::ImportPlan plan = bw::PlanImport(dm, *file.document, columns);

  std::optional<bw::ImportResult> result;
  // The import runs only for a plan without problems and without --dry-run. In every other case
  // result stays empty and the report gets a null result.
  if (plan.Ok() && !c.Has("dry-run")) result = bw::RunImport(dm, plan);
  // The report is printed before the failure checks below, so the problem rows appear on stdout
  // even when the command then fails.
  for (const QString& line : bw::ImportReportLines(plan, result ? &*result : nullptr))
    std::cout << line.toStdString() << "\n";
  if (!plan.Ok()) throw std::runtime_error(csv.toStdString() + ": nothing was imported");
  if (result && !result->ok) throw std::runtime_error(result->error.toStdString());
  // The mapping can only be saved after a successful import or a clean dry run, because every
  // earlier failure throws. What is saved is the column plan actually used, including one
  // recognised automatically.
  if (c.Has("save-map")) {
    bw::IniFile ini = bw::SettingsFile();
    if (auto w = bw::SaveMapping(ini, save_as, bw::MappingOf(headers, columns)); !w)
      throw std::runtime_error("the mapping could not be saved: " + w.error.toStdString());
    // The name is trimmed in this message.
    std::cout << "mapping saved as " << save_as.trimmed().toStdString() << "\n";
  }
  return bw::cli::kExitOk;
}
