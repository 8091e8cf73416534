// Workbook files (.xlsx) written with libxlsxwriter. Cells go out row by
// row, in order, with constant memory, into a temporary file beside the
// target; the file takes the target's place only when complete
// (rtl/FileReplacement.h), so a failed or abandoned workbook leaves the
// earlier file as it was and nothing half-written behind.
#pragma once
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/DateTime.h"

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace korva {
class TFileReplacement;
}

namespace korva::office {

// What one sheet of the file format holds.
inline constexpr int kMaxRows = 1048576;
inline constexpr int kMaxColumns = 16384;
inline constexpr std::size_t kMaxCellText = 32767;  // characters
// The width of a column nobody sized, in characters of the default font.
inline constexpr double kDefaultColumnWidth = 8.43;

class TWorkbook;

// A sheet of a workbook being written. Rows must come in order: a cell of a
// row before the last one written is refused. Raises EConvertError (with
// the row and column, in Portuguese) for what a sheet cannot hold.
class TWorksheet {
public:
  const std::string& Name() const { return name_; }

  void WriteNumber(int row, int col, double value);
  // A number shown with a number format ("#,0.00;-#,0.00"): the cell keeps
  // the value, the format only says how it is shown.
  void WriteNumber(int row, int col, double value, const std::string& format);
  // UTF-8; bytes that are not UTF-8 are shown as U+FFFD.
  void WriteText(int row, int col, std::string_view text);
  // A date cell shown as dd/mm/yyyy, with hh:mm:ss when the value has a
  // time of day. Days the format cannot count right (before 01/03/1900,
  // after 9999) are written as that text instead.
  void WriteDateTime(int row, int col, TDateTime value);

  double ColumnWidth(int col) const;
  void SetColumnWidth(int col, double width);

private:
  friend class TWorkbook;
  TWorksheet(TWorkbook& book, lxw_worksheet* sheet, std::string name) : book_(book), sheet_(sheet), name_(std::move(name)) {}
  void Check(int row, int col);

  TWorkbook& book_;
  lxw_worksheet* sheet_;
  std::string name_;
  int lastRow_ = 0;
  std::map<int, double> widths_;
};

class TWorkbook {
public:
  // Raises EInOutError, worded for the user (office/WriteFailure.h), when
  // the file cannot be started (no such folder, no permission).
  explicit TWorkbook(const std::string& path);
  // Without Commit: the temporary file goes and the earlier file stays.
  ~TWorkbook();
  TWorkbook(const TWorkbook&) = delete;
  TWorkbook& operator=(const TWorkbook&) = delete;

  const std::string& Path() const { return path_; }

  // Appends a sheet; an empty name takes the format's default ("Sheet2"
  // for the second sheet).
  TWorksheet& AddWorksheet(const std::string& name = {});

  // Writes the file out and puts it in the target's place. Raises
  // EInOutError worded for the user (a full disk, a folder gone); the
  // earlier file is then as it was.
  void Commit();

private:
  friend class TWorksheet;
  lxw_format* DateFormat(bool withTime);
  lxw_format* NumberFormat(const std::string& format);

  std::string path_;
  std::unique_ptr<TFileReplacement> file_;
  lxw_workbook* book_ = nullptr;
  std::vector<std::unique_ptr<TWorksheet>> sheets_;
  lxw_format* date_ = nullptr;
  lxw_format* dateTime_ = nullptr;
  std::map<std::string, lxw_format*> numberFormats_;
};

// The text as valid UTF-8: each byte that does not belong to a well-formed
// sequence becomes U+FFFD.
std::string ValidUtf8(std::string_view text);

}  // namespace korva::office
