// Report parts as components of window definitions: a window keeps its
// report layout in its stored definition, and its code reaches the report,
// bands, groups and printables by name as published fields. Each class is
// both the window component and the report part it stands for: TRp<Name>,
// the name stored definitions use, is the component of report::T<Name>
// (TRpLabel of report::TLabel, TRpRegion of report::TRegion).
//
//   object ppRelatorio: TRpReport
//     DataPipeline = ppBDERelatorio
//     PrinterSetup.Orientation = poLandscape
//     object ppHeaderBand1: TRpHeaderBand
//       Height = 37.306
//       BeforePrint = ppHeaderBand1BeforePrint
//       object ppLabel5: TRpLabel
//         Caption = 'Relat'#243'rio'
//         Left = 197.38 ...
//     object ppGroup1: TRpGroup
//       BreakComponent = ppDBText1
//       object ppGroupHeaderBand1: TRpGroupHeaderBand ...
//
// Measures are millimetres; fonts sizes are points.
#pragma once
#include <memory>
#include <string>

#include "report/DataSet.h"
#include "report/Report.h"
#include "ui/Component.h"
#include "ui/Control.h"
#include "ui/DataView.h"

namespace korva {

// Registers the classes below with the window library and installs the
// report print dialog; linking this unit does it too.
void RegisterReportComponents();

// Window colours (0x00BBGGRR or system colours) as report colours (0xRRGGBB).
report::Color ReportColor(TColor c);

// Report rows read from a data view (the rows a data source hands to
// data-aware controls), opened when the report starts when closed.
class TDataViewRows : public report::ReportDataSet {
public:
  explicit TDataViewRows(IDataViewProvider* source = nullptr) : source_(source) {}
  void SetSource(IDataViewProvider* source) { source_ = source; }
  IDataViewProvider* Source() const { return source_; }

  void First() override;
  void Next() override { ++row_; }
  bool Eof() const override;
  int FieldCount() const override;
  std::string FieldName(int index) const override;
  report::FieldKind FieldType(int) const override { return report::FieldKind::Unknown; }
  Variant FieldValue(int index) const override;

private:
  TDataView& View() const;
  IDataViewProvider* source_;
  int row_ = 0;
};

class TRpDBPipeline : public TComponent, public report::DataPipeline {
  KORVA_CLASS(TRpDBPipeline)
public:
  explicit TRpDBPipeline(TComponent* owner);
  ~TRpDBPipeline() override;
  using TComponent::Name;
  // Rows from a data source named in the definition ("DataSource = DS_X").
  // A data source over a database data set is read straight from its
  // cursor, so a long report keeps no rows in memory; any other data source
  // through the rows it shows.
  void SetDataSource(TComponent* source);
  TComponent* DataSource() const { return source_; }
  // Any report data set, set by code.
  void SetRows(report::ReportDataSet* rows) { SetDataSet(rows ? rows : &viewRows_); }
  bool SetProperty(TReader& r, const std::string& name, const DfmValue& v) override;

protected:
  void Notification(TComponent* c, TOperation op) override;

private:
  TDataViewRows viewRows_;
  std::unique_ptr<report::ReportDataSet> cursorRows_;
  TComponent* source_ = nullptr;
};

// Report rows straight from a database data source, where the build has
// the data-access components; null for any other component.
std::unique_ptr<report::ReportDataSet> CursorRowsOf(TComponent* source);

class TRpReport : public TComponent, public report::TReport {
  KORVA_CLASS(TRpReport)
public:
  explicit TRpReport(TComponent* owner);
  using TComponent::Name;
  bool SetProperty(TReader& r, const std::string& name, const DfmValue& v) override;
  void AdoptChild(TComponent* child) override;

protected:
  // The caption of the window that owns the report.
  std::string WindowTitle() const override;
};

class TRpBand : public TComponent, public report::TBand {
  KORVA_CLASS(TRpBand)
public:
  TRpBand(TComponent* owner, report::BandKind kind);
  using TComponent::Name;
  bool SetProperty(TReader& r, const std::string& name, const DfmValue& v) override;
  void AdoptChild(TComponent* child) override;
};

#define KORVA_REPORT_BAND(T, KIND)                                        \
  class T : public TRpBand {                                              \
    KORVA_CLASS(T)                                                        \
  public:                                                                 \
    explicit T(TComponent* owner) : TRpBand(owner, report::BandKind::KIND) {} \
  };
KORVA_REPORT_BAND(TRpHeaderBand, Header)
KORVA_REPORT_BAND(TRpDetailBand, Detail)
KORVA_REPORT_BAND(TRpSummaryBand, Summary)
KORVA_REPORT_BAND(TRpFooterBand, Footer)
KORVA_REPORT_BAND(TRpGroupHeaderBand, GroupHeader)
KORVA_REPORT_BAND(TRpGroupFooterBand, GroupFooter)
#undef KORVA_REPORT_BAND

class TRpGroup : public TComponent, public report::TGroup {
  KORVA_CLASS(TRpGroup)
public:
  explicit TRpGroup(TComponent* owner) : TComponent(owner), report::TGroup(std::string()) {}
  using TComponent::Name;
  bool SetProperty(TReader& r, const std::string& name, const DfmValue& v) override;
  void AdoptChild(TComponent* child) override;
};

// A printable: the component and its report part in one object.
template <class Part>
class TRpPrintable : public TComponent, public Part {
public:
  explicit TRpPrintable(TComponent* owner) : TComponent(owner), Part(std::string()) {}
  using TComponent::Name;
  bool SetProperty(TReader& r, const std::string& name, const DfmValue& v) override;
};

#define KORVA_REPORT_PRINTABLE(T, PART)                                   \
  class T : public TRpPrintable<report::PART> {                           \
    KORVA_CLASS(T)                                                        \
  public:                                                                 \
    using TRpPrintable::TRpPrintable;                                     \
  };
KORVA_REPORT_PRINTABLE(TRpLabel, TLabel)
KORVA_REPORT_PRINTABLE(TRpDBText, TDBText)
KORVA_REPORT_PRINTABLE(TRpDBMemo, TDBMemo)
KORVA_REPORT_PRINTABLE(TRpLine, TLine)
KORVA_REPORT_PRINTABLE(TRpShape, TShape)
KORVA_REPORT_PRINTABLE(TRpImage, TImage)
KORVA_REPORT_PRINTABLE(TRpSystemVariable, TSystemVariable)
KORVA_REPORT_PRINTABLE(TRpDBCalc, TDBCalc)
#undef KORVA_REPORT_PRINTABLE

// A region holds the printables nested in it in the definition.
class TRpRegion : public TRpPrintable<report::TRegion> {
  KORVA_CLASS(TRpRegion)
public:
  using TRpPrintable::TRpPrintable;
  void AdoptChild(TComponent* child) override;
};

}  // namespace korva
