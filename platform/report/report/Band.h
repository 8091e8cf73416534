// Bands hold the components of one horizontal strip of a report; groups
// pair a header and a footer band around the rows that share a break value.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "report/Components.h"

namespace korva::report {

class TReport;

enum class BandKind { Header, GroupHeader, Detail, GroupFooter, Summary, Footer };
// A dynamic band grows to fit its stretching memos and may split over pages.
enum class PrintHeight { Static, Dynamic };

class TBand {
public:
  TBand(BandKind kind, std::string name) : Name(std::move(name)), kind_(kind) {}
  virtual ~TBand();
  TBand(const TBand&) = delete;
  TBand& operator=(const TBand&) = delete;

  BandKind Kind() const { return kind_; }
  // The report the band is placed in (null while it is in none).
  TReport* Report() const { return report_; }
  class TGroup* Group() const { return group_; }

  std::string Name;
  double Height = 0;
  PrintHeight PrintHeight_ = PrintHeight::Static;
  bool Visible = true;
  // Runs before each print of the band, before its height is measured.
  std::function<void(TBand&)> BeforePrint;

  // Adds a component of type T, owned by the band; inside `region` it
  // hides with the region.
  template <class T>
  T& Add(std::string name, TRegion* region = nullptr) {
    auto c = std::make_unique<T>(std::move(name));
    T& ref = *c;
    Insert(c.get(), region);
    owned_.push_back(std::move(c));
    return ref;
  }
  // Places a component owned elsewhere (by a window, say) on the band; it
  // leaves the band when it is destroyed.
  void Insert(TPrintable* c, TRegion* region = nullptr);
  void Remove(TPrintable* c);
  const std::vector<TPrintable*>& Components() const { return components_; }
  TPrintable* Find(std::string_view name) const;

private:
  friend class TReport;
  friend class TGroup;
  friend class TPrintable;
  std::vector<TPrintable*> components_;  // drawing order
  std::vector<std::unique_ptr<TPrintable>> owned_;
  TReport* report_ = nullptr;
  class TGroup* group_ = nullptr;
  BandKind kind_;
  bool dying_ = false;
};

class TGroup {
public:
  explicit TGroup(std::string name);
  virtual ~TGroup();
  TGroup(const TGroup&) = delete;
  TGroup& operator=(const TGroup&) = delete;

  std::string Name;
  // The group breaks when the text shown by BreakComponent changes, or,
  // without one, when the value of the field BreakName changes.
  TDBText* BreakComponent = nullptr;
  std::string BreakName;
  // Every instance starts on a new page (the first one only when the page
  // already has rows of its own).
  bool NewPage = false;
  // The header prints again at the top of each page the group continues on.
  bool ReprintOnSubsequentPage = true;
  // One outline node per group instance.
  bool OutlineNodes = true;

  TBand& Header() { return *header_; }
  TBand& Footer() { return *footer_; }
  const TBand& Header() const { return *header_; }
  const TBand& Footer() const { return *footer_; }
  TReport* Report() const { return report_; }
  // Puts a band owned elsewhere in place of the group's own header or
  // footer (by its kind); it leaves when it is destroyed.
  void SetBand(TBand* band);

private:
  friend class TReport;
  friend class TBand;
  void Attach(TBand* band);
  void BandGone(TBand* band);
  std::unique_ptr<TBand> ownHeader_, ownFooter_;
  TBand* header_;
  TBand* footer_;
  TReport* report_ = nullptr;
  bool dying_ = false;
};

}  // namespace korva::report
