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
  TBand(TReport& report, BandKind kind, std::string name, class TGroup* group = nullptr)
      : Name(std::move(name)), report_(&report), group_(group), kind_(kind) {}
  TBand(const TBand&) = delete;
  TBand& operator=(const TBand&) = delete;

  BandKind Kind() const { return kind_; }
  TReport& Report() const { return *report_; }
  class TGroup* Group() const { return group_; }

  std::string Name;
  double Height = 0;
  PrintHeight PrintHeight_ = PrintHeight::Static;
  bool Visible = true;
  // Runs before each print of the band, before its height is measured.
  std::function<void(TBand&)> BeforePrint;

  // Adds a component of type T; inside `region` it hides with the region.
  template <class T>
  T& Add(std::string name, TRptRegion* region = nullptr) {
    auto c = std::make_unique<T>(std::move(name));
    T& ref = *c;
    Adopt(std::move(c), region);
    return ref;
  }
  const std::vector<std::unique_ptr<TRptComponent>>& Components() const { return components_; }
  TRptComponent* Find(std::string_view name) const;

private:
  void Adopt(std::unique_ptr<TRptComponent> c, TRptRegion* region);
  std::vector<std::unique_ptr<TRptComponent>> components_;
  TReport* report_;
  class TGroup* group_;
  BandKind kind_;
};

class TGroup {
public:
  TGroup(TReport& report, std::string name);
  TGroup(const TGroup&) = delete;
  TGroup& operator=(const TGroup&) = delete;

  std::string Name;
  // The group breaks when the text shown by BreakComponent changes, or,
  // without one, when the value of the field BreakName changes.
  TRptDBText* BreakComponent = nullptr;
  std::string BreakName;
  // Every instance starts on a new page (the first one only when the page
  // already has rows of its own).
  bool NewPage = false;
  // The header prints again at the top of each page the group continues on.
  bool ReprintOnSubsequentPage = true;
  // One outline node per group instance.
  bool OutlineNodes = true;

  TBand& Header() { return header_; }
  TBand& Footer() { return footer_; }
  const TBand& Header() const { return header_; }
  const TBand& Footer() const { return footer_; }

private:
  TBand header_;
  TBand footer_;
};

}  // namespace korva::report
