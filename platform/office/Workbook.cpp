// Workbook writing on libxlsxwriter: a temporary file that replaces the target only when complete.
// libxlsxwriter 1.1 writes a cell's number and a column's width with the C
// library's printf, so under a decimal-comma desktop "1234.5" would reach the
// file as "1234,5", which no reader takes: every call that may write the
// sheet's rows runs in a TCNumericScope.
#include "office/Workbook.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>

#include "office/WriteFailure.h"
#include "rtl/Exceptions.h"
#include "rtl/FileReplacement.h"
#include "rtl/FloatText.h"
#include "rtl/SysUtils.h"

namespace korva::office {

namespace {

// The 1900 date system counts 29/02/1900, which never was: its day numbers
// match the day count only from 01/03/1900 (61) on.
constexpr double kFirstCountedDay = 61;
constexpr double kLastDay = 2958466;  // 01/01/10000

std::string Celula(int row, int col) {
  return "linha " + std::to_string(row + 1) + ", coluna " + std::to_string(col + 1);
}

// Length of the well-formed UTF-8 sequence at `p` (at most `n` bytes); 0
// when the bytes there are not one.
std::size_t SequenceLength(const unsigned char* p, std::size_t n) {
  const unsigned char c = p[0];
  if (c < 0x80) return 1;
  std::size_t len;
  unsigned char lo = 0x80, hi = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) len = 2;
  else if (c >= 0xE0 && c <= 0xEF) {
    len = 3;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;  // no surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (n < len || p[1] < lo || p[1] > hi) return 0;
  for (std::size_t i = 2; i < len; ++i)
    if (p[i] < 0x80 || p[i] > 0xBF) return 0;
  return len;
}

}  // namespace

std::string ValidUtf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::string out;
  std::size_t i = 0, copied = 0;
  while (i < n) {
    const std::size_t len = SequenceLength(p + i, n - i);
    if (len) {
      i += len;
      continue;
    }
    if (out.empty()) out.reserve(n + 8);
    out.append(text.substr(copied, i - copied));
    out += "\xEF\xBF\xBD";
    copied = ++i;
  }
  if (copied == 0) return std::string(text);
  out.append(text.substr(copied));
  return out;
}

// ---- sheet

void TWorksheet::Check(int row, int col) {
  if (row < 0 || row >= kMaxRows)
    throw EConvertError("A planilha comporta no máximo " + std::to_string(kMaxRows) + " linhas; a " + Celula(row, col) +
                        " fica fora dela");
  if (col < 0 || col >= kMaxColumns)
    throw EConvertError("A planilha comporta no máximo " + std::to_string(kMaxColumns) + " colunas; a " +
                        Celula(row, col) + " fica fora dela");
  // The rows already written are on their way to the file.
  if (row < lastRow_) throw EConvertError("A " + Celula(row, col) + " chegou depois das linhas seguintes");
  lastRow_ = row;
}

void TWorksheet::WriteNumber(int row, int col, double value) { WriteNumber(row, col, value, std::string()); }

void TWorksheet::WriteNumber(int row, int col, double value, const std::string& format) {
  Check(row, col);
  if (!std::isfinite(value)) {
    WriteText(row, col, std::isnan(value) ? "NaN" : value > 0 ? "INF" : "-INF");
    return;
  }
  const TCNumericScope numbers;
  if (worksheet_write_number(sheet_, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col), value,
                             format.empty() ? nullptr : book_.NumberFormat(format)) != LXW_NO_ERROR)
    throw EConvertError("Não foi possível escrever o número da " + Celula(row, col));
}

void TWorksheet::WriteText(int row, int col, std::string_view text) {
  Check(row, col);
  const std::string valid = ValidUtf8(text);
  if (Utf8Length(valid) > kMaxCellText)
    throw EConvertError("O texto da " + Celula(row, col) + " tem mais de " + std::to_string(kMaxCellText) +
                        " caracteres, o máximo de uma célula");
  // An empty text is an empty cell.
  if (valid.empty()) return;
  const TCNumericScope numbers;  // the rows before are written out
  if (worksheet_write_string(sheet_, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col), valid.c_str(),
                             nullptr) != LXW_NO_ERROR)
    throw EConvertError("Não foi possível escrever o texto da " + Celula(row, col));
}

void TWorksheet::WriteDateTime(int row, int col, TDateTime value) {
  const DateParts p = DecodeDateTime(value);
  const bool withTime = p.Hour || p.Minute || p.Second || p.MilliSecond;
  if (!(value >= kFirstCountedDay && value < kLastDay)) {
    WriteText(row, col, FormatDateTime(withTime ? "dd/mm/yyyy hh:nn:ss" : "dd/mm/yyyy", value));
    return;
  }
  Check(row, col);
  const TCNumericScope numbers;
  if (worksheet_write_number(sheet_, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col), value,
                             book_.DateFormat(withTime)) != LXW_NO_ERROR)
    throw EConvertError("Não foi possível escrever a data da " + Celula(row, col));
}

double TWorksheet::ColumnWidth(int col) const {
  const auto it = widths_.find(col);
  return it == widths_.end() ? kDefaultColumnWidth : it->second;
}

void TWorksheet::SetColumnWidth(int col, double width) {
  if (col < 0 || col >= kMaxColumns) throw EConvertError("A planilha não tem a coluna " + std::to_string(col + 1));
  width = std::min(std::max(width, 0.0), 255.0);
  widths_[col] = width;
  const TCNumericScope numbers;
  worksheet_set_column(sheet_, static_cast<lxw_col_t>(col), static_cast<lxw_col_t>(col), width, nullptr);
}

// ---- workbook

TWorkbook::TWorkbook(const std::string& path) : path_(path) {
  try {
    file_ = std::make_unique<TFileReplacement>(path);
  } catch (const EInOutError& e) {
    throw EInOutError(MensagemDeFalha(path, e));
  }
  lxw_workbook_options options = {};
  // Each sheet's rows wait in a temporary file, not in memory.
  options.constant_memory = LXW_TRUE;
  book_ = workbook_new_opt(file_->TempPath().c_str(), &options);
  if (!book_) throw Exception("Não há memória para criar a planilha " + path);
}

TWorkbook::~TWorkbook() {
  if (book_) lxw_workbook_free(book_);
}

TWorksheet& TWorkbook::AddWorksheet(const std::string& name) {
  const std::string valid = ValidUtf8(name);
  if (!valid.empty()) {
    const lxw_error e = workbook_validate_sheet_name(book_, valid.c_str());
    if (e != LXW_NO_ERROR) throw EConvertError("\"" + valid + "\" não serve como nome de planilha: " + lxw_strerror(e));
  }
  lxw_worksheet* sheet = workbook_add_worksheet(book_, valid.empty() ? nullptr : valid.c_str());
  if (!sheet) throw EConvertError("Não foi possível acrescentar a planilha \"" + valid + "\"");
  sheets_.push_back(std::unique_ptr<TWorksheet>(new TWorksheet(*this, sheet, sheet->name ? sheet->name : valid)));
  return *sheets_.back();
}

lxw_format* TWorkbook::DateFormat(bool withTime) {
  lxw_format*& f = withTime ? dateTime_ : date_;
  if (!f) {
    f = workbook_add_format(book_);
    if (!f) throw Exception("Não há memória para o formato de data da planilha");
    format_set_num_format(f, withTime ? "dd/mm/yyyy hh:mm:ss" : "dd/mm/yyyy");
  }
  return f;
}

lxw_format* TWorkbook::NumberFormat(const std::string& format) {
  lxw_format*& f = numberFormats_[format];
  if (!f) {
    f = workbook_add_format(book_);
    if (!f) throw Exception("Não há memória para o formato de número da planilha");
    format_set_num_format(f, format.c_str());
  }
  return f;
}

void TWorkbook::Commit() {
  if (!book_) throw EInvalidOperation("A planilha " + path_ + " já foi gravada");
  // A workbook needs a sheet to be opened at all.
  if (sheets_.empty()) AddWorksheet();
  // The rows wait in a temporary file each, whose write failures (a full
  // disk, a size limit) the library does not tell: without this check the
  // workbook would be closed with its rows cut off, as if all was well.
  for (const auto& sheet : sheets_) {
    FILE* rows = sheet->sheet_->optimize_tmpfile;
    errno = 0;
    if (rows && (std::fflush(rows) != 0 || std::ferror(rows))) {
      const int error = errno ? errno : EIO;
      lxw_workbook_free(book_);
      book_ = nullptr;
      sheets_.clear();
      file_->Discard();
      throw EInOutError(MensagemDeFalha(path_, error));
    }
  }
  lxw_error e;
  int error;
  {
    const TCNumericScope numbers;
    errno = 0;
    e = workbook_close(book_);  // frees the workbook, also on failure
    error = errno;
  }
  book_ = nullptr;
  sheets_.clear();
  if (e != LXW_NO_ERROR) {
    file_->Discard();
    // The last system error tells why, when it is one a write can meet.
    for (const int known : {ENOSPC, EDQUOT, EFBIG, EIO, EROFS, EACCES, EPERM, ENOENT})
      if (error == known) throw EInOutError(MensagemDeFalha(path_, error));
    throw EInOutError("Não foi possível gravar o arquivo " + path_ + ": " + lxw_strerror(e));
  }
  try {
    file_->Commit();
  } catch (const EInOutError& x) {
    throw EInOutError(MensagemDeFalha(path_, x));
  }
}

}  // namespace korva::office
