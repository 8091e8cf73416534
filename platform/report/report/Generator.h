// Turns a report and its pipeline's rows into pages, one page at a time, so
// a viewer can show the first page before the rest exists and a PDF or a
// printer can take each page as soon as it is complete. The generator places
// bands, breaks pages and groups; the components print themselves.
#pragma once
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "report/Page.h"
#include "report/Printing.h"
#include "report/Report.h"

namespace korva::report {

class TTextEngine;

class TPageGenerator : private TPrintContext {
public:
  TPageGenerator(TReport& report, std::shared_ptr<TFontTable> fonts);
  ~TPageGenerator() override;
  TPageGenerator(const TPageGenerator&) = delete;
  TPageGenerator& operator=(const TPageGenerator&) = delete;

  // Runs the report's BeforePrint and moves the pipeline to its first row.
  void Start();
  // The next complete page, or null when the report has no more pages.
  // A failure (a BeforePrint handler raising, the data set failing) ends
  // the generation and reaches the caller.
  std::unique_ptr<TPage> NextPage();
  bool Finished() const { return phase_ == Phase::Done && ready_.empty(); }
  int PagesStarted() const { return pageNo_; }
  // Outline nodes of the pages handed out so far (and possibly the next).
  const std::vector<OutlineNode>& Outline() const { return outline_; }
  const std::shared_ptr<TFontTable>& Fonts() const { return fonts_; }

private:
  enum class Phase { Idle, Begin, Rows, Summary, Done };
  struct GroupState {
    std::string value;
    bool open = false;
    int node = -1;
  };

  // TPrintContext
  int FieldSlot(const DataPipeline* pipeline, const std::string& field) override;
  const Variant& FieldValue(int slot, const DataPipeline* pipeline, const std::string& field) override;
  void AddCalc(TDBCalc& calc) override { calcs_.push_back(&calc); }
  const TReport& Report() const override { return report_; }
  int PageNo() const override { return pageNo_; }
  TDateTime PrintedAt() const override { return printedAt_; }
  TPage& Page() override { return *page_; }
  TTextEngine& Text() override { return text_; }
  void AddText(double x, double y, double w, double h, const FontStyle& font, TextAlign align,
               std::string_view s) override;

  void Step();
  void StartPage();
  void EndPage();
  void NewPage();
  bool PageFresh() const;
  void PrintBand(TBand& band);
  void PrintWhole(TBand& band);  // page header and footer, reprinted headers
  void PrintGroupHeader(int index);
  void OpenGroups(int from);
  int BreakLevel();
  // Runs the band's BeforePrint and has its shown components measure it;
  // false when the band does not print.
  bool Measure(TBand& band, TBandMeasure& m);
  void Emit(TBand& band, const TBandMeasure& m, double from, double to);
  void NotePageNode();
  void Advance();
  void LoadRow(std::vector<Variant>& row);
  std::string_view BreakValue(int group);

  TReport& report_;
  TTextEngine& text_;
  std::shared_ptr<TFontTable> fonts_;
  Phase phase_ = Phase::Idle;

  // Rows: the fields the layout reads, loaded once per row; the previous
  // row stays at hand for group footers, which print after the break.
  ReportDataSet* ds_ = nullptr;
  bool noPipeline_ = false;
  bool eof_ = true;
  struct Slot { int field; FieldKind kind; };
  std::vector<Slot> slots_;
  std::unordered_map<std::string, int> slotByName_;
  std::vector<Variant> cur_, prev_;
  bool usePrev_ = false;
  Variant null_ = Variant::Null();
  Variant live_;
  std::string breakText_;

  std::vector<GroupState> groups_;
  std::vector<TDBCalc*> calcs_;
  std::vector<int> breakSlots_;
  TDateTime printedAt_ = 0;

  std::unique_ptr<TPage> page_;
  std::deque<std::unique_ptr<TPage>> ready_;
  int pageNo_ = 0;
  double y_ = 0, bodyTop_ = 0, bottom_ = 0;
  bool pageNodePending_ = false;
  bool inPageFrame_ = false;
  std::vector<OutlineNode> outline_;
};

}  // namespace korva::report
