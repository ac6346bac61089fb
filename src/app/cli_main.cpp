// benchwick-cli: headless tools over the program's data.
#include <iostream>
#include <string>
#include <vector>

#include "app/cli_args.h"
#include "storage/engine_error.h"

// RunTableCommand is declared outside the BENCHWICK_CLI_INIT block, so the "table" verb is built
// in every configuration. All the other verbs exist only when that macro is defined.
int RunTableCommand(const std::vector<std::string>& args);
#ifdef BENCHWICK_CLI_INIT
// The declarations in this block must match the entries of kCommands that are compiled under the
// same macro.
int RunInitCommand(const std::vector<std::string>& args);
int RunCatalogCommand(const std::vector<std::string>& args);
int RunListingCommand(const std::vector<std::string>& args);
// "armbands" and "sortkeys" (cli_armbands.cpp); args[0] is the command's name.
int RunArmbandsCommand(const std::vector<std::string>& args);
int RunLabelsCommand(const std::vector<std::string>& args);  // cli_labels.cpp
int RunStocksCommand(const std::vector<std::string>& args);
int RunTransferCommand(const std::vector<std::string>& args);      // cli_transfer.cpp
int RunMailingCommand(const std::vector<std::string>& args);       // cli_mailing.cpp
int RunSlipsCommand(const std::vector<std::string>& args);         // cli_slips.cpp
int RunConfirmationCommand(const std::vector<std::string>& args);  // cli_confirmation.cpp
int RunExhibitorsCommand(const std::vector<std::string>& args);    // cli_exhibitors.cpp
int RunCountsCommand(const std::vector<std::string>& args);        // cli_counts.cpp
int RunStewardCommand(const std::vector<std::string>& args);       // cli_steward.cpp
int RunJudgingCommand(const std::vector<std::string>& args);       // cli_judging.cpp
int RunImportCommand(const std::vector<std::string>& args);        // cli_import.cpp
int RunExportCommand(const std::vector<std::string>& args);        // cli_export.cpp
#endif

namespace {

#ifdef BENCHWICK_CLI_INIT
// Commands that share one entry point and tell themselves apart by their name.
int Named(const char* name, const std::vector<std::string>& args) {
  // Puts the verb name ahead of the user's arguments. For example, "armbands" with {"--data", "D"}
  // becomes {"armbands", "--data", "D"}, so that args[0] names the command.
  std::vector<std::string> with_name{name};
  with_name.insert(with_name.end(), args.begin(), args.end());
  // Both "armbands" and "sortkeys" end up in this single entry point, which branches on the name
  // placed in args[0].
  return RunArmbandsCommand(with_name);
}
#endif

// One line per command; each parses its own arguments with bw::cli::CliCommand.
constexpr bw::cli::CliVerb kCommands[] = {
    {"table", RunTableCommand, "tools that work on any dBase table"},
#ifdef BENCHWICK_CLI_INIT
    {"init", RunInitCommand, "set up a data folder without a window"},
    {"catalog", RunCatalogCommand, "print the show catalog to a PDF or an RTF file"},
    {"listing", RunListingCommand, "print a listing of a reference table or the show"},
    {"armbands", [](const std::vector<std::string>& a) { return Named("armbands", a); },
     "assign or clear the show's armband numbers"},
    {"sortkeys", [](const std::vector<std::string>& a) { return Named("sortkeys", a); },
     "recompute every entry's sort key, catalog group and variety key"},
    {"labels", RunLabelsCommand, "print labels of one kind to a PDF file"},
    {"stocks", RunStocksCommand, "list the label stock catalog"},
    {"transfer", RunTransferCommand, "carry a show to or from another computer's folder"},
    {"mailing", RunMailingCommand, "add a show's owners to a mailing list"},
    {"slips", RunSlipsCommand, "print exhibitor confirmation slips to a PDF file"},
    {"confirmation", RunConfirmationCommand,
     "one dog's confirmation as rich or plain text, or handed to the mail client"},
    {"exhibitors", RunExhibitorsCommand, "print the exhibitor index to a PDF, RTF or text file"},
    {"counts", RunCountsCommand, "the class counts of one show day to an RTF, text or PDF file"},
    {"steward", RunStewardCommand, "print a ring steward's check-in list to a PDF"},
    {"judging", RunJudgingCommand,
     "the judging schedule's armband lists to an RTF, text or PDF file"},
    {"import", RunImportCommand, "add the entries of a CSV file to a show"},
    {"export", RunExportCommand, "write a show's entries as a CSV file"},
#endif
};

}  // namespace

// Handles --version on its own and passes every other command line through RunCli and Dispatch to
// the verb table.
int main(int argc, char** argv) {
  // Drops argv[0], the program's own name, so that args[0] is the verb.
  std::vector<std::string> args(argv + 1, argv + argc);
  // --version is recognised only as the sole argument. "--version --data D" is not caught here and
  // goes on to Dispatch like any other command line.
  if (args.size() == 1 && args[0] == "--version") {
    std::cout << "benchwick-cli " << BENCHWICK_VERSION << "\n";
    return bw::cli::kExitOk;
  }
  // Installed before any command runs, so engine warnings from every verb reach stderr prefixed
  // with "warning: ". table eval replaces this handler while it evaluates.
  tz::SetWarningHandler([](const std::string& text) { std::cerr << "warning: " << text << "\n"; });
  // The top-level dispatch passes an empty command prefix. RunTableCommand calls Dispatch again
  // with "table" and its own verb list.
  return bw::cli::RunCli([&] { return bw::cli::Dispatch("", kCommands, args); });
}
