// Shared helpers of the storage tests: a scratch folder per test and whole-file reads.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace bwtest {

class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "bwtest-XXXXXX").string();
    path_ = mkdtemp(tmpl.data());
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Runs a shell command; returns its exit status and fills out with its standard output.
inline int RunCommand(const std::string& cmd, std::string* out = nullptr) {
  std::string full = cmd;
  FILE* p = popen(full.c_str(), "r");
  if (!p) return -1;
  std::string text;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
  int status = pclose(p);
  if (out) *out = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline bool HaveTool(const std::string& name) {
  return RunCommand("command -v " + name + " >/dev/null 2>&1") == 0;
}

inline std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  return out + "'";
}

#ifdef BW_CLI
struct CliResult {
  int status = -1;
  std::string out, err;
};

// Runs benchwick-cli with `args` (shell words) in `dir`, stdout and stderr kept apart.
inline CliResult RunCli(const TempDir& dir, const std::string& args) {
  CliResult r;
  const std::string errfile = dir.File("stderr.txt");
  r.status = RunCommand("cd " + Quote(dir.path()) + " && " + std::string(BW_CLI) + " " + args +
                            " 2>" + Quote(errfile),
                        &r.out);
  r.err = ReadAll(errfile);
  return r;
}

// The desktop commands are built only with the Qt layers; the top-level help lists them.
inline bool HasCliCommand(const TempDir& dir, const std::string& name) {
  return RunCli(dir, "--help").out.find("  " + name + " ") != std::string::npos;
}
#endif

}  // namespace bwtest
