// benchwick-cli: headless tools over the program's data.
#include <iostream>
#include <string>
#include <vector>

#include "app/cli_args.h"
#include "storage/engine_error.h"

int RunTableCommand(const std::vector<std::string>& args);
#ifdef BENCHWICK_CLI_INIT
int RunInitCommand(const std::vector<std::string>& args);
int RunCatalogCommand(const std::vector<std::string>& args);
#endif

namespace {

// One line per command; each parses its own arguments with bw::cli::CliCommand.
constexpr bw::cli::CliVerb kCommands[] = {
    {"table", RunTableCommand, "tools that work on any dBase table"},
#ifdef BENCHWICK_CLI_INIT
    {"init", RunInitCommand, "set up a data folder without a window"},
    {"catalog", RunCatalogCommand, "print the show catalog to a PDF or an RTF file"},
#endif
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && args[0] == "--version") {
    std::cout << "benchwick-cli " << BENCHWICK_VERSION << "\n";
    return bw::cli::kExitOk;
  }
  tz::SetWarningHandler([](const std::string& text) { std::cerr << "warning: " << text << "\n"; });
  return bw::cli::RunCli([&] { return bw::cli::Dispatch("", kCommands, args); });
}
