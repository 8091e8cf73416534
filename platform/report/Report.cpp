// Report structure (bands, groups, component lookup) and the dispatch of
// Print to the devices.
#include "report/Report.h"

#include "report/Devices.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace korva::report {

bool TRptComponent::Shown() const {
  if (!Visible) return false;
  for (const TRptRegion* r = region_; r; r = r->Region())
    if (!r->Visible) return false;
  return true;
}

void TBand::Adopt(std::unique_ptr<TRptComponent> c, TRptRegion* region) {
  c->band_ = this;
  c->region_ = region;
  if (region) region->children_.push_back(c.get());
  components_.push_back(std::move(c));
}

TRptComponent* TBand::Find(std::string_view name) const {
  for (const auto& c : components_)
    if (SameText(c->Name, name)) return c.get();
  return nullptr;
}

TGroup::TGroup(TReport& report, std::string name)
    : Name(std::move(name)),
      header_(report, BandKind::GroupHeader, Name + "Header", this),
      footer_(report, BandKind::GroupFooter, Name + "Footer", this) {}

namespace {
PrintDialogHandler& DialogHandler() {
  static PrintDialogHandler handler;
  return handler;
}
}  // namespace

void SetPrintDialogHandler(PrintDialogHandler handler) { DialogHandler() = std::move(handler); }
const PrintDialogHandler& GetPrintDialogHandler() { return DialogHandler(); }

TReport::TReport(std::string name)
    : Name(std::move(name)),
      header_(*this, BandKind::Header, "HeaderBand"),
      detail_(*this, BandKind::Detail, "DetailBand"),
      summary_(*this, BandKind::Summary, "SummaryBand"),
      footer_(*this, BandKind::Footer, "FooterBand") {}

TReport::~TReport() {
  if (screen_) screen_->DetachReport(*this);
}

TGroup& TReport::AddGroup(std::string name) {
  groups_.push_back(std::make_unique<TGroup>(*this, std::move(name)));
  return *groups_.back();
}

TGroup& TReport::Groups(int index) const {
  if (index < 0 || index >= GroupCount())
    throw EListError("Índice de grupo fora do intervalo (" + std::to_string(index) + ")");
  return *groups_[static_cast<std::size_t>(index)];
}

std::vector<TBand*> TReport::AllBands() {
  std::vector<TBand*> bands{&header_};
  for (auto& g : groups_) bands.push_back(&g->Header());
  bands.push_back(&detail_);
  for (auto it = groups_.rbegin(); it != groups_.rend(); ++it) bands.push_back(&(*it)->Footer());
  bands.push_back(&summary_);
  bands.push_back(&footer_);
  return bands;
}

TRptComponent* TReport::FindComponent(std::string_view name) const {
  for (TBand* b : const_cast<TReport*>(this)->AllBands())
    if (TRptComponent* c = b->Find(name)) return c;
  return nullptr;
}

void TReport::Print() {
  if (SameText(DeviceType, dtPrinter)) {
    PrintSettings settings = PrinterSetup;
    if (ShowPrintDialog && GetPrintDialogHandler()) {
      if (!GetPrintDialogHandler()(*this, settings)) return;  // the user cancelled
    }
    if (screen_) screen_->FinishGeneration();
    PrintReportToPrinter(*this, settings);
    return;
  }
  PrintToDevices();
}

void TReport::PrintToDevices() {
  if (SameText(DeviceType, dtScreen)) {
    if (!screen_) throw EInvalidOperation("Nenhum visualizador associado ao relatório");
    screen_->ReceiveReport(*this);
  } else if (SameText(DeviceType, dtPDFFile)) {
    if (Trim(TextFileName).empty()) throw EInvalidOperation("Arquivo PDF não informado");
    if (screen_) screen_->FinishGeneration();
    WriteReportPdf(*this, TextFileName);
  } else if (SameText(DeviceType, dtPrinter)) {
    if (screen_) screen_->FinishGeneration();
    PrintReportToPrinter(*this, PrinterSetup);
  } else {
    throw EInvalidOperation("Dispositivo de impressão desconhecido: " + DeviceType);
  }
}

}  // namespace korva::report
