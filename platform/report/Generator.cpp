// Banded page generation: page frame (header, footer), groups with their
// breaks, sums and outline nodes, the detail band per row, dynamic bands
// that stretch with their memos and split over pages, and the summary. What
// each component prints is its own business (Printables.cpp).
#include "report/Generator.h"

#include <algorithm>

#include "i18n/Language.h"
#include "report/TextEngine.h"
#include "rtl/Exceptions.h"
#include "rtl/ScopeGuard.h"
#include "rtl/SysUtils.h"

namespace korva::report {

namespace {
constexpr double kEps = kLayoutEps;
// A text at most this much wider than its box shows whole, without cutting:
// layouts were fitted to the screen's hinted widths, a few hundredths
// narrower than the font's own, and the overflow is mostly the side bearing
// of a glyph (a date in its column, a label on its box). It then needs no
// clip, which costs a PDF several operators.
const double kTextSlack = PtToMm(1.0);
}  // namespace

TPageGenerator::TPageGenerator(TReport& report, std::shared_ptr<TFontTable> fonts)
    : report_(report), text_(TTextEngine::Instance()), fonts_(fonts ? std::move(fonts) : std::make_shared<TFontTable>()) {}

TPageGenerator::~TPageGenerator() = default;

int TPageGenerator::FieldSlot(const DataPipeline* pipeline, const std::string& field) {
  if (!ds_ || (pipeline && pipeline != report_.Pipeline)) return -1;
  std::string key = AnsiUpperCase(field);
  auto it = slotByName_.find(key);
  if (it != slotByName_.end()) return it->second;
  int index = report_.Pipeline->IndexOf(field);
  int slot = -1;
  if (index >= 0) {
    slot = static_cast<int>(slots_.size());
    slots_.push_back({index, ds_->FieldType(index)});
  }
  slotByName_.emplace(std::move(key), slot);
  return slot;
}

void TPageGenerator::LoadRow(std::vector<Variant>& row) {
  row.resize(slots_.size());
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    Variant v = ds_->FieldValue(slots_[i].field);
    // Some data sets hand dates over as plain day counts.
    if (slots_[i].kind == FieldKind::DateTime && v.IsNumeric()) v = Variant::FromDateTime(v.ToFloat());
    row[i] = std::move(v);
  }
}

void TPageGenerator::Start() {
  if (report_.BeforePrint) report_.BeforePrint(report_);
  printedAt_ = report_.PrintDateTime ? *report_.PrintDateTime : Now();

  noPipeline_ = report_.Pipeline == nullptr;
  ds_ = noPipeline_ ? nullptr : report_.Pipeline->DataSet();
  if (!noPipeline_ && !ds_) throw EInvalidOperation(i18n::Text("The report's data pipeline has no data set"));
  // Positioning first also opens a closed data set, so its fields exist.
  if (ds_) {
    ds_->First();
    eof_ = ds_->Eof();
  } else {
    eof_ = false;  // without a pipeline the detail band prints once
  }

  slots_.clear();
  slotByName_.clear();
  calcs_.clear();
  for (TBand* band : report_.AllBands())
    for (TPrintable* c : band->Components()) c->BeginPrint(*this);
  groups_.assign(static_cast<std::size_t>(report_.GroupCount()), {});
  breakSlots_.clear();
  for (int i = 0; i < report_.GroupCount(); ++i) {
    TGroup& g = report_.Groups(i);
    // A break component off the bands still reads its field.
    if (g.BreakComponent && !g.BreakComponent->Band()) g.BreakComponent->BeginPrint(*this);
    breakSlots_.push_back(g.BreakComponent ? -1 : FieldSlot(nullptr, g.BreakName));
  }

  if (ds_ && !eof_) LoadRow(cur_);
  prev_.assign(slots_.size(), Variant::Null());
  pageNo_ = 0;
  outline_.clear();
  ready_.clear();
  page_.reset();
  phase_ = Phase::Begin;
}

const Variant& TPageGenerator::FieldValue(int slot, const DataPipeline* p, const std::string& field) {
  if (slot >= 0) {
    const auto& row = usePrev_ ? prev_ : cur_;
    return static_cast<std::size_t>(slot) < row.size() ? row[static_cast<std::size_t>(slot)] : null_;
  }
  // A field of another pipeline: read it where that pipeline stands.
  if (!p || p == report_.Pipeline || !p->DataSet() || p->DataSet()->Eof()) return null_;
  const int index = p->IndexOf(field);
  if (index < 0) return null_;
  live_ = p->DataSet()->FieldValue(index);
  return live_;
}

std::string_view TPageGenerator::BreakValue(int group) {
  TGroup& g = report_.Groups(group);
  if (g.BreakComponent) return g.BreakComponent->Text(*this);
  int slot = breakSlots_[static_cast<std::size_t>(group)];
  if (slot < 0) return {};
  const auto& row = usePrev_ ? prev_ : cur_;
  breakText_ = row[static_cast<std::size_t>(slot)].ToString();
  return breakText_;
}

std::unique_ptr<TPage> TPageGenerator::NextPage() {
  if (phase_ == Phase::Idle) Start();
  try {
    while (ready_.empty() && phase_ != Phase::Done) Step();
  } catch (...) {
    phase_ = Phase::Done;
    ready_.clear();
    page_.reset();
    throw;
  }
  if (ready_.empty()) return nullptr;
  auto p = std::move(ready_.front());
  ready_.pop_front();
  return p;
}

void TPageGenerator::Step() {
  switch (phase_) {
    case Phase::Begin:
      StartPage();
      if (eof_) {
        phase_ = Phase::Summary;
      } else {
        OpenGroups(0);
        phase_ = Phase::Rows;
      }
      break;
    case Phase::Rows: {
      PrintBand(report_.DetailBand());
      for (TDBCalc* c : calcs_) c->Accumulate(*this);
      Advance();
      int level = BreakLevel();
      if (level >= 0) {
        usePrev_ = true;
        ScopeGuard current([this] { usePrev_ = false; });
        for (int i = report_.GroupCount() - 1; i >= level; --i) {
          PrintBand(report_.Groups(i).Footer());
          groups_[static_cast<std::size_t>(i)].open = false;
        }
      }
      if (eof_) phase_ = Phase::Summary;
      else if (level >= 0) OpenGroups(level);
      break;
    }
    case Phase::Summary: {
      TBand& s = report_.SummaryBand();
      if (s.Height > 0 || !s.Components().empty()) PrintBand(s);
      EndPage();
      phase_ = Phase::Done;
      break;
    }
    default: break;
  }
}

void TPageGenerator::Advance() {
  if (!ds_) {
    eof_ = true;
    return;
  }
  prev_.swap(cur_);
  ds_->Next();
  eof_ = ds_->Eof();
  if (!eof_) LoadRow(cur_);
}

int TPageGenerator::BreakLevel() {
  if (report_.GroupCount() == 0) return -1;
  if (eof_) return 0;
  for (int i = 0; i < report_.GroupCount(); ++i)
    if (BreakValue(i) != groups_[static_cast<std::size_t>(i)].value) return i;
  return -1;
}

void TPageGenerator::OpenGroups(int from) {
  for (int i = from; i < report_.GroupCount(); ++i) PrintGroupHeader(i);
}

void TPageGenerator::PrintGroupHeader(int index) {
  TGroup& g = report_.Groups(index);
  auto& gs = groups_[static_cast<std::size_t>(index)];
  if (!PageFresh()) {
    // A new page per instance, or when the header would sit alone at the
    // bottom of the page without a row under it.
    double need = (g.Header().Visible ? g.Header().Height : 0) +
                  (report_.DetailBand().Visible ? report_.DetailBand().Height : 0);
    if (g.NewPage || y_ + need > bottom_ + kEps) NewPage();
  }
  for (TDBCalc* c : calcs_)
    if (c->ResetGroup == &g) c->Restart();
  gs.value = BreakValue(index);
  gs.node = -1;
  if (report_.Outline.Enabled && report_.Outline.GroupNodes && g.OutlineNodes) {
    int parent = -1;
    for (int i = index - 1; i >= 0 && parent < 0; --i)
      if (groups_[static_cast<std::size_t>(i)].open) parent = groups_[static_cast<std::size_t>(i)].node;
    outline_.push_back({parent, gs.value, pageNo_, y_, false});
    gs.node = static_cast<int>(outline_.size()) - 1;
  }
  gs.open = true;
  PrintBand(g.Header());
}

bool TPageGenerator::PageFresh() const { return y_ <= bodyTop_ + kEps; }

void TPageGenerator::NotePageNode() {
  if (!pageNodePending_) return;
  pageNodePending_ = false;
  int parent = -1;
  for (auto it = groups_.rbegin(); it != groups_.rend() && parent < 0; ++it)
    if (it->open) parent = it->node;
  outline_.push_back({parent, report_.PageNoCaption + " " + IntToStr(pageNo_), pageNo_, 0, true});
}

void TPageGenerator::StartPage() {
  const PageSetup& ps = report_.Page;
  ++pageNo_;
  page_ = std::make_unique<TPage>(pageNo_, ps.PageWidth(), ps.PageHeight());
  y_ = ps.MarginTop;
  bodyTop_ = y_;
  TBand& footer = report_.FooterBand();
  bottom_ = ps.PageHeight() - ps.MarginBottom - (footer.Visible ? footer.Height : 0);
  pageNodePending_ = report_.Outline.Enabled && report_.Outline.PageNodes;
  inPageFrame_ = true;
  PrintWhole(report_.HeaderBand());
  inPageFrame_ = false;
  for (int i = 0; i < report_.GroupCount(); ++i) {
    TGroup& g = report_.Groups(i);
    if (groups_[static_cast<std::size_t>(i)].open && g.ReprintOnSubsequentPage) PrintWhole(g.Header());
  }
  bodyTop_ = y_;
}

void TPageGenerator::EndPage() {
  NotePageNode();
  const PageSetup& ps = report_.Page;
  TBand& footer = report_.FooterBand();
  y_ = ps.PageHeight() - ps.MarginBottom - (footer.Visible ? footer.Height : 0);
  inPageFrame_ = true;
  PrintWhole(footer);
  inPageFrame_ = false;
  page_->Seal();
  ready_.push_back(std::move(page_));
}

void TPageGenerator::NewPage() {
  EndPage();
  StartPage();
}

void TPageGenerator::PrintWhole(TBand& band) {
  TBandMeasure m;
  if (!Measure(band, m)) return;
  Emit(band, m, 0, m.height);
  y_ += m.height;
}

bool TPageGenerator::Measure(TBand& band, TBandMeasure& m) {
  if (!band.Visible) return false;
  if (band.BeforePrint) band.BeforePrint(band);
  if (!band.Visible) return false;
  m.Reset(band.Height);
  for (TPrintable* c : band.Components())
    if (c->Shown()) c->Measure(*this, m);
  return true;
}

void TPageGenerator::PrintBand(TBand& band) {
  TBandMeasure m;
  if (!Measure(band, m)) return;
  double from = 0;
  // Each turn prints the slice of the band that fits on the page.
  for (int guard = 0; guard < 100000; ++guard) {
    const double avail = bottom_ - y_;
    const double remaining = m.height - from;
    if (remaining <= avail + kEps) {
      Emit(band, m, from, m.height);
      y_ += remaining;
      return;
    }
    if (!m.splittable) {
      if (!PageFresh()) {
        NewPage();
        continue;
      }
      Emit(band, m, from, m.height);  // taller than a page: the paper cuts it
      y_ += remaining;
      return;
    }
    double cut = from + avail;
    if (from == 0 && m.FirstPart() > avail + kEps) cut = from;  // the fixed part must stay whole
    for (const auto& lines : m.lines) {
      for (std::size_t i = 0; i < lines.count; ++i) {
        const double top = lines.top + static_cast<double>(i) * lines.height;
        if (top < cut - kEps && top + lines.height > cut + kEps) cut = std::min(cut, top);
      }
    }
    if (cut <= from + kEps) {
      if (!PageFresh()) {
        NewPage();
        continue;
      }
      cut = from + std::max(avail, kEps * 10);  // not even one line fits a page
    }
    Emit(band, m, from, cut);
    y_ += cut - from;
    from = cut;
    NewPage();
  }
}

void TPageGenerator::Emit(TBand& band, const TBandMeasure& m, double from, double to) {
  if (!inPageFrame_) NotePageNode();
  const TBandSlice slice{report_.Page.MarginLeft, y_ - from, from, to, from <= kEps, to >= m.height - kEps};
  for (TPrintable* c : band.Components())
    if (c->Shown()) c->Print(*this, slice);
}

void TPageGenerator::AddText(double x, double y, double w, double h, const FontStyle& font, TextAlign align,
                             std::string_view s) {
  if (s.empty()) return;
  const FontId id = text_.Font(font);
  const std::uint16_t index = fonts_->IndexOf(font);
  VisibleRun v = text_.Visible(id, s, w, align);
  if (!v.Whole) {
    const double textW = text_.TextWidth(id, s);
    if (textW <= w + kTextSlack) {
      // A hair too wide: the box takes the text, keeping its aligned edge.
      x += align == TextAlign::Right ? w - textW : align == TextAlign::Center ? (w - textW) / 2 : 0;
      w = textW;
      v = VisibleRun{};
    }
  }
  if (v.Whole) page_->AddText(x, y, w, h, index, align, s);
  else page_->AddText(x, y, w, h, index, TextAlign::Left, s.substr(v.Offset, v.Length), v.Left);
}

}  // namespace korva::report
