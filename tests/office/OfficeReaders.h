// Readers of workbook files that share nothing with the writer: LibreOffice
// in headless mode converts them to CSV (the values as a user sees them,
// formatted), and python3-openpyxl tells sheet names, column widths and
// the type of each cell. Also a scratch folder and running a program.
#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "TextPattern.h"

namespace korva::testing {

namespace fs = std::filesystem;

class Scratch {
public:
  explicit Scratch(const char* tag = "korva-office-test") {
    std::string tmpl = (fs::temp_directory_path() / (std::string(tag) + "-XXXXXX")).string();
    if (!::mkdtemp(tmpl.data())) std::abort();
    path_ = tmpl;
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  const fs::path& Path() const { return path_; }

private:
  fs::path path_;
};

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Run {
  int status = -1;  // exit status; -1 when it did not exit normally
  std::string out, err;
};

// Runs a program without a shell; `env` entries NAME=VALUE are set in the
// child, "NAME=" removes NAME.
inline Run RunProgram(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                      const std::string& dir = {}) {
  Scratch io("korva-run");
  const std::string outPath = io.File("out"), errPath = io.File("err");
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (!std::freopen(outPath.c_str(), "w", stdout) || !std::freopen(errPath.c_str(), "w", stderr)) ::_exit(127);
    if (!std::freopen("/dev/null", "r", stdin)) ::_exit(127);
    for (const auto& e : env) {
      const auto eq = e.find('=');
      if (eq + 1 == e.size()) ::unsetenv(e.substr(0, eq).c_str());
      else ::setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
    }
    if (!dir.empty() && ::chdir(dir.c_str()) != 0) ::_exit(127);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  Run r;
  int st = 0;
  ::waitpid(pid, &st, 0);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  r.out = ReadFile(outPath);
  r.err = ReadFile(errPath);
  return r;
}

// A PDF's text laid out as on the page (pdftotext), with the times of
// printing in the footers masked: two printings of a report compare equal.
inline std::string PdfText(const std::string& pdf) {
  const std::string text = RunProgram({"/usr/bin/pdftotext", "-layout", pdf, "-"}).out;
  static const Pattern quando("\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d");
  return quando.Replace(text, "dd/mm/aaaa hh:nn:ss");
}

using CsvRows = std::vector<std::vector<std::string>>;

inline CsvRows ParseCsv(const std::string& text) {
  CsvRows rows;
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
      row.push_back(field), field.clear(), any = true;
    } else if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      row.push_back(field), field.clear();
      rows.push_back(row), row.clear();
      any = false;
    } else {
      field += c, any = true;
    }
  }
  if (any || !field.empty()) row.push_back(field), rows.push_back(row);
  return rows;
}

// Converts the first sheet of each workbook to CSV in one LibreOffice run
// (it starts slowly: convert everything a test needs at once). Text is
// UTF-8, cells as shown. The files' names must differ.
inline std::map<std::string, CsvRows> ConvertWithLibreOffice(const std::vector<std::string>& files,
                                                            const std::string& workDir) {
  const std::string out = workDir + "/csv", profile = workDir + "/lo-profile";
  fs::create_directories(out);
  std::vector<std::string> args = {"/usr/bin/soffice", "-env:UserInstallation=file://" + profile, "--headless",
                                   "--norestore", "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76,1",
                                   "--outdir", out};
  args.insert(args.end(), files.begin(), files.end());
  const Run r = RunProgram(args, {"HOME=" + workDir});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  std::map<std::string, CsvRows> result;
  for (const auto& f : files) {
    const fs::path csv = fs::path(out) / (fs::path(f).stem().string() + ".csv");
    EXPECT_TRUE(fs::exists(csv)) << "LibreOffice did not convert " << f << "\n" << r.out << r.err;
    result[f] = ParseCsv(ReadFile(csv.string()));
  }
  return result;
}

struct WorkbookCell {
  std::string kind;  // number, date, text, bool, other
  std::string value;
  std::string format;
};

struct WorkbookSheet {
  std::string name;
  std::map<std::pair<int, int>, WorkbookCell> cells;  // (row, column), from 1
  std::map<int, double> widths;                       // sized columns, from 1
  const WorkbookCell* At(int row, int col) const {
    auto it = cells.find({row, col});
    return it == cells.end() ? nullptr : &it->second;
  }
  int Rows() const { return cells.empty() ? 0 : cells.rbegin()->first.first; }
};

inline std::string Unescape(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 == s.size()) {
      out += s[i];
      continue;
    }
    const char n = s[++i];
    out += n == 't' ? '\t' : n == 'n' ? '\n' : n == 'r' ? '\r' : n;
  }
  return out;
}

// The sheets of a workbook as openpyxl reads them.
inline std::vector<WorkbookSheet> ReadWithOpenpyxl(const std::string& file) {
  const Run r = RunProgram({"/usr/bin/python3", KORVA_SOURCE_DIR "/tests/office/read_workbook.py", file});
  EXPECT_EQ(r.status, 0) << r.err;
  std::vector<WorkbookSheet> sheets;
  std::istringstream in(r.out);
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
      f.push_back(line.substr(start, tab - start));
    f.push_back(line.substr(start));
    if (f[0] == "sheet") sheets.push_back({Unescape(f[1]), {}, {}});
    else if (f[0] == "width" && !sheets.empty()) sheets.back().widths[std::stoi(f[1])] = std::stod(f[2]);
    else if (f[0] == "cell" && !sheets.empty() && f.size() == 6)
      sheets.back().cells[{std::stoi(f[1]), std::stoi(f[2])}] = {f[3], Unescape(f[4]), Unescape(f[5])};
  }
  return sheets;
}

}  // namespace korva::testing
