// benchwick-cli: headless tools over the program's data.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "storage/engine_error.h"

int RunTableCommand(const std::vector<std::string>& args);
#ifdef BENCHWICK_CLI_INIT
int RunInitCommand(const std::vector<std::string>& args);
int RunCatalogCommand(const std::vector<std::string>& args);
int RunTransferCommand(const std::vector<std::string>& args);
int RunMailingCommand(const std::vector<std::string>& args);
#endif

namespace {
void Usage() {
  std::cerr << "usage: benchwick-cli table <info|dump|create|append|eval|index|check|pack> ...\n"
               "       benchwick-cli init [--data DIR] [--demo]\n"
               "       benchwick-cli catalog --data DIR --show FILE --section NAME [options]"
               " (--out FILE.pdf | --rtf FILE)\n"
               "       benchwick-cli transfer <to|from> --data DIR --drive DIR ...\n"
               "       benchwick-cli mailing --data DIR --list NAME --process-show FILE\n"
               "       benchwick-cli --version\n";
}
}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    Usage();
    return 2;
  }
  if (args[0] == "--version") {
    std::cout << "benchwick-cli " << BENCHWICK_VERSION << "\n";
    return 0;
  }
  // An engine error ends the command with one line on stderr.
  tz::SetHaltHandler([](int code, const std::string& text, const std::string& detail) {
    std::cerr << "benchwick-cli: " << detail << " (" << text << ")\n";
    std::exit(code > 0 && code < 256 ? code : 1);
  });
  tz::SetWarningHandler([](const std::string& text) { std::cerr << "warning: " << text << "\n"; });
  try {
    if (args[0] == "table") return RunTableCommand({args.begin() + 1, args.end()});
#ifdef BENCHWICK_CLI_INIT
    if (args[0] == "init") return RunInitCommand({args.begin() + 1, args.end()});
    if (args[0] == "catalog") return RunCatalogCommand({args.begin() + 1, args.end()});
    if (args[0] == "transfer") return RunTransferCommand({args.begin() + 1, args.end()});
    if (args[0] == "mailing") return RunMailingCommand({args.begin() + 1, args.end()});
#endif
  } catch (const std::exception& e) {
    std::cerr << "benchwick-cli: " << e.what() << "\n";
    return 1;
  }
  Usage();
  return 2;
}
