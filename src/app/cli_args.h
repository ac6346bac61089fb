// The shared shape of every benchwick-cli command: options parsed with QCommandLineParser,
// `--help` on each command and subcommand, and the exit-status convention
// (0 done, 1 failed with one line on stderr, 2 a usage error).
//
// A command declares its options and positional arguments on a CliCommand, calls Parse, and
// throws CliUsageError for a wrong use or any std::exception for a failure; RunCli turns both
// into the message and the exit status.
#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace bw::cli {

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// A wrong use of a command: exit 2, with a pointer to its --help.
class CliUsageError : public std::runtime_error {
 public:
  CliUsageError(const std::string& text, std::string command = {})
      : std::runtime_error(text), command_(std::move(command)) {}
  const std::string& command() const { return command_; }

 private:
  std::string command_;
};

// One command or subcommand ("table dump"): its usage line, options and positional arguments.
class CliCommand {
 public:
  // `path` is the words after "benchwick-cli" ("table dump"); `synopsis` follows them in the
  // usage line ("FILE [--deleted]").
  CliCommand(std::string path, std::string synopsis, std::string description);

  CliCommand& Flag(const QString& name, const QString& description);
  CliCommand& Value(const QString& name, const QString& value_name, const QString& description,
                    const QString& default_value = {});
  CliCommand& Positional(const QString& name, const QString& description);

  // Parses the arguments after the command's words. Returns false when --help was asked for
  // (the help is then on stdout and the command ends with 0). Throws CliUsageError for an
  // unknown option, a missing option value or a wrong number of positional arguments
  // (`min_positional` to `max_positional`).
  bool Parse(const std::vector<std::string>& args, size_t min_positional, size_t max_positional);

  bool Has(const QString& name) const;
  std::string Get(const QString& name) const;
  std::vector<std::string> All(const QString& name) const;
  const std::vector<std::string>& Positionals() const { return positional_; }

  std::string HelpText() const;
  const std::string& path() const { return path_; }
  // A usage error of this command.
  [[noreturn]] void Usage(const std::string& text) const;

 private:
  struct Line {
    std::string left, text;
  };
  std::string path_, synopsis_, description_;
  QCommandLineParser parser_;
  std::vector<Line> option_lines_, positional_lines_;
  std::vector<std::string> positional_;
};

// A command word and the function that runs it; a dispatch table is a list of these.
struct CliVerb {
  const char* name;
  int (*run)(const std::vector<std::string>& args);
  const char* summary;
};

// Runs the verb named by args[0] from `verbs`, for the command `path` ("table"); --help or no
// arguments list the verbs.
int Dispatch(const std::string& path, std::span<const CliVerb> verbs,
             const std::vector<std::string>& args);

// Runs a command: a CliUsageError ends it with 2, any other exception and an engine halt with
// 1, each with one line on stderr.
int RunCli(const std::function<int()>& body);

// The file a command is working on, named in the message of an engine error.
void SetSubject(const std::string& file);

// Whole numbers of arguments, range-checked: text that is not a whole number in [lo, hi] is a
// usage error naming `what`.
int64_t ParseWhole(const CliCommand& command, const std::string& text, const std::string& what,
                   int64_t lo, int64_t hi);

// "benchwick-cli: " + text, on stderr.
void PrintError(const std::string& text);

}  // namespace bw::cli
