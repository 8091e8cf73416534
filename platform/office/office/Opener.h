// Opening a file for the user: in the application the desktop registers
// for the file's type (its MIME database and default applications), or in
// LibreOffice where it is installed. The program started runs on its own:
// nothing waits for it, and it outlives the caller.
#pragma once
#include <string>

namespace korva::office {

// MIME type of workbook files.
inline constexpr const char* kXlsxMimeType = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";

// What an opening started, kept by whoever asked (a report window keeps its
// last ones while it lives).
struct TAplicativo {
  std::string Programa;   // the desktop entry's id, or the program's path
  std::string Documento;  // the file as handed over: path or file URL
  bool Aberto() const { return !Programa.empty(); }
};

// The file's type as the desktop sees it: by the workbook extensions we
// write, else by the desktop's MIME database.
std::string TipoDoArquivo(const std::string& path);

// Starts the desktop's default application for the file's type on `path`.
// Raises EInvalidOperation, saying why, when the desktop registers none or
// it cannot be started.
TAplicativo AbrirComAplicativoPadrao(const std::string& path);

// The LibreOffice program on the PATH ("soffice", else "libreoffice");
// empty when there is none.
std::string ProgramaLibreOffice();

// Starts LibreOffice on the file (as a file URL). Raises EInvalidOperation
// when it is not installed or cannot be started.
TAplicativo AbrirComLibreOffice(const std::string& path);

// A file URL for a local path: absolute, with the characters a URL cannot
// carry percent-encoded ("/tmp/a b.xlsx" -> "file:///tmp/a%20b.xlsx").
std::string UrlDoArquivo(const std::string& path);

}  // namespace korva::office
