// Test helpers for the database tests: a scratch folder, running the host's
// programs without a shell, and reading their CSV output.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "rtl/Exceptions.h"

namespace korva::host::testing {

namespace fs = std::filesystem;

class ScratchDir {
public:
  ScratchDir() {
    std::string tmpl = (fs::temp_directory_path() / "korva-host-test-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
  }
  ~ScratchDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  const fs::path& Path() const { return path_; }

private:
  fs::path path_;
};

struct ProcessResult {
  int status = -1;   // exit status, or -1 when it did not exit normally
  std::string out, err;
};

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs a program with the given arguments (no shell involved); `env` entries
// NAME=VALUE are added to the environment, entries "NAME=" remove NAME.
// With `input`, that text is its standard input (not a terminal).
inline ProcessResult RunProgram(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                                const std::optional<std::string>& input = std::nullopt) {
  ScratchDir io;
  const std::string outPath = io.File("out"), errPath = io.File("err"), inPath = io.File("in");
  if (input) std::ofstream(inPath) << *input;
  const pid_t pid = ::fork();
  if (pid == 0) {
    if ((input && !std::freopen(inPath.c_str(), "r", stdin)) || !std::freopen(outPath.c_str(), "w", stdout) ||
        !std::freopen(errPath.c_str(), "w", stderr))
      ::_exit(127);
    for (const auto& e : env) {
      const auto eq = e.find('=');
      if (eq + 1 == e.size()) ::unsetenv(e.substr(0, eq).c_str());
      else ::setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
    }
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ProcessResult r;
  int st = 0;
  ::waitpid(pid, &st, 0);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  r.out = ReadAll(outPath);
  r.err = ReadAll(errPath);
  return r;
}

// The message of the exception `f` throws, "" when it throws none.
inline std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const Exception& e) {
    return e.Message;
  }
  return "";
}

// The programs under test, as the build made them.
inline std::string Tool(std::string_view name) { return name == "korva-sql" ? KORVA_SQL_EXE : KORVA_HOST_EXE; }

// RFC 4180 records: quoted fields may hold commas, quotes and line breaks.
inline std::vector<std::vector<std::string>> ParseCsv(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string field;
  bool quoted = false, any = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') field += '"', ++i;
      else if (c == '"') quoted = false;
      else field += c;
    } else if (c == '"') {
      quoted = any = true;
    } else if (c == ',') {
      row.push_back(std::move(field));
      field.clear();
      any = true;
    } else if (c == '\n') {
      row.push_back(std::move(field));
      field.clear();
      rows.push_back(std::move(row));
      row.clear();
      any = false;
    } else if (c != '\r') {
      field += c;
      any = true;
    }
  }
  if (any) {
    row.push_back(std::move(field));
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace korva::host::testing
