// Fields of an open dataset: one per result column, in result order, named
// as the database reports the column. Values are read from the dataset's
// current record; writing is allowed only while the dataset is in edit
// state (cached updates).
#pragma once
#include <string>
#include <vector>

#include "rtl/Variant.h"

namespace korva::db {

class TDataSet;

enum TFieldType { ftUnknown, ftString, ftInteger, ftFloat, ftDateTime, ftMemo, ftBlob, ftBoolean };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };

class TField {
public:
  TField(TDataSet* dataSet, int index, std::string name, TFieldType type, int size);

  TDataSet* DataSet() const { return dataSet_; }
  int Index() const { return index_; }
  const std::string& FieldName() const { return name_; }
  TFieldType DataType() const { return type_; }
  int Size() const { return size_; }

  // The caption a grid or report shows: DisplayLabel, else the field name.
  std::string DisplayName() const { return displayLabel_.empty() ? name_ : displayLabel_; }
  const std::string& DisplayLabel() const { return displayLabel_; }
  void SetDisplayLabel(std::string s) { displayLabel_ = std::move(s); }
  // Format of DisplayText: a number pattern ("#,0.00") for numbers, a date
  // pattern ("dd/mm/yyyy") for date-times; empty means AsString.
  const std::string& DisplayFormat() const { return displayFormat_; }
  void SetDisplayFormat(std::string s) { displayFormat_ = std::move(s); }
  bool Visible() const { return visible_; }
  void SetVisible(bool v) { visible_ = v; }
  int DisplayWidth() const;
  void SetDisplayWidth(int w) { displayWidth_ = w; }
  TAlignment Alignment() const;
  void SetAlignment(TAlignment a) { alignment_ = a; alignmentSet_ = true; }

  bool IsNull() const;
  Variant Value() const;               // Null for a null column
  Variant AsVariant() const { return Value(); }
  std::string AsString() const;        // null gives ""
  std::string DisplayText() const;
  // The same texts for a value of this field read elsewhere (another record).
  std::string TextOf(const Variant& value) const;
  std::string DisplayTextOf(const Variant& value) const;
  int IntegerOf(const Variant& value) const;
  int AsInteger() const;               // null gives 0; numbers rounded
  double AsFloat() const;              // null gives 0
  TDateTime AsDateTime() const;        // null gives 0
  bool AsBoolean() const;              // null gives false
  Variant::Bytes AsBytes() const;      // blob (or text) bytes; null gives none

  // Only in edit state (EDatabaseError otherwise).
  void SetValue(const Variant& v);
  void SetAsString(const std::string& s);
  void SetAsInteger(int v) { SetValue(Variant(v)); }
  void SetAsFloat(double v) { SetValue(Variant(v)); }
  void SetAsDateTime(TDateTime v) { SetValue(Variant::FromDateTime(v)); }
  void Clear() { SetValue(Variant::Null()); }

private:
  TDataSet* dataSet_;
  int index_;
  std::string name_;
  TFieldType type_;
  int size_;
  std::string displayLabel_, displayFormat_;
  bool visible_ = true;
  int displayWidth_ = 0;
  TAlignment alignment_ = taLeftJustify;
  bool alignmentSet_ = false;
};

}  // namespace korva::db
