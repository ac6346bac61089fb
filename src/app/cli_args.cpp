/*
 * Builds each benchwick-cli command's parsing on QCommandLineParser while keeping its own help
 * lines: Flag, Value and Positional register with the parser and record a line that HelpText lays
 * out. Parse prints help and returns false, before any parsing, when --help or -h comes ahead of
 * "--"; otherwise it reports parser errors and wrong positional counts by throwing CliUsageError
 * through Usage. Dispatch picks a verb by the first word, and RunCli turns usage errors, engine
 * exceptions, other exceptions and engine halts into one stderr line and an exit status.
 * SetSubject stores the file name that both engine-error paths prefix.
 */
#include "app/cli_args.h"

#include <cerrno>
#include <cstdlib>
#include <iostream>

#include "storage/append_journal.h"
#include "storage/engine_error.h"

namespace bw::cli {

namespace {

// Set by SetSubject; the halt handler and the EngineException path prefix it only when the message
// does not already contain it.
std::string g_subject;

// Indents `left` by two spaces and pads it to `width` columns, or starts the description on a new
// line when fewer than two spaces would remain. With width 26, "  --data DIR" (12 chars) gets 14
// spaces, while a 25-character left side (25 + 2 > 26) wraps.
std::string Padded(const std::string& left, size_t width) {
  std::string s = "  " + left;
  if (s.size() + 2 > width) return s + "\n" + std::string(width, ' ');
  return s + std::string(width - s.size(), ' ');
}

// True when --help or -h stands before any "--".
bool AsksForHelp(const std::vector<std::string>& args) {
  for (const auto& a : args) {
    // Words after "--" are values, so a value spelled "--help" there does not ask for help.
    if (a == "--") return false;
    if (a == "--help" || a == "-h") return true;
  }
  return false;
}

}  // namespace

CliCommand::CliCommand(std::string path, std::string synopsis, std::string description)
    : path_(std::move(path)), synopsis_(std::move(synopsis)), description_(std::move(description)) {
  // Single-dash words such as -data are read as long options, and options after positional
  // arguments are still parsed as options.
  parser_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser_.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
  // Registered so the parser accepts -h and --help; it is kept out of option_lines_, and HelpText
  // adds its line last.
  parser_.addOption(QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                                       QStringLiteral("show this help")));
}

CliCommand& CliCommand::Flag(const QString& name, const QString& description) {
  parser_.addOption(QCommandLineOption(name, description));
  option_lines_.push_back({"--" + name.toStdString(), description.toStdString()});
  return *this;
}

CliCommand& CliCommand::Value(const QString& name, const QString& value_name,
                              const QString& description, const QString& default_value) {
  parser_.addOption(QCommandLineOption(name, description, value_name, default_value));
  option_lines_.push_back(
      {"--" + name.toStdString() + " " + value_name.toStdString(), description.toStdString()});
  return *this;
}

CliCommand& CliCommand::Positional(const QString& name, const QString& description) {
  // Positionals are recorded only for the help text; Parse checks nothing but their count.
  positional_lines_.push_back({name.toStdString(), description.toStdString()});
  return *this;
}

std::string CliCommand::HelpText() const {
  // An empty synopsis adds no space after the path.
  std::string text = "usage: benchwick-cli " + path_ + (synopsis_.empty() ? "" : " ") + synopsis_ +
                     "\n\n" + description_ + "\n";
  constexpr size_t kWidth = 26;
  if (!positional_lines_.empty()) {
    text += "\narguments:\n";
    for (const auto& l : positional_lines_) text += Padded(l.left, kWidth) + l.text + "\n";
  }
  text += "\noptions:\n";
  for (const auto& l : option_lines_) text += Padded(l.left, kWidth) + l.text + "\n";
  text += Padded("-h, --help", kWidth) + "show this help\n";
  text += "\nA value that begins with '-' can be given after \"--\".\n";
  return text;
}

void CliCommand::Usage(const std::string& text) const {
  // Carries path_ so RunCli can point to this command's --help.
  throw CliUsageError(text, path_);
}

bool CliCommand::Parse(const std::vector<std::string>& args, size_t min_positional,
                       size_t max_positional) {
  if (AsksForHelp(args)) {
    std::cout << HelpText();
    return false;
  }
  // The parser treats the first element as the program name, so one is prepended.
  QStringList list{QStringLiteral("benchwick-cli")};
  for (const auto& a : args) list << QString::fromStdString(a);
  if (!parser_.parse(list)) Usage(parser_.errorText().toStdString());
  // Cleared so a second Parse on the same command keeps no earlier positionals.
  positional_.clear();
  for (const QString& p : parser_.positionalArguments()) positional_.push_back(p.toStdString());
  if (positional_.size() < min_positional)
    Usage("too few arguments: benchwick-cli " + path_ + " " + synopsis_);
  if (positional_.size() > max_positional)
    Usage("unexpected argument \"" + positional_[max_positional] + "\"");
  return true;
}

bool CliCommand::Has(const QString& name) const {
  return parser_.isSet(name);
}

std::string CliCommand::Get(const QString& name) const {
  return parser_.value(name).toStdString();
}

std::vector<std::string> CliCommand::All(const QString& name) const {
  std::vector<std::string> out;
  for (const QString& v : parser_.values(name)) out.push_back(v.toStdString());
  return out;
}

int Dispatch(const std::string& path, std::span<const CliVerb> verbs,
             const std::vector<std::string>& args) {
  auto help = [&] {
    std::string text = "usage: benchwick-cli " + path + (path.empty() ? "" : " ") +
                       "COMMAND [ARGUMENTS]\n\ncommands:\n";
    for (const CliVerb& v : verbs) text += Padded(v.name, 12) + v.summary + "\n";
    text += "\n\"benchwick-cli " + path + (path.empty() ? "" : " ") +
            "COMMAND --help\" shows the usage of one.\n";
    return text;
  };
  // Only the first word is checked; a --help after a verb is left to that verb's own Parse.
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << help();
    return kExitOk;
  }
  const std::string where = path.empty() ? "" : path + " ";
  if (args.empty()) throw CliUsageError("no " + where + "command given", path);
  for (const CliVerb& v : verbs)
    if (args[0] == v.name) return v.run({args.begin() + 1, args.end()});
  throw CliUsageError("unknown " + where + "command \"" + args[0] + "\"", path);
}

void SetSubject(const std::string& file) {
  g_subject = file;
}

void PrintError(const std::string& text) {
  std::cerr << "benchwick-cli: " << text << "\n";
}

int RunCli(const std::function<int()>& body) {
  // An engine error that would halt the desktop program ends the command with 1; its own code
  // goes into the message, never into the exit status (shells read 126 and above as signals).
  tz::SetHaltHandler([](int code, const std::string& text, const std::string& detail) {
    std::string line = detail + " (error " + std::to_string(code) + ": " + text + ")";
    // Same prefix rule as the EngineException path below.
    if (!g_subject.empty() && detail.find(g_subject) == std::string::npos)
      line = g_subject + ": " + line;
    // A bulk append cut short is undone before the command ends.
    tz::RollBackActiveAppends();
    PrintError(line);
    std::cerr.flush();
    // The handler ends the process itself, so a halt never returns to the engine or reaches the
    // catch blocks below.
    std::exit(kExitFailure);
  });
  try {
    return body();
  } catch (const CliUsageError& e) {
    const std::string where = e.command().empty() ? "" : " " + e.command();
    PrintError(std::string(e.what()) + " (see benchwick-cli" + where + " --help)");
    return kExitUsage;
  } catch (const tz::EngineException& e) {
    std::string line = e.detail() + " (error " + std::to_string(e.code()) + ": " +
                       tz::StandardText(e.code()) + ")";
    if (!g_subject.empty() && e.detail().find(g_subject) == std::string::npos)
      line = g_subject + ": " + line;
    PrintError(line);
    return kExitFailure;
  } catch (const std::exception& e) {
    PrintError(e.what());
    return kExitFailure;
  }
}

int64_t ParseWhole(const CliCommand& command, const std::string& text, const std::string& what,
                   int64_t lo, int64_t hi) {
  // Reset so that ERANGE reflects only this strtoll call.
  errno = 0;
  char* end = nullptr;
  const long long n = std::strtoll(text.c_str(), &end, 10);
  // Rejects empty text, trailing characters ("12x"), overflow and out-of-range values; strtoll
  // skips leading whitespace and takes a sign, so " -3" is accepted when lo allows it.
  if (text.empty() || *end != '\0' || errno == ERANGE || n < lo || n > hi)
    command.Usage(what + " \"" + text + "\" is not a whole number from " + std::to_string(lo) +
                  " to " + std::to_string(hi));
  return n;
}

}  // namespace bw::cli
