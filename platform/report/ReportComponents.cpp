// Report parts read from window definitions, and the print dialog of the
// window library put in front of report printing.
#include "report/ReportComponents.h"

#include <type_traits>

#include "i18n/Language.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"
#include "ui/Dialogs.h"
#include "ui/Form.h"
#include "ui/Reader.h"

namespace korva {

using namespace report;

// Builds reports from window definitions and supplies the dialog for printing them. The reader
// calls SetProperty for each stored property and AdoptChild for each nested component: a report
// takes bands and groups, a group takes its two bands, and bands and regions take printables. Each
// SetProperty passes names it does not know to its base class. Data reaches a report through
// TRpDBPipeline, which reads from a cursor where the source offers one and from a data view
// otherwise. Static initialisation installs the print dialog.
Color ReportColor(TColor c) {
  RGBColor rgb = ColorToRGB(c);
  // Rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives 255.
  auto byte = [](double v) { return static_cast<Color>(v * 255 + 0.5) & 0xFF; };
  return (byte(rgb.r) << 16) | (byte(rgb.g) << 8) | byte(rgb.b);
}

namespace {

// Handles the properties shared by all printables. False means the name is not one of them, and
// the caller goes on to its next group of names.
bool SetPlaceProperty(TReader& r, TPrintable& c, const std::string& n, const DfmValue& v) {
  if (SameText(n, "Left")) c.Left = r.Float(v);
  else if (SameText(n, "Top")) c.Top = r.Float(v);
  else if (SameText(n, "Width")) c.Width = r.Float(v);
  else if (SameText(n, "Height")) c.Height = r.Float(v);
  else if (SameText(n, "Visible")) c.Visible = r.Bool(v);
  else return false;
  return true;
}

// Handles the properties of parts that show text, with the same meaning of the result as
// SetPlaceProperty. Font.Charset and Font.Pitch are accepted and dropped, so definitions that hold
// them still load.
bool SetTextProperty(TReader& r, TTextPrintable& t, const std::string& n, const DfmValue& v) {
  if (SameText(n, "Font.Name")) t.Font.Name = r.Str(v);
  else if (SameText(n, "Font.Size")) t.Font.Size = r.Float(v);
  else if (SameText(n, "Font.Color")) t.Font.Color_ = ReportColor(r.Color(v));
  else if (SameText(n, "Font.Style")) {
    // The stored set is the complete style, so flags it does not name must be off, whatever they
    // were before.
    t.Font.Bold = t.Font.Italic = t.Font.Underline = false;
    for (const auto& s : r.Set(v)) {
      if (SameText(s, "fsBold")) t.Font.Bold = true;
      else if (SameText(s, "fsItalic")) t.Font.Italic = true;
      else if (SameText(s, "fsUnderline")) t.Font.Underline = true;
      else if (!SameText(s, "fsStrikeOut")) r.Fail(v, "unknown font style " + s);
    }
  } else if (SameText(n, "Font.Charset") || SameText(n, "Font.Pitch")) {
  } else if (SameText(n, "Alignment")) {
    t.Alignment = r.Enum<TextAlign>(
        v, {{"taLeftJustify", TextAlign::Left}, {"taRightJustify", TextAlign::Right}, {"taCenter", TextAlign::Center}});
  } else if (SameText(n, "Transparent")) t.Transparent = r.Bool(v);
  else if (SameText(n, "Color")) t.BackColor = ReportColor(r.Color(v));
  else if (SameText(n, "AutoSize")) t.AutoSize = r.Bool(v);
  else return false;
  return true;
}

// "Default" in a stored printer or tray name leaves the choice to the system.
std::string SystemChoice(const std::string& stored) { return SameText(stored, "Default") ? std::string() : stored; }

// A field component's own pipeline, by reference.
void PipelineReference(TReader& r, const DfmValue& v, DataPipeline** target) {
  // The callback writes through the address it was given, so the field must still exist when the
  // reader resolves the reference.
  r.Reference(v, [target](TComponent* c) {
    auto* p = dynamic_cast<TRpDBPipeline*>(c);
    // A null component clears the pipeline; a component of another class is an error rather than a
    // silent null.
    if (c && !p) throw EReadError(c->Name() + " is not a report data pipeline");
    *target = p;
  });
}

template <class Event, class Part>
std::function<void(Part&)> Forward(TReader& r, const DfmValue& v, TComponent* sender) {
  // Report events pass the report or band, but window handlers expect the component that sends the
  // event. The part is therefore ignored and the sender fixed at reading time is passed on.
  auto fn = r.Event<Event>(v);
  return [fn, sender](Part&) { fn(sender); };
}

}  // namespace

// ---- data ----

TDataView& TDataViewRows::View() const {
  // Asks the source each time instead of keeping the view, so a view that is exchanged at the
  // source is picked up. Throws if there is no source or it has no view, so the row methods below
  // need no null checks.
  TDataView* view = source_ ? source_->DataView() : nullptr;
  if (!view) throw EDatabaseError(i18n::Text("The report's pipeline has no data source"));
  return *view;
}

// Opens the view if it is closed and goes back to row 0. The position is kept here in row_, apart
// from the view.
void TDataViewRows::First() {
  TDataView& v = View();
  if (!v.Active()) v.Open();
  row_ = 0;
}

bool TDataViewRows::Eof() const {
  TDataView& v = View();
  // A view that is not open counts as having no rows, so a loop over it ends at once.
  return !v.Active() || !v.HasRow(row_);
}

int TDataViewRows::FieldCount() const { return View().FieldCount(); }
std::string TDataViewRows::FieldName(int index) const { return View().FieldName(index); }
Variant TDataViewRows::FieldValue(int index) const { return View().Value(row_, index); }

KORVA_REGISTER_CLASS(TRpDBPipeline, TComponent, [](auto& c) { c.Creatable(); })

TRpDBPipeline::TRpDBPipeline(TComponent* owner) : TComponent(owner) { SetDataSet(&viewRows_); }

// Takes back the free notification; otherwise the source would later notify a pipeline that no
// longer exists.
TRpDBPipeline::~TRpDBPipeline() { SetDataSource(nullptr); }

// Connects the pipeline to a source, or to none when null. The pipeline does not own the source,
// so it asks to be told when the source is destroyed.
void TRpDBPipeline::SetDataSource(TComponent* source) {
  if (source_) source_->RemoveFreeNotification(this);
  source_ = source;
  if (source_) source_->FreeNotification(this);
  // This releases the rows of the old source, so the data set must be pointed elsewhere before the
  // method returns.
  cursorRows_ = source ? CursorRowsOf(source) : nullptr;
  viewRows_.SetSource(dynamic_cast<IDataViewProvider*>(source));
  // Cursor rows win when the source offers them. The view rows are a member and always exist, so
  // the data set is never null, even without a source.
  SetDataSet(cursorRows_ ? cursorRows_.get() : static_cast<ReportDataSet*>(&viewRows_));
}

// The source is being destroyed, so its pointer is dropped and the pipeline returns to the empty
// view rows, the same state as after SetDataSource(nullptr). No notification is taken back here.
void TRpDBPipeline::Notification(TComponent* c, TOperation op) {
  TComponent::Notification(c, op);
  if (op == TOperation::opRemove && c == source_) {
    source_ = nullptr;
    cursorRows_.reset();
    viewRows_.SetSource(nullptr);
    SetDataSet(&viewRows_);
  }
}

bool TRpDBPipeline::SetProperty(TReader& r, const std::string& n, const DfmValue& v) {
  if (SameText(n, "DataSource")) {
    r.Reference(v, [this](TComponent* c) {
      // Checked here so that a wrong reference fails while the window is being read, with the name
      // of the component, and not later when the report is printed.
      if (c && !dynamic_cast<IDataViewProvider*>(c)) throw EReadError(c->Name() + " is not a data source");
      SetDataSource(c);
    });
  } else if (SameText(n, "UserName")) {
    UserName = r.Str(v);
  } else {
    return TComponent::SetProperty(r, n, v);
  }
  return true;
}

// ---- report ----

KORVA_REGISTER_CLASS(TRpReport, TComponent, [](auto& c) { c.Creatable(); })

TRpReport::TRpReport(TComponent* owner) : TComponent(owner) {}

// Stores each property in the report's own fields. Most PrinterSetup names go to the page layout
// or the printer settings, but PrinterSetup.DocumentName sets the same field as DocumentName, so
// the one read last wins.
bool TRpReport::SetProperty(TReader& r, const std::string& n, const DfmValue& v) {
  if (SameText(n, "DataPipeline")) {
    r.Reference(v, [this](TComponent* c) {
      auto* p = dynamic_cast<TRpDBPipeline*>(c);
      // As with the other references, null is allowed and leaves the report without a pipeline; a
      // wrong class is an error.
      if (c && !p) throw EReadError(c->Name() + " is not a report data pipeline");
      Pipeline = p;
    });
  } else if (SameText(n, "DeviceType")) DeviceType = r.Str(v);
  else if (SameText(n, "ShowPrintDialog")) ShowPrintDialog = r.Bool(v);
  else if (SameText(n, "AllowPrintToFile")) AllowPrintToFile = r.Bool(v);
  else if (SameText(n, "TextFileName")) TextFileName = r.Str(v);
  else if (SameText(n, "DocumentName") || SameText(n, "PrinterSetup.DocumentName")) DocumentName = r.Str(v);
  else if (SameText(n, "PageNoCaption")) PageNoCaption = r.Str(v);
  else if (SameText(n, "PrinterSetup.PaperName")) Page.PaperName = r.Str(v);
  else if (SameText(n, "PrinterSetup.PaperWidth")) Page.PaperWidth = r.Float(v);
  else if (SameText(n, "PrinterSetup.PaperHeight")) Page.PaperHeight = r.Float(v);
  else if (SameText(n, "PrinterSetup.Orientation"))
    Page.Orientation_ = r.Enum<Orientation>(v, {{"poPortrait", Orientation::Portrait},
                                                {"poLandscape", Orientation::Landscape}});
  else if (SameText(n, "PrinterSetup.MarginTop")) Page.MarginTop = r.Float(v);
  else if (SameText(n, "PrinterSetup.MarginBottom")) Page.MarginBottom = r.Float(v);
  else if (SameText(n, "PrinterSetup.MarginLeft")) Page.MarginLeft = r.Float(v);
  else if (SameText(n, "PrinterSetup.MarginRight")) Page.MarginRight = r.Float(v);
  else if (SameText(n, "PrinterSetup.PrinterName")) PrinterSetup.PrinterName = SystemChoice(r.Str(v));
  else if (SameText(n, "PrinterSetup.BinName")) PrinterSetup.BinName = SystemChoice(r.Str(v));
  else if (SameText(n, "PrinterSetup.Duplex"))
    PrinterSetup.Sides = r.Enum<Duplex>(v, {{"dpNone", Duplex::Simplex},
                                            {"dpVertical", Duplex::LongEdge},
                                            {"dpHorizontal", Duplex::ShortEdge}});
  else if (SameText(n, "PrinterSetup.Copies")) PrinterSetup.Copies = r.Int32(v);
  else if (SameText(n, "SavePrinterSetup")) SavePrinterSetup = r.Bool(v);
  else if (SameText(n, "DefaultFileDeviceType")) DefaultFileDeviceType = r.Str(v);
  else if (SameText(n, "AllowPrintToArchive")) AllowPrintToArchive = r.Bool(v);
  else if (SameText(n, "ArchiveFileName")) ArchiveFileName = r.Str(v);
  else if (SameText(n, "EmailSettings.ReportFormat")) EmailReportFormat = r.Str(v);
  else if (SameText(n, "PDFSettings.Title")) PDFSettings.Title = r.Str(v);
  else if (SameText(n, "PDFSettings.Author")) PDFSettings.Author = r.Str(v);
  else if (SameText(n, "PDFSettings.Subject")) PDFSettings.Subject = r.Str(v);
  else if (SameText(n, "PDFSettings.Creator")) PDFSettings.Creator = r.Str(v);
  else if (SameText(n, "OutlineSettings.Enabled")) Outline.Enabled = r.Bool(v);
  else if (SameText(n, "OutlineSettings.CreatePageNodes")) Outline.PageNodes = r.Bool(v);
  else if (SameText(n, "OutlineSettings.CreateGroupNodes")) Outline.GroupNodes = r.Bool(v);
  else if (SameText(n, "ThumbnailsEnabled")) ThumbnailsEnabled = r.Bool(v);
  else if (SameText(n, "TextSearchEnabled")) TextSearchEnabled = r.Bool(v);
  else if (SameText(n, "BeforePrint")) BeforePrint = Forward<TNotifyEvent, report::TReport>(r, v, this);
  else return TComponent::SetProperty(r, n, v);
  return true;
}

// Walks up the owners to the nearest form and gives its caption, or an empty string if there is
// none. PdfInfo uses it when no title is set.
std::string TRpReport::WindowTitle() const {
  for (TComponent* c = Owner(); c; c = c->Owner())
    if (auto* form = dynamic_cast<TCustomForm*>(c)) return form->Caption();
  return {};
}

void TRpReport::AdoptChild(TComponent* child) {
  if (auto* band = dynamic_cast<TRpBand*>(child)) {
    // Qualified because both bases have a Name: the component's is a function, the report's a
    // field. The report side searches and reports by the field, so the name must be copied over.
    band->report::TBand::Name = child->Name();
    SetBand(band);  // group bands go inside their group
  } else if (auto* group = dynamic_cast<TRpGroup*>(child)) {
    group->report::TGroup::Name = child->Name();
    // The report refers to the group without owning it; the group unhooks itself when it is
    // destroyed.
    InsertGroup(group);
  } else {
    throw EReadError(child->Name() + " cannot be placed on a report outside a band");
  }
}

// ---- bands and groups ----

KORVA_REGISTER_CLASS(TRpBand, TComponent, [](auto&) {})
KORVA_REGISTER_CLASS(TRpHeaderBand, TRpBand, [](auto& c) { c.Creatable(); })
KORVA_REGISTER_CLASS(TRpDetailBand, TRpBand, [](auto& c) { c.Creatable(); })
KORVA_REGISTER_CLASS(TRpSummaryBand, TRpBand, [](auto& c) { c.Creatable(); })
KORVA_REGISTER_CLASS(TRpFooterBand, TRpBand, [](auto& c) { c.Creatable(); })
KORVA_REGISTER_CLASS(TRpGroupHeaderBand, TRpBand, [](auto& c) { c.Creatable(); })
KORVA_REGISTER_CLASS(TRpGroupFooterBand, TRpBand, [](auto& c) { c.Creatable(); })

TRpBand::TRpBand(TComponent* owner, BandKind kind) : TComponent(owner), report::TBand(kind, std::string()) {}

// Sets the layout of the band and its event. Heights are read as fractional numbers, and the event
// is forwarded with this component as the sender.
bool TRpBand::SetProperty(TReader& r, const std::string& n, const DfmValue& v) {
  if (SameText(n, "Height")) Height = r.Float(v);
  else if (SameText(n, "Visible")) Visible = r.Bool(v);
  else if (SameText(n, "PrintHeight"))
    PrintHeight_ = r.Enum<PrintHeight>(v, {{"phStatic", PrintHeight::Static}, {"phDynamic", PrintHeight::Dynamic}});
  else if (SameText(n, "BeforePrint")) BeforePrint = Forward<TNotifyEvent, report::TBand>(r, v, this);
  else return TComponent::SetProperty(r, n, v);
  return true;
}

// Called for each component nested in the band. Anything that is not printable is refused, since
// the band could not draw it.
void TRpBand::AdoptChild(TComponent* child) {
  auto* part = dynamic_cast<TPrintable*>(child);
  if (!part) throw EReadError(child->Name() + " cannot be placed on a report band");
  // TBand::Find, and so FindComponent of the report, compares this name; without the copy the part
  // could not be found.
  part->Name = child->Name();
  // Insert links the part but does not take ownership. Without a region argument the part lies
  // directly on the band.
  Insert(part);
}

KORVA_REGISTER_CLASS(TRpGroup, TComponent, [](auto& c) { c.Creatable(); })

bool TRpGroup::SetProperty(TReader& r, const std::string& n, const DfmValue& v) {
  // The break can be given as a field name here or as a field component below; the two are stored
  // separately.
  if (SameText(n, "BreakName")) BreakName = r.Str(v);
  else if (SameText(n, "BreakComponent")) {
    r.Reference(v, [this](TComponent* c) {
      auto* t = dynamic_cast<TRpDBText*>(c);
      // Only a TRpDBText can serve as the break component; labels, memos and totals are refused.
      if (c && !t) throw EReadError(c->Name() + " is not a report field text");
      BreakComponent = t;
    });
  } else if (SameText(n, "NewPage")) NewPage = r.Bool(v);
  else if (SameText(n, "ReprintOnSubsequentPage")) ReprintOnSubsequentPage = r.Bool(v);
  else if (SameText(n, "OutlineSettings.CreateNode")) OutlineNodes = r.Bool(v);
  else return TComponent::SetProperty(r, n, v);
  return true;
}

void TRpGroup::AdoptChild(TComponent* child) {
  auto* band = dynamic_cast<TRpBand*>(child);
  // SetBand would also refuse other bands, but the check here covers components that are not bands
  // at all and gives a read error naming the child.
  if (!band || (band->Kind() != BandKind::GroupHeader && band->Kind() != BandKind::GroupFooter))
    throw EReadError(child->Name() + " cannot be placed on a group; only its header and footer bands");
  band->report::TBand::Name = child->Name();
  SetBand(band);
}

// ---- printables ----

template <class Part>
bool TRpPrintable<Part>::SetProperty(TReader& r, const std::string& n, const DfmValue& v) {
  // One body serves all printable components. Each block is compiled just for the part classes it
  // names, because the fields it touches do not exist in the others. Names are tried from general
  // to special: place, text, the part's own properties, and last the component base. The form
  // "return x = y, true" assigns and then reports the name as handled.
  Part& p = *this;
  if (SetPlaceProperty(r, p, n, v)) return true;
  if constexpr (std::is_base_of_v<TTextPrintable, Part>) {
    if (SetTextProperty(r, p, n, v)) return true;
  }
  if constexpr (std::is_same_v<Part, TLabel>) {
    if (SameText(n, "Caption")) return p.Caption = r.Str(v), true;
  }
  if constexpr (std::is_same_v<Part, TDBText> || std::is_same_v<Part, TDBMemo> || std::is_same_v<Part, TDBCalc>) {
    if (SameText(n, "DataField")) return p.DataField = r.Str(v), true;
    // The address of the field is passed on so that one helper can serve text, memo and total
    // parts.
    if (SameText(n, "DataPipeline")) return PipelineReference(r, v, &p.Pipeline), true;
  }
  if constexpr (std::is_same_v<Part, TDBText> || std::is_same_v<Part, TDBCalc> ||
                std::is_same_v<Part, TSystemVariable>) {
    // Memos share the data properties above but have no display format, so that name goes on to
    // the base class for them.
    if (SameText(n, "DisplayFormat")) return p.DisplayFormat = r.Str(v), true;
  }
  if constexpr (std::is_same_v<Part, TDBMemo>) {
    if (SameText(n, "Stretch")) return p.Stretch = r.Bool(v), true;
  }
  if constexpr (std::is_same_v<Part, TLine>) {
    if (SameText(n, "Weight")) return p.Weight = r.Float(v), true;
    if (SameText(n, "Pen.Color")) return p.PenColor = ReportColor(r.Color(v)), true;
    if (SameText(n, "Position")) {
      p.Position = r.Enum<LinePosition>(v, {{"lpTop", LinePosition::Top}, {"lpBottom", LinePosition::Bottom},
                                            {"lpLeft", LinePosition::Left}, {"lpRight", LinePosition::Right}});
      return true;
    }
  }
  if constexpr (std::is_same_v<Part, TShape> || std::is_same_v<Part, TRegion>) {
    if (SameText(n, "Brush.Color")) return p.BrushColor = ReportColor(r.Color(v)), true;
    if (SameText(n, "Pen.Style")) {
      // Just the choice between a visible and a clear pen is kept; any other pen style draws the
      // same plain outline. A shape and a region hold it in differently named fields, hence the
      // inner branch.
      const bool clear = SameText(r.Ident(v), "psClear");
      if constexpr (std::is_same_v<Part, TShape>) p.Outline = !clear;
      else p.Border = !clear;
      return true;
    }
  }
  if constexpr (std::is_same_v<Part, TShape>) {
    // Likewise, any brush style other than bsClear counts as filled.
    if (SameText(n, "Brush.Style")) return p.Filled = !SameText(r.Ident(v), "bsClear"), true;
    if (SameText(n, "Pen.Color")) return p.PenColor = ReportColor(r.Color(v)), true;
    if (SameText(n, "Pen.Width")) return p.PenWeight = r.Float(v), true;
  }
  if constexpr (std::is_same_v<Part, TRegion>) {
    // Regions need their own line for this name, as the text properties above are tried for text
    // parts alone.
    if (SameText(n, "Transparent")) return p.Transparent = r.Bool(v), true;
  }
  if constexpr (std::is_same_v<Part, TImage>) {
    if (SameText(n, "Picture.Data")) {
      if (v.kind != DfmValue::Kind::Binary) r.Fail(v, "binary data expected");
      // Picture errors are turned into reader errors, so the message is tied to the property value
      // being read and not just to the image data.
      try {
        p.Picture = TPicture::FromBytes(v.bytes);
      } catch (const Exception& e) {
        r.Fail(v, e.Message);
      }
      return true;
    }
    if (SameText(n, "Stretch")) return p.Stretch = r.Bool(v), true;
    if (SameText(n, "Center")) return p.Center = r.Bool(v), true;
    if (SameText(n, "MaintainAspectRatio")) return p.MaintainAspectRatio = r.Bool(v), true;
  }
  if constexpr (std::is_same_v<Part, TSystemVariable>) {
    if (SameText(n, "VarType")) {
      // Names outside this list have no matching variable and are left to Enum to deal with.
      p.VarType = r.Enum<SystemVarType>(v, {{"vtPrintDateTime", SystemVarType::PrintDateTime},
                                            {"vtDate", SystemVarType::PrintDate},
                                            {"vtTime", SystemVarType::PrintTime},
                                            {"vtPageNo", SystemVarType::PageNo},
                                            {"vtPageNoDesc", SystemVarType::PageNoDesc}});
      return true;
    }
  }
  if constexpr (std::is_same_v<Part, TDBCalc>) {
    if (SameText(n, "DBCalcType")) {
      p.Calc = r.Enum<CalcType>(v, {{"dcSum", CalcType::Sum}, {"dcCount", CalcType::Count},
                                    {"dcMinimum", CalcType::Minimum}, {"dcMaximum", CalcType::Maximum},
                                    {"dcAverage", CalcType::Average}});
      return true;
    }
    if (SameText(n, "ResetGroup")) {
      // The group at whose change the total starts again. Null leaves the total without such a
      // group.
      r.Reference(v, [this](TComponent* c) {
        auto* g = dynamic_cast<TRpGroup*>(c);
        if (c && !g) throw EReadError(c->Name() + " is not a report group");
        this->ResetGroup = g;
      });
      return true;
    }
  }
  return TComponent::SetProperty(r, n, v);
}

KORVA_REGISTER_CLASS(TRpLabel, TComponent, [](auto& c) { c.Creatable(); })
KORVA_REGISTER_CLASS(TRpDBText, TComponent, [](auto& c) { c.Creatable(); })
KORVA_REGISTER_CLASS(TRpDBMemo, TComponent, [](auto& c) { c.Creatable(); })
KORVA_REGISTER_CLASS(TRpLine, TComponent, [](auto& c) { c.Creatable(); })
KORVA_REGISTER_CLASS(TRpShape, TComponent, [](auto& c) { c.Creatable(); })
KORVA_REGISTER_CLASS(TRpImage, TComponent, [](auto& c) { c.Creatable(); })
KORVA_REGISTER_CLASS(TRpSystemVariable, TComponent, [](auto& c) { c.Creatable(); })
KORVA_REGISTER_CLASS(TRpDBCalc, TComponent, [](auto& c) { c.Creatable(); })
KORVA_REGISTER_CLASS(TRpRegion, TComponent, [](auto& c) { c.Creatable(); })

void TRpRegion::AdoptChild(TComponent* child) {
  auto* part = dynamic_cast<TPrintable*>(child);
  if (!part) throw EReadError(child->Name() + " cannot be placed on a report region");
  // The parts inside a region are put on the band of the region, so the region must have been
  // adopted by a band before its own children arrive.
  if (!Band()) throw EReadError(Name() + ": a region must be placed on a band");
  part->Name = child->Name();
  // Puts the part on the band and in this region in one step. Because regions are printables too,
  // they can be nested, and Shown then checks the visibility of each region outwards.
  Band()->Insert(part, this);
}

// ---- the print dialog ----

namespace {
// Copies the settings into the dialog and back. On cancel it returns before the first assignment,
// so the caller's settings stay as they were. Duplex, tray and collation are not offered and keep
// their values.
bool AskPrinter(report::TReport& report, PrintSettings& s) {
  TPrintDialog dialog(nullptr);
  dialog.PageNumbers = true;
  // Shows a real printer name when none is stored, so after the user accepts, the settings name
  // that printer explicitly.
  dialog.PrinterName = s.PrinterName.empty() ? CurrentPrinterName() : s.PrinterName;
  dialog.Copies = s.Copies;
  dialog.FromPage = s.FromPage;
  dialog.ToPage = s.ToPage;
  dialog.Ranges = s.Ranges;
  dialog.AllowPrintToFile = report.AllowPrintToFile;
  // A stored choice to print to a file is not preset when the report forbids it; CheckSettings
  // would refuse it anyway.
  dialog.PrintToFile = s.PrintToFile && report.AllowPrintToFile;
  dialog.FileName = s.FileName;
  dialog.PostScript = s.PostScript;
  // Goes in but is not copied back, as it tells the dialog which page is on view.
  dialog.CurrentPage = s.CurrentPage;
  if (!dialog.Execute()) return false;
  s.PrinterName = dialog.PrinterName;
  s.Copies = dialog.Copies;
  s.FromPage = dialog.FromPage;
  s.ToPage = dialog.ToPage;
  s.Ranges = dialog.Ranges;
  s.PrintToFile = dialog.PrintToFile;
  s.FileName = dialog.FileName;
  s.PostScript = dialog.PostScript;
  return true;
}

// Runs the registration during static initialisation, so the dialog is in place without a call
// from the program.
const bool g_registered = (RegisterReportComponents(), true);
}  // namespace

// Can be called more than once. A call from another source file also makes the linker take this
// one from a static library, where it might otherwise be left out together with the class
// registrations above.
void RegisterReportComponents() {
  for (const TClassInfo* info :
       {&TRpDBPipeline::StaticClassInfo(), &TRpReport::StaticClassInfo(), &TRpHeaderBand::StaticClassInfo(),
        &TRpDetailBand::StaticClassInfo(), &TRpSummaryBand::StaticClassInfo(), &TRpFooterBand::StaticClassInfo(),
        &TRpGroupHeaderBand::StaticClassInfo(), &TRpGroupFooterBand::StaticClassInfo(), &TRpGroup::StaticClassInfo(),
        &TRpLabel::StaticClassInfo(), &TRpDBText::StaticClassInfo(), &TRpDBMemo::StaticClassInfo(),
        &TRpLine::StaticClassInfo(), &TRpShape::StaticClassInfo(), &TRpImage::StaticClassInfo(),
        &TRpSystemVariable::StaticClassInfo(), &TRpDBCalc::StaticClassInfo(), &TRpRegion::StaticClassInfo()})
    (void)info;
  // A handler set earlier by the program is kept.
  if (!GetPrintDialogHandler()) SetPrintDialogHandler(AskPrinter);
}

}  // namespace korva
