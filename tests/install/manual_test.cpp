// The manual pages and the programs' --help name the same commands and the
// same options, each written the same way (option and argument), and carry
// the same version: an option added to one and not the other fails here.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iomanip>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Terms = std::set<std::string>;

std::string Output(const std::string& command) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  const int status = ::pclose(p);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
  return out;
}

// The entries of a --help text: lines indented by exactly two blanks, each
// entry ending where two blanks part it from its description.
Terms HelpTerms(const std::string& help) {
  Terms terms;
  std::istringstream in(help);
  for (std::string line; std::getline(in, line);) {
    if (line.size() < 3 || line.compare(0, 2, "  ") != 0 || line[2] == ' ') continue;
    const std::string entry = line.substr(2, line.find("  ", 2) - 2);
    terms.insert(entry);
  }
  return terms;
}

// One macro line of the page as printed: fonts and escapes removed, the
// arguments of a one-font macro apart by blanks, of an alternating one
// joined.
std::string RoffText(const std::string& line) {
  std::string macro, rest = line;
  if (!line.empty() && line[0] == '.') {
    const auto sp = line.find(' ');
    macro = line.substr(1, sp == std::string::npos ? std::string::npos : sp - 1);
    rest = sp == std::string::npos ? "" : line.substr(sp + 1);
  }
  std::vector<std::string> args;
  for (std::size_t i = 0; i < rest.size();) {
    if (rest[i] == ' ') {
      ++i;
    } else if (rest[i] == '"') {
      const auto end = rest.find('"', i + 1);
      args.push_back(rest.substr(i + 1, end - i - 1));
      i = end == std::string::npos ? rest.size() : end + 1;
    } else {
      const auto end = rest.find(' ', i);
      args.push_back(rest.substr(i, end - i));
      i = end == std::string::npos ? rest.size() : end;
    }
  }
  const bool joined = macro.size() == 2;  // BI, BR, IR, ...
  std::string text;
  for (const auto& a : args) text += (text.empty() || joined ? "" : " ") + a;
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      plain += text[i];
    } else if (text[i + 1] == 'f') {
      i += 2;  // \fB, \fI, \fR, \fP
    } else if (text[i + 1] == '&') {
      ++i;
    } else {
      plain += text[++i];  // \- and the like
    }
  }
  return plain;
}

struct Page {
  std::vector<std::string> lines;
  explicit Page(const std::string& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }
  // The tags of the .TP entries under the heading ".SH NAME" or ".SS NAME",
  // up to the next heading.
  Terms Tags(const std::string& heading) const {
    Terms tags;
    bool in = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string& l = lines[i];
      if (l.rfind(".SH", 0) == 0 || l.rfind(".SS", 0) == 0) in = RoffText(l) == heading;
      else if (in && l == ".TP" && i + 1 < lines.size()) tags.insert(RoffText(lines[i + 1]));
    }
    return tags;
  }
  // The .SS headings under ".SH NAME".
  Terms Subsections(const std::string& heading) const {
    Terms names;
    bool in = false;
    for (const auto& l : lines) {
      if (l.rfind(".SH", 0) == 0) in = RoffText(l) == heading;
      else if (in && l.rfind(".SS", 0) == 0) names.insert(RoffText(l));
    }
    return names;
  }
  std::string Version() const {
    std::istringstream th(lines.empty() ? "" : lines[0]);
    for (std::string w; th >> std::quoted(w);)
      if (w.rfind("korva ", 0) == 0) return w.substr(6);
    return {};
  }
};

Terms Union(Terms a, const Terms& b) {
  a.insert(b.begin(), b.end());
  return a;
}

TEST(Manual, KorvaHostsHelpAndManualNameTheSameCommandsAndOptions) {
  const Page page(KORVA_MAN_DIR "/korva-host.1");
  const Terms top = HelpTerms(Output(KORVA_HOST_EXE " --help"));
  EXPECT_EQ(top, Union(page.Subsections("COMMANDS"), page.Tags("OPTIONS")));
  for (const auto& command : page.Subsections("COMMANDS")) {
    SCOPED_TRACE(command);
    EXPECT_EQ(HelpTerms(Output(KORVA_HOST_EXE " " + command + " --help")), page.Tags(command));
  }
  EXPECT_EQ(Output(KORVA_HOST_EXE " --version"), "korva-host " + page.Version() + "\n");
}

TEST(Manual, KorvaSqlsHelpAndManualNameTheSameOptions) {
  const Page page(KORVA_MAN_DIR "/korva-sql.1");
  EXPECT_EQ(HelpTerms(Output(KORVA_SQL_EXE " --help")), page.Tags("OPTIONS"));
  EXPECT_EQ(Output(KORVA_SQL_EXE " --version"), "korva-sql " + page.Version() + "\n");
}

}  // namespace
