// Regular expressions for the tests: finding, matching and replacing in the
// texts the programs print (pdfinfo, pdftotext, DDL). <regex> is the
// slowest standard header to compile, so only TextPattern.cpp includes it.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace korva::testing {

// An ECMAScript regular expression, compiled once.
class Pattern {
public:
  explicit Pattern(const std::string& expression, bool ignoreCase = false);

  // The first match in text: [0] the whole match, then each group ("" for
  // a group that took no part); nullopt when nothing matches.
  std::optional<std::vector<std::string>> Search(const std::string& text) const;
  // Every match in text, in order, each as Search gives it.
  std::vector<std::vector<std::string>> SearchAll(const std::string& text) const;
  // Whether the whole of text matches.
  bool Matches(const std::string& text) const;
  // text with every match replaced by format ($1 names a group).
  std::string Replace(const std::string& text, const std::string& format) const;

private:
  struct Compiled;
  std::shared_ptr<const Compiled> compiled_;
};

// The page count pdfinfo prints ("Pages: N"), or -1 without one.
int PdfInfoPages(const std::string& pdfinfoOutput);

}  // namespace korva::testing
