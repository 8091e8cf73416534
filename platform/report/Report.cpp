// Report structure (bands, groups, component lookup) and the dispatch of
// Print to the devices.
#include "report/Report.h"

#include <algorithm>

#include "i18n/Language.h"
#include "report/Devices.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace korva::report {

// Links the parts of a report and sends the finished structure to a device. Reports, groups, bands
// and printables point at each other with plain pointers, so each destructor unhooks itself from
// its neighbours, and the dying_ flags stop calls back into an owner that is being destroyed. A
// report and a group hold built-in bands, which return when a band put in their place goes away.
// Print asks for settings when the device is the printer and leaves the other devices to
// PrintToDevices.
bool TPrintable::Shown() const {
  if (!Visible) return false;
  for (const TRegion* r = region_; r; r = r->Region())
    if (!r->Visible) return false;
  return true;
}

// Leaves both lists that may hold this part, the region's children and the band's components.
TPrintable::~TPrintable() {
  if (region_) {
    auto& kids = region_->children_;
    kids.erase(std::remove(kids.begin(), kids.end(), this), kids.end());
  }
  if (band_ && !band_->dying_) band_->Remove(this);
}

// The children stay on their band; they merely stop belonging to a region.
TRegion::~TRegion() {
  for (TPrintable* c : children_) c->region_ = nullptr;
}

TBand::~TBand() {
  dying_ = true;
  // The links are cut before the owned parts are freed, so their destructors do not edit the list
  // of this band.
  for (TPrintable* c : components_) c->band_ = nullptr;
  owned_.clear();
  // The holder goes back to its built-in band. A band inside a group tells the group, not the
  // report.
  if (group_ && !group_->dying_) group_->BandGone(this);
  else if (report_ && !report_->dying_) report_->BandGone(this);
}

// Places a part on this band, moving it from another band if needed; a null part is ignored.
// Inserting it again on the same band adds no second entry but can change its region, and a null
// region takes it out of the one it was in.
void TBand::Insert(TPrintable* c, TRegion* region) {
  if (!c) return;
  if (c->band_ && c->band_ != this) c->band_->Remove(c);
  if (c->band_ != this) components_.push_back(c);
  c->band_ = this;
  if (c->region_ != region) {
    if (c->region_) {
      auto& kids = c->region_->children_;
      kids.erase(std::remove(kids.begin(), kids.end(), c), kids.end());
    }
    c->region_ = region;
    if (region) region->children_.push_back(c);
  }
}

// Unlinks the part without deleting it.
void TBand::Remove(TPrintable* c) {
  components_.erase(std::remove(components_.begin(), components_.end(), c), components_.end());
  if (c->band_ == this) c->band_ = nullptr;
}

TPrintable* TBand::Find(std::string_view name) const {
  for (TPrintable* c : components_)
    if (SameText(c->Name, name)) return c;
  return nullptr;
}

// The band names are built from Name, so Name must be initialised first: a group "City" gets
// "CityHeader" and "CityFooter".
TGroup::TGroup(std::string name)
    : Name(std::move(name)),
      ownHeader_(std::make_unique<TBand>(BandKind::GroupHeader, Name + "Header")),
      ownFooter_(std::make_unique<TBand>(BandKind::GroupFooter, Name + "Footer")),
      header_(ownHeader_.get()),
      footer_(ownFooter_.get()) {
  Attach(header_);
  Attach(footer_);
}

TGroup::~TGroup() {
  dying_ = true;
  // Bands from outside outlive the group and must not keep pointers to it. The built-in ones go
  // with the group.
  if (header_ != ownHeader_.get()) header_->group_ = nullptr, header_->report_ = nullptr;
  if (footer_ != ownFooter_.get()) footer_->group_ = nullptr, footer_->report_ = nullptr;
  if (report_ && !report_->dying_) report_->RemoveGroup(this);
}

// The report is null until InsertGroup, which then fills it in for the group and both bands.
void TGroup::Attach(TBand* band) {
  band->group_ = this;
  band->report_ = report_;
}

// The kind of the band decides which place it takes. The built-in band is kept, since BandGone
// falls back on it.
void TGroup::SetBand(TBand* band) {
  if (!band) return;
  if (band->Kind() == BandKind::GroupHeader) header_ = band;
  else if (band->Kind() == BandKind::GroupFooter) footer_ = band;
  else throw EInvalidOperation(i18n::Text("The band %1 is neither a group header nor a group footer", {band->Name}));
  Attach(band);
}

void TGroup::BandGone(TBand* band) {
  if (band == header_) header_ = ownHeader_.get();
  if (band == footer_) footer_ = ownFooter_.get();
}

namespace {
PrintDialogHandler& DialogHandler() {
  // Created on first use, so a handler can be set while the statics of another source file are
  // still being initialised, as the registration of the print dialog does.
  static PrintDialogHandler handler;
  return handler;
}
}  // namespace

void SetPrintDialogHandler(PrintDialogHandler handler) { DialogHandler() = std::move(handler); }
const PrintDialogHandler& GetPrintDialogHandler() { return DialogHandler(); }

// Index into bands_ and own_; group bands have no slot and give -1.
int TReport::Slot(BandKind kind) {
  switch (kind) {
    case BandKind::Header: return 0;
    case BandKind::Detail: return 1;
    case BandKind::Summary: return 2;
    case BandKind::Footer: return 3;
    default: return -1;
  }
}

TReport::TReport(std::string name) : Name(std::move(name)) {
  const std::pair<BandKind, const char*> kinds[] = {{BandKind::Header, "HeaderBand"},
                                                    {BandKind::Detail, "DetailBand"},
                                                    {BandKind::Summary, "SummaryBand"},
                                                    {BandKind::Footer, "FooterBand"}};
  // Gives all four slots a band from the start, so the rest of the class reads bands_ without null
  // checks.
  for (int i = 0; i < 4; ++i) {
    own_[i] = std::make_unique<TBand>(kinds[i].first, kinds[i].second);
    own_[i]->report_ = this;
    bands_[i] = own_[i].get();
  }
}

// Bands and groups may belong to someone else and live on, so their pointers back to the report
// are cleared. Built-in bands that were replaced are not in bands_; for them dying_ prevents the
// call to BandGone.
TReport::~TReport() {
  dying_ = true;
  if (screen_) screen_->DetachReport(*this);
  for (TBand* b : bands_)
    if (b->report_ == this) b->report_ = nullptr;
  for (TGroup* g : groups_) {
    g->report_ = nullptr;
    g->header_->report_ = nullptr;
    g->footer_->report_ = nullptr;
  }
}

void TReport::SetBand(TBand* band) {
  if (!band) return;
  const int slot = Slot(band->Kind());
  if (slot < 0) throw EInvalidOperation("A banda " + band->Name + " pertence a um grupo");
  bands_[slot] = band;
  band->report_ = this;
}

void TReport::BandGone(TBand* band) {
  for (int i = 0; i < 4; ++i)
    if (bands_[i] == band) bands_[i] = own_[i].get();
}

// The report owns a group made here; one passed to InsertGroup stays with its owner.
TGroup& TReport::AddGroup(std::string name) {
  ownGroups_.push_back(std::make_unique<TGroup>(std::move(name)));
  InsertGroup(ownGroups_.back().get());
  return *ownGroups_.back();
}

void TReport::InsertGroup(TGroup* group) {
  // A null group or one already in the list changes nothing, so a group is not listed twice.
  if (!group || std::find(groups_.begin(), groups_.end(), group) != groups_.end()) return;
  groups_.push_back(group);
  group->report_ = this;
  group->header_->report_ = this;
  group->footer_->report_ = this;
}

void TReport::RemoveGroup(TGroup* group) {
  groups_.erase(std::remove(groups_.begin(), groups_.end(), group), groups_.end());
}

TGroup& TReport::Groups(int index) const {
  if (index < 0 || index >= GroupCount())
    throw EListError("Índice de grupo fora do intervalo (" + std::to_string(index) + ")");
  return *groups_[static_cast<std::size_t>(index)];
}

// Group headers run from the outermost group inwards and footers back out. For groups A and B:
// Header, A header, B header, Detail, B footer, A footer, Summary, Footer.
std::vector<TBand*> TReport::AllBands() {
  std::vector<TBand*> bands{bands_[0]};
  for (TGroup* g : groups_) bands.push_back(&g->Header());
  bands.push_back(bands_[1]);
  for (auto it = groups_.rbegin(); it != groups_.rend(); ++it) bands.push_back(&(*it)->Footer());
  bands.push_back(bands_[2]);
  bands.push_back(bands_[3]);
  return bands;
}

// Searches in the order of AllBands, so the first of several parts with the same name is returned.
// The const_cast is there because AllBands is not const; nothing is changed.
TPrintable* TReport::FindComponent(std::string_view name) const {
  for (TBand* b : const_cast<TReport*>(this)->AllBands())
    if (TPrintable* c = b->Find(name)) return c;
  return nullptr;
}

// Fills settings from PrinterSetup and lets the dialog edit that copy. False means the user
// cancelled, and PrinterSetup is then unchanged.
bool TReport::AskPrintSettings(PrintSettings& settings) {
  // Saved because the assignment below would overwrite the page the caller passed in.
  const int currentPage = settings.CurrentPage;
  settings = PrinterSetup;
  settings.CurrentPage = currentPage;
  // Printing to a file offers the report's file.
  if (settings.FileName.empty() && AllowPrintToFile) settings.FileName = TextFileName;
  settings.FileName = ExpandFileName(settings.FileName);
  // Without a dialog handler the stored settings are used as if the user had accepted them.
  if (ShowPrintDialog && GetPrintDialogHandler()) {
    if (!GetPrintDialogHandler()(*this, settings)) return false;
  }
  if (SavePrinterSetup) PrinterSetup = settings;
  return true;
}

// Empty entries are filled in from elsewhere: the title from the window title and then the
// document name, the author from the user of the data session. PDFSettings itself is not changed.
DocumentInfo TReport::PdfInfo() const {
  DocumentInfo info = PDFSettings;
  if (info.Title.empty()) info.Title = WindowTitle();
  if (info.Title.empty()) info.Title = DocumentName;
  if (info.Author.empty() && Pipeline && Pipeline->DataSet()) info.Author = Pipeline->DataSet()->SessionUser();
  return info;
}

void TReport::Print() {
  if (SameText(DeviceType, dtPrinter)) {
    PrintSettings settings;
    if (!AskPrintSettings(settings)) return;  // the user cancelled
    // A viewer may still be making pages of this report; it finishes before the report is
    // generated again.
    if (screen_) screen_->FinishGeneration();
    PrintReportToPrinter(*this, settings);
    return;
  }
  PrintToDevices();
}

// Never shows a dialog. Print handles the printer itself, so the printer branch here serves direct
// callers and uses PrinterSetup as it stands.
void TReport::PrintToDevices() {
  if (SameText(DeviceType, dtScreen)) {
    if (!screen_) throw EInvalidOperation(i18n::Text("No viewer attached to the report"));
    screen_->ReceiveReport(*this);
  } else if (SameText(DeviceType, dtPDFFile)) {
    if (Trim(TextFileName).empty()) throw EInvalidOperation(i18n::Text("No PDF file given"));
    if (screen_) screen_->FinishGeneration();
    WriteReportPdf(*this, ExpandFileName(TextFileName));
  } else if (SameText(DeviceType, dtPrinter)) {
    if (screen_) screen_->FinishGeneration();
    PrintReportToPrinter(*this, PrinterSetup);
  } else {
    throw EInvalidOperation(i18n::Text("Unknown print device: %1", {DeviceType}));
  }
}

}  // namespace korva::report
