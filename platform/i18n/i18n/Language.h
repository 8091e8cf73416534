// The language dispatcher and translation tables. Languages are numbered
// from 1: 1 Portuguese, 2 Spanish, 3 English. Windows with a translation
// table follow the dispatcher; the platform's own texts (message-dialog
// captions and buttons, file and printer dialog titles, the report layer's
// messages and the page viewer's status, the database component's
// connection errors) and the grid and editor controls' texts come from
// tables here.
#pragma once
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace korva::i18n {

enum : int { Portuguese = 1, Spanish = 2, English = 3 };

class TLanguageDispatcher {
public:
  TLanguageDispatcher();
  int ActiveLanguage() const { return active_; }
  // Values outside 1..NumOfLanguages are clamped to the nearest language.
  void SetActiveLanguage(int language);
  int NumOfLanguages() const { return static_cast<int>(names_.size()); }
  const std::vector<std::string>& LanguageNames() const { return names_; }
  std::string Language() const { return names_[static_cast<size_t>(active_ - 1)]; }

  // Called with the new language after every change; returns a handle.
  int Subscribe(std::function<void(int)> listener);
  void Unsubscribe(int handle);

private:
  int active_ = 1;
  std::vector<std::string> names_;
  std::map<int, std::function<void(int)>> listeners_;
  int next_ = 1;
};

TLanguageDispatcher& Dispatcher();

// A table of items, each with one text per language (in language order).
class TTranslationTable {
public:
  void Add(const std::string& item, std::vector<std::string> texts);
  // The item's text in the language; the first language's when missing.
  std::string Get(std::string_view item, int language) const;
  bool Has(std::string_view item) const;
  const std::map<std::string, std::vector<std::string>, std::less<>>& Items() const { return items_; }

private:
  std::map<std::string, std::vector<std::string>, std::less<>> items_;
};

// The platform's own texts, keyed by their English form ("Warning",
// "&Yes", "Page %1 of %2", ...), in the active language.
std::string Text(std::string_view english);
// The same with %1, %2, ... replaced by the arguments in order.
std::string Text(std::string_view english, std::initializer_list<std::string> args);
TTranslationTable& PlatformTexts();

// Texts of the grid and editor controls, by identifier ("GridTotal",
// "DateToday", ...), with Portuguese defaults; a localizer file may
// replace them.
std::string ControlText(std::string_view id);
void SetControlText(const std::string& id, const std::string& text);
// Loads a localizer file: INI sections named by locale number, each with
// id=text lines, plus an optional "Custom Resource Strings" section applied
// on top. Takes the section at `languageIndex` (0-based, clamped to those
// present). Returns false when the file cannot be read.
bool LoadLocalizerFile(const std::string& path, int languageIndex);

}  // namespace korva::i18n
