/*
 * Keeps the engine's error plumbing: a fixed table from numeric codes to standard texts, one
 * last-error slot, and optional halt and warning callbacks held in file-scope globals. Halt
 * records the error and hands the code, its standard text and the detail to the halt handler, or
 * writes them to stderr. It then throws the exception, so it never returns normally. Warn only
 * reports.
 */
#include "storage/engine_error.h"

#include <cstring>
#include <iostream>
#include <map>

namespace tz {

EngineException::EngineException(int code, std::string detail)
    : std::runtime_error(detail), code_(code), detail_(std::move(detail)) {}

// The map is built once, on the first call; codes missing from it give "Error <code>", so 999
// gives "Error 999".
std::string StandardText(int code) {
  static const std::map<int, const char*> texts = {
      {2, "File not found"},
      {3, "Path not found"},
      {4, "Too many open files"},
      {5, "File access denied"},
      {6, "Invalid file handle"},
      {12, "Invalid file access code"},
      {15, "Invalid drive number"},
      {16, "Cannot remove current directory"},
      {17, "Cannot rename across drives"},
      {18, "No more files"},
      {19, "Disk write-protected"},
      {21, "Drive not ready"},
      {23, "CRC error in data"},
      {25, "Disk seek error"},
      {27, "Sector not found"},
      {28, "Printer out of paper"},
      {29, "Write fault"},
      {30, "Read fault"},
      {31, "General failure"},
      {32, "File sharing violation"},
      {33, "File lock violation"},
      {39, "Disk full"},
      {100, "Disk read error"},
      {101, "Disk write error (probable cause: Disk Full)."},
      {102, "File not assigned"},
      {103, "File not open"},
      {104, "File not open for input"},
      {105, "File not open for output"},
      {106, "Invalid numeric format"},
      {200, "Division by zero"},
      {201, "Range check error"},
      {202, "Stack overflow error"},
      {203, "Heap overflow error"},
      {204, "Invalid pointer operation"},
      {205, "Floating point overflow"},
      {206, "Floating point underflow"},
      {207, "Invalid floating point operation"},
      {210, "Not a dBASE data file"},
      {211, "Invalid database field type encountered"},
      {212, "Request beyond range"},
      {213, "End of file found unexpectedly"},
      {214, "File already in use"},
      {215, "No database in use"},
      {217, "Insufficient memory"},
      {220, "Invalid parameter"},
      {221, "Index file not open"},
      {222, "Corrupted index file"},
      {223, "Index version mismatch"},
      {225, "Exclusive Use() required"},
      {227, "Insufficient disk space "},
      {254, "Wrong parser return type"},
      {266, "Incorrect key length"},
      {351, "Expression syntax error"},
      {358, "Error during evaluation"},
      {1103, "Invalid Operation "},
      {1200, "Record not locked"},
  };
  auto it = texts.find(code);
  if (it != texts.end()) return it->second;
  return "Error " + std::to_string(code);
}

namespace {
// Process-wide state shared by every caller: the last error and the two installed callbacks. An
// empty callback means the stderr fallback below is used.
LastError g_last;
HaltHandler g_halt;
WarningHandler g_warn;
}  // namespace

const LastError& GetLastError() {
  return g_last;
}
void ClearLastError() {
  g_last = {};
}
void RecordError(int code, const std::string& detail) {
  g_last = {code, detail};
}

void SetHaltHandler(HaltHandler handler) {
  g_halt = std::move(handler);
}

// The error is recorded before it is reported, so a handler that calls GetLastError already sees
// it. If the handler returns, the exception is still thrown, so the caller's operation unwinds
// instead of going on.
void Halt(const EngineException& e) {
  RecordError(e.code(), e.detail());
  if (g_halt) {
    g_halt(e.code(), StandardText(e.code()), e.detail());
  } else {
    std::cerr << "Program halted.\n" << StandardText(e.code()) << "\n" << e.detail() << "\n";
  }
  throw e;
}

void SetWarningHandler(WarningHandler handler) {
  g_warn = std::move(handler);
}

// Unlike Halt, this records nothing and throws nothing; the work goes on after the text is shown.
void Warn(const std::string& text) {
  if (g_warn) {
    g_warn(text);
  } else {
    std::cerr << text << "\n";
  }
}

}  // namespace tz
