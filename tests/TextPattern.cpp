/*
 * Compiles an ECMAScript expression once per Pattern and runs searches, whole-text matches and
 * replacements with it, returning matches as plain strings; PdfInfoPages uses it to read a page
 * count.
 */
#include "TextPattern.h"

#include <regex>

namespace korva::testing {

struct Pattern::Compiled {
  std::regex re;
};

namespace {
// Index 0 is the whole match. A group that took no part becomes an empty string, so later groups
// keep their numbers: "(a)|(b)" on "b" gives "b", "", "b".
std::vector<std::string> Groups(const std::smatch& m) {
  std::vector<std::string> out;
  out.reserve(m.size());
  for (const auto& g : m) out.push_back(g.matched ? g.str() : std::string());
  return out;
}
}  // namespace

Pattern::Pattern(const std::string& expression, bool ignoreCase)
    : compiled_(std::make_shared<const Compiled>(Compiled{
          std::regex(expression, ignoreCase ? std::regex::ECMAScript | std::regex::icase : std::regex::ECMAScript)})) {}

std::optional<std::vector<std::string>> Pattern::Search(const std::string& text) const {
  std::smatch m;
  if (!std::regex_search(text, m, compiled_->re)) return std::nullopt;
  return Groups(m);
}

std::vector<std::vector<std::string>> Pattern::SearchAll(const std::string& text) const {
  std::vector<std::vector<std::string>> out;
  for (std::sregex_iterator i(text.begin(), text.end(), compiled_->re), end; i != end; ++i) out.push_back(Groups(*i));
  return out;
}

// The whole text must match, unlike Search: "b" is found in "abc" but does not match it.
bool Pattern::Matches(const std::string& text) const { return std::regex_match(text, compiled_->re); }

std::string Pattern::Replace(const std::string& text, const std::string& format) const {
  return std::regex_replace(text, compiled_->re, format);
}

// Returns -1 when no page count is found.
int PdfInfoPages(const std::string& pdfinfoOutput) {
  static const Pattern pages("Pages:\\s+(\\d+)");
  const auto m = pages.Search(pdfinfoOutput);
  return m ? std::stoi((*m)[1]) : -1;
}

}  // namespace korva::testing
