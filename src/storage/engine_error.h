// Engine errors: every failure of the table engine carries a numeric code and a detail text.
// The engine never ends the program itself; errors that must stop the program are handed to a
// halt handler that the application installs.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

namespace tz {

// Thrown inside the engine; the table object decides whether it is recorded or fatal.
class EngineException : public std::runtime_error {
 public:
  EngineException(int code, std::string detail);
  int code() const { return code_; }
  const std::string& detail() const { return detail_; }

 private:
  int code_;
  std::string detail_;
};

// "Dataset error: ..." and the dataset framework's own messages.
class DatasetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The standard text of an engine or operating-system code ("File not found", ...).
std::string StandardText(int code);

struct LastError {
  int code = 0;
  std::string detail;
};

// The engine keeps the last error it met (recorded or fatal).
const LastError& GetLastError();
void ClearLastError();
void RecordError(int code, const std::string& detail);

// Called for an error outside the guarded operations: the application shows
// "Program halted." with the standard text and detail and ends with the code. When the handler
// returns (tests), the engine throws the EngineException on to unwind the operation.
using HaltHandler =
    std::function<void(int code, const std::string& standard_text, const std::string& detail)>;
void SetHaltHandler(HaltHandler handler);
[[noreturn]] void Halt(const EngineException& e);

// Warnings ("Lock failed [Post]", the corrected-definition message, ...) go to a plain message
// box and the work goes on. Default: written to stderr.
using WarningHandler = std::function<void(const std::string& text)>;
void SetWarningHandler(WarningHandler handler);
void Warn(const std::string& text);

}  // namespace tz
