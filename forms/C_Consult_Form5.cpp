/*
 * Re-orders a grid when a column title is clicked: the statement behind the grid is fetched, its
 * ordering rewritten for the column's field, and the query run again under an hourglass cursor.
 * The locate button's base action only takes the focus away from the active field.
 */
#include "C_Consult_Form5.h"
#include "ClauseMarkers.h"
#include "rtl/Exceptions.h"
#include "ui/Application.h"
#include "ui/Reader.h"
#include "C_Consult_Form5.dfm.inc"

namespace korva {

KORVA_REGISTER_CLASS(TF_Consult_Form5, TF_Single_Form5, [](auto& c) {
  c.Method("B_LocalizaClick", &TF_Consult_Form5::B_LocalizaClick);
  c.Method("CliqueTitulo", &TF_Consult_Form5::CliqueTitulo);
  c.Field("ToolButton1", &TF_Consult_Form5::ToolButton1);
  c.Field("B_Localiza", &TF_Consult_Form5::B_Localiza);
  c.Field("b_detalhe", &TF_Consult_Form5::b_detalhe);
  c.Field("b_imprime", &TF_Consult_Form5::b_imprime);
  c.Field("b_grafico", &TF_Consult_Form5::b_grafico);
  c.Field("PrintDialog1", &TF_Consult_Form5::PrintDialog1);
})

TF_Consult_Form5::~TF_Consult_Form5() = default;

void TF_Consult_Form5::B_LocalizaClick(TObject*) { SetActiveControl(nullptr); }

void TF_Consult_Form5::CliqueTitulo(TColumn* Column) {
  Screen().SetCursor(crHourGlass);
  try {
    std::string field = Column->FieldName;
    TDataView* query = Column->Grid() ? Column->Grid()->DataView() : nullptr;
    TStringList sql;
    // A column without a grid, a grid without a data view and a view that yields no statement all
    // end in this error, before any statement is changed.
    if (!query || !query->Statement(sql)) throw EDatabaseError("The grid's data set is not a query");
    clause::OrderByColumn(sql, field);
    // Changing the statement closes the query; it runs again with the new order.
    query->SetStatement(sql);
    query->Open();
  } catch (...) {
    // The rethrow skips the reset at the end, so the cursor is put back here too.
    Screen().SetCursor(crDefault);
    throw;
  }
  Screen().SetCursor(crDefault);
}

}  // namespace korva
