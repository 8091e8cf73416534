// Banded page generation: page frame (header, footer), groups with their
// breaks, sums and outline nodes, the detail band per row, dynamic bands
// that stretch with their memos and split over pages, and the summary.
#include "report/Generator.h"

#include <algorithm>
#include <cmath>

#include "report/TextEngine.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace korva::report {

namespace {
constexpr double kEps = 1e-4;

std::string FormatValue(const Variant& v, const std::string& format) {
  if (v.IsNullOrEmpty()) return {};
  if (!format.empty()) {
    if (v.IsNumeric()) return FormatFloat(format, v.ToFloat());
    if (v.Type() == VarType::DateTime) return FormatDateTime(format, v.ToDateTime());
  }
  return v.ToString();
}

std::string FormatNumber(double v, const std::string& format) {
  return format.empty() ? FloatToStr(v) : FormatFloat(format, v);
}
}  // namespace

TPageGenerator::TPageGenerator(TReport& report, std::shared_ptr<TFontTable> fonts)
    : report_(report), text_(TTextEngine::Instance()), fonts_(fonts ? std::move(fonts) : std::make_shared<TFontTable>()) {}

TPageGenerator::~TPageGenerator() = default;

std::uint16_t TPageGenerator::FontIndex(const FontSpec& f) { return fonts_->IndexOf(f); }

int TPageGenerator::SlotOf(const DataPipeline* pipeline, const std::string& field) {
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
  if (!noPipeline_ && !ds_) throw EInvalidOperation("O pipeline de dados do relatório não tem conjunto de dados");
  // Positioning first also opens a closed data set, so its fields exist.
  if (ds_) {
    ds_->First();
    eof_ = ds_->Eof();
  } else {
    eof_ = false;  // without a pipeline the detail band prints once
  }

  slots_.clear();
  slotByName_.clear();
  slotOf_.clear();
  calcs_.clear();
  for (TBand* band : report_.AllBands()) {
    for (TRptComponent* c : band->Components()) {
      switch (c->Kind()) {
        case ComponentKind::DBText: {
          auto* t = static_cast<TRptDBText*>(c);
          slotOf_[t] = SlotOf(t->Pipeline, t->DataField);
          break;
        }
        case ComponentKind::DBMemo: {
          auto* m = static_cast<TRptDBMemo*>(c);
          slotOf_[m] = SlotOf(m->Pipeline, m->DataField);
          break;
        }
        case ComponentKind::DBCalc: {
          auto* k = static_cast<TRptDBCalc*>(c);
          int s = SlotOf(k->Pipeline, k->DataField);
          slotOf_[k] = s;
          calcs_.push_back({k, s});
          break;
        }
        default: break;
      }
    }
  }
  groups_.assign(static_cast<std::size_t>(report_.GroupCount()), {});
  breakSlots_.clear();
  for (int i = 0; i < report_.GroupCount(); ++i) {
    TGroup& g = report_.Groups(i);
    breakSlots_.push_back(g.BreakComponent ? -1 : SlotOf(nullptr, g.BreakName));
  }

  if (ds_ && !eof_) LoadRow(cur_);
  prev_.assign(slots_.size(), Variant::Null());
  pageNo_ = 0;
  outline_.clear();
  ready_.clear();
  page_.reset();
  phase_ = Phase::Begin;
}

const Variant& TPageGenerator::Value(const TRptComponent* c) {
  auto it = slotOf_.find(c);
  int slot = it == slotOf_.end() ? -1 : it->second;
  if (slot >= 0) {
    const auto& row = usePrev_ ? prev_ : cur_;
    return static_cast<std::size_t>(slot) < row.size() ? row[slot] : null_;
  }
  // A field of another pipeline: read it where that pipeline stands.
  const DataPipeline* p = nullptr;
  const std::string* field = nullptr;
  if (c->Kind() == ComponentKind::DBText) {
    p = static_cast<const TRptDBText*>(c)->Pipeline;
    field = &static_cast<const TRptDBText*>(c)->DataField;
  } else if (c->Kind() == ComponentKind::DBMemo) {
    p = static_cast<const TRptDBMemo*>(c)->Pipeline;
    field = &static_cast<const TRptDBMemo*>(c)->DataField;
  }
  if (!p || p == report_.Pipeline || !p->DataSet() || p->DataSet()->Eof()) return null_;
  int index = p->IndexOf(*field);
  if (index < 0) return null_;
  live_ = p->DataSet()->FieldValue(index);
  return live_;
}

std::string TPageGenerator::TextOf(const TRptComponent& c) {
  switch (c.Kind()) {
    case ComponentKind::Label: return static_cast<const TRptLabel&>(c).Caption;
    case ComponentKind::DBText: return FormatValue(Value(&c), static_cast<const TRptDBText&>(c).DisplayFormat);
    case ComponentKind::DBMemo: return Value(&c).ToString();
    case ComponentKind::SystemVariable: {
      const auto& s = static_cast<const TRptSystemVariable&>(c);
      const TFormatSettings& fs = FormatSettings();
      switch (s.VarType) {
        case SystemVarType::PrintDateTime:
          return FormatDateTime(s.DisplayFormat.empty() ? fs.ShortDateFormat + " " + fs.LongTimeFormat : s.DisplayFormat,
                                printedAt_);
        case SystemVarType::PrintDate:
          return FormatDateTime(s.DisplayFormat.empty() ? fs.ShortDateFormat : s.DisplayFormat, printedAt_);
        case SystemVarType::PrintTime:
          return FormatDateTime(s.DisplayFormat.empty() ? fs.LongTimeFormat : s.DisplayFormat, printedAt_);
        case SystemVarType::PageNo: return IntToStr(pageNo_);
        case SystemVarType::PageNoDesc: return report_.PageNoCaption + " " + IntToStr(pageNo_);
      }
      return {};
    }
    case ComponentKind::DBCalc: {
      const auto& k = static_cast<const TRptDBCalc&>(c);
      for (const auto& cs : calcs_) {
        if (cs.c != &k) continue;
        switch (k.Calc) {
          case CalcType::Sum: return FormatNumber(cs.sum, k.DisplayFormat);
          case CalcType::Count: return FormatNumber(double(cs.count), k.DisplayFormat);
          case CalcType::Minimum: return cs.count ? FormatNumber(cs.min, k.DisplayFormat) : std::string();
          case CalcType::Maximum: return cs.count ? FormatNumber(cs.max, k.DisplayFormat) : std::string();
          case CalcType::Average:
            return cs.count ? FormatNumber(cs.sum / double(cs.count), k.DisplayFormat) : std::string();
        }
      }
      return {};
    }
    default: return {};
  }
}

std::string TPageGenerator::BreakValue(int group) {
  TGroup& g = report_.Groups(group);
  if (g.BreakComponent) return TextOf(*g.BreakComponent);
  int slot = breakSlots_[static_cast<std::size_t>(group)];
  if (slot < 0) return {};
  const auto& row = usePrev_ ? prev_ : cur_;
  return row[static_cast<std::size_t>(slot)].ToString();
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
      Accumulate();
      Advance();
      int level = BreakLevel();
      if (level >= 0) {
        usePrev_ = true;
        try {
          for (int i = report_.GroupCount() - 1; i >= level; --i) {
            PrintBand(report_.Groups(i).Footer());
            groups_[static_cast<std::size_t>(i)].open = false;
          }
        } catch (...) {
          usePrev_ = false;
          throw;
        }
        usePrev_ = false;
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

void TPageGenerator::Accumulate() {
  for (auto& cs : calcs_) {
    const Variant& v = cs.slot >= 0 && static_cast<std::size_t>(cs.slot) < cur_.size() ? cur_[cs.slot] : null_;
    if (cs.c->Calc == CalcType::Count) {
      ++cs.count;
      continue;
    }
    if (v.IsNullOrEmpty()) continue;
    double d = 0;
    try {
      d = v.ToFloat();
    } catch (const Exception&) {
      continue;  // text that is no number does not count
    }
    cs.sum += d;
    cs.min = cs.count ? std::min(cs.min, d) : d;
    cs.max = cs.count ? std::max(cs.max, d) : d;
    ++cs.count;
  }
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
  for (auto& cs : calcs_)
    if (cs.c->ResetGroup == &g) cs = CalcState{cs.c, cs.slot};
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
  if (!band.Visible) return;
  if (band.BeforePrint) band.BeforePrint(band);
  if (!band.Visible) return;
  Layout l = Measure(band);
  Emit(band, l, 0, l.height);
  y_ += l.height;
}

TPageGenerator::Layout TPageGenerator::Measure(TBand& band) {
  Layout l;
  l.height = band.Height;
  const bool dynamic = band.PrintHeight_ == PrintHeight::Dynamic;
  double fixedBottom = 0;
  for (const TRptComponent* c : band.Components()) {
    if (!c->Shown()) continue;
    if (c->Kind() != ComponentKind::DBMemo) {
      if (c->Kind() != ComponentKind::Region) fixedBottom = std::max(fixedBottom, c->Bottom());
      continue;
    }
    const auto* m = static_cast<const TRptDBMemo*>(c);
    Memo memo{m, text_.WrapWords(m->Font, TextOf(*m), m->Width), text_.LineHeight(m->Font), dynamic && m->Stretch};
    if (memo.stretch) {
      l.height = std::max(l.height, m->Top + memo.lines.size() * memo.lineHeight);
      if (memo.lines.size() > 1) l.splittable = true;
      fixedBottom = std::max(fixedBottom, m->Top + memo.lineHeight);
    } else {
      fixedBottom = std::max(fixedBottom, m->Bottom());
    }
    l.memos.push_back(std::move(memo));
  }
  l.firstPart = std::min(fixedBottom, l.height);
  return l;
}

void TPageGenerator::PrintBand(TBand& band) {
  if (!band.Visible) return;
  if (band.BeforePrint) band.BeforePrint(band);
  if (!band.Visible) return;
  Layout l = Measure(band);
  double from = 0;
  // Each turn prints the slice of the band that fits on the page.
  for (int guard = 0; guard < 100000; ++guard) {
    const double avail = bottom_ - y_;
    const double remaining = l.height - from;
    if (remaining <= avail + kEps) {
      Emit(band, l, from, l.height);
      y_ += remaining;
      return;
    }
    if (!l.splittable) {
      if (!PageFresh()) {
        NewPage();
        continue;
      }
      Emit(band, l, from, l.height);  // taller than a page: the paper cuts it
      y_ += remaining;
      return;
    }
    double cut = from + avail;
    if (from == 0 && l.firstPart > avail + kEps) cut = from;  // the fixed part must stay whole
    for (const auto& m : l.memos) {
      if (!m.stretch) continue;
      for (std::size_t i = 0; i < m.lines.size(); ++i) {
        double top = m.c->Top + i * m.lineHeight;
        if (top < cut - kEps && top + m.lineHeight > cut + kEps) cut = std::min(cut, top);
      }
    }
    if (cut <= from + kEps) {
      if (!PageFresh()) {
        NewPage();
        continue;
      }
      cut = from + std::max(avail, kEps * 10);  // not even one line fits a page
    }
    Emit(band, l, from, cut);
    y_ += cut - from;
    from = cut;
    NewPage();
  }
}

void TPageGenerator::Emit(TBand& band, const Layout& l, double from, double to) {
  if (!inPageFrame_) NotePageNode();
  const double x0 = report_.Page.MarginLeft;
  const double top = y_ - from;  // page position of the band's top
  const bool first = from <= kEps;
  const bool last = to >= l.height - kEps;
  std::size_t memoIndex = 0;
  for (const TRptComponent* cp : band.Components()) {
    const TRptComponent& c = *cp;
    if (!c.Shown()) continue;
    if (c.Kind() == ComponentKind::DBMemo) {
      const Memo& m = l.memos[memoIndex++];
      const auto& mc = *m.c;
      if (first && !mc.Transparent) {
        double h = m.stretch ? std::max(mc.Height, m.lines.size() * m.lineHeight) : mc.Height;
        page_->AddRect(x0 + mc.Left, top + mc.Top, mc.Width, std::min(h, to - mc.Top), mc.BackColor);
      }
      for (std::size_t i = 0; i < m.lines.size(); ++i) {
        double lt = mc.Top + i * m.lineHeight;
        if (!m.stretch && i > 0 && lt + m.lineHeight > mc.Bottom() + kEps) break;  // fixed box: clip
        if (lt < from - kEps) continue;
        if (lt + m.lineHeight > to + kEps && !(last && lt < to)) break;
        AddText(x0 + mc.Left, top + lt, mc.Width, m.lineHeight, mc.Font, mc.Alignment, m.lines[i]);
      }
      continue;
    }
    if (!first) continue;
    const double x = x0 + c.Left, y = top + c.Top;
    switch (c.Kind()) {
      case ComponentKind::Label:
      case ComponentKind::DBText:
      case ComponentKind::SystemVariable:
      case ComponentKind::DBCalc: {
        const auto& t = static_cast<const TRptTextComponent&>(c);
        const std::string s = TextOf(c);
        double bx = x, bw = c.Width;
        TextBox(t, s, bx, bw);
        if (!t.Transparent) page_->AddRect(bx, y, bw, c.Height, t.BackColor);
        AddText(bx, y, bw, c.Height, t.Font, t.Alignment, s);
        break;
      }
      case ComponentKind::Line: {
        const auto& ln = static_cast<const TRptLine&>(c);
        const double t = PtToMm(ln.Weight);
        switch (ln.Position) {
          case LinePosition::Top: page_->AddLine(x, y, c.Width, t, ln.PenColor); break;
          case LinePosition::Bottom: page_->AddLine(x, y + c.Height - t, c.Width, t, ln.PenColor); break;
          case LinePosition::Left: page_->AddRect(x, y, t, c.Height, ln.PenColor); break;
          case LinePosition::Right: page_->AddRect(x + c.Width - t, y, t, c.Height, ln.PenColor); break;
        }
        break;
      }
      case ComponentKind::Shape: {
        const auto& s = static_cast<const TRptShape&>(c);
        if (s.Filled) page_->AddRect(x, y, c.Width, c.Height, s.BrushColor);
        if (s.Outline) {
          const double t = PtToMm(s.PenWeight);
          page_->AddRect(x, y, c.Width, t, s.PenColor);
          page_->AddRect(x, y + c.Height - t, c.Width, t, s.PenColor);
          page_->AddRect(x, y, t, c.Height, s.PenColor);
          page_->AddRect(x + c.Width - t, y, t, c.Height, s.PenColor);
        }
        break;
      }
      case ComponentKind::Region: {
        const auto& r = static_cast<const TRptRegion&>(c);
        if (!r.Transparent) page_->AddRect(x, y, c.Width, c.Height, r.BrushColor);
        if (r.Border) {
          const double t = PtToMm(0.75);
          page_->AddRect(x, y, c.Width, t, clBlack);
          page_->AddRect(x, y + c.Height - t, c.Width, t, clBlack);
          page_->AddRect(x, y, t, c.Height, clBlack);
          page_->AddRect(x + c.Width - t, y, t, c.Height, clBlack);
        }
        break;
      }
      case ComponentKind::Image: {
        const auto& im = static_cast<const TRptImage&>(c);
        if (!im.Picture || !im.Picture->Surface()) break;
        const double pw = im.Picture->Width() * kMmPerInch / 96.0, ph = im.Picture->Height() * kMmPerInch / 96.0;
        double w = c.Width, h = c.Height;
        if (im.Stretch && im.MaintainAspectRatio && pw > 0 && ph > 0) {
          double k = std::min(c.Width / pw, c.Height / ph);
          w = pw * k;
          h = ph * k;
        } else if (!im.Stretch) {
          w = std::min(pw, c.Width);
          h = std::min(ph, c.Height);
        }
        double ix = x, iy = y;
        if (im.Center) {
          ix += (c.Width - w) / 2;
          iy += (c.Height - h) / 2;
        }
        page_->AddImage(ix, iy, w, h, im.Picture);
        break;
      }
      default: break;
    }
  }
}

void TPageGenerator::AddText(double x, double y, double w, double h, const FontSpec& font, TextAlign align,
                             std::string_view s) {
  if (s.empty()) return;
  const VisibleRun v = text_.Visible(font, s, w, align);
  if (v.Whole) page_->AddText(x, y, w, h, FontIndex(font), align, s);
  else page_->AddText(x, y, w, h, FontIndex(font), TextAlign::Left, s.substr(v.Offset, v.Length), v.Left);
}

void TPageGenerator::TextBox(const TRptTextComponent& t, const std::string& s, double& x, double& w) const {
  if (s.empty()) return;
  const bool grows = t.Kind() == ComponentKind::SystemVariable;
  if (!t.AutoSize && !grows) return;
  const double textW = text_.TextWidth(t.Font, s);
  if (!t.AutoSize && textW <= w) return;
  // The box keeps its aligned edge (both for centred texts) and takes the
  // text's width; a grown page number or date stays within the margins.
  const double stored = w;
  w = textW;
  if (t.Alignment == TextAlign::Right) x += stored - w;
  else if (t.Alignment == TextAlign::Center) x += (stored - w) / 2;
  if (grows) {
    const PageSetup& ps = report_.Page;
    const double minX = ps.MarginLeft, maxX = ps.PageWidth() - ps.MarginRight;
    x = std::max(minX, std::min(x, maxX - w));
  }
}

}  // namespace korva::report
