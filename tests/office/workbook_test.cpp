// The workbook writer read back by LibreOffice and openpyxl: sheet names,
// typed cells, date formats, column widths, text that is not UTF-8, the
// sheet's limits, and the file written whole or not at all with failures
// worded in Portuguese.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "FileWriteChecks.h"
#include "OfficeReaders.h"
#include "office/Workbook.h"
#include "office/WorkbookInfo.h"
#include "office/WriteFailure.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"

namespace korva::testing {
namespace {

using office::TWorkbook;
using office::TWorksheet;

// A sheet with one cell of each kind, a second and a third sheet by default name.
void WriteSample(const std::string& path) {
  TWorkbook book(path);
  // s is still written to after two more sheets are added, so AddWorksheet must leave earlier
  // references valid.
  TWorksheet& s = book.AddWorksheet("Relatório");
  // Without a name, a sheet is called after its position in the book: these two become Sheet2 and
  // Sheet3, because the named sheet counts as the first.
  book.AddWorksheet();
  book.AddWorksheet();
  // Rows and columns count from 0 here but from 1 in the readers, so what is written at (1, 2) is
  // read back at (2, 3). Rows have to be written in ascending order.
  s.WriteText(0, 0, "Número");
  s.WriteText(0, 1, "Data");
  s.WriteText(0, 2, "Texto");
  s.WriteNumber(1, 0, 1234.5);
  s.WriteDateTime(1, 1, EncodeDate(2026, 1, 5));
  s.WriteText(1, 2, "Conceição & <Cia> \"aspas\"");
  s.WriteNumber(2, 0, -7);
  // The time is added as a fraction of a day: 10:30:15 is 37815 of 86400 seconds, about 0.4377. A
  // value with such a fraction gets the format that shows the time.
  s.WriteDateTime(2, 1, EncodeDate(2026, 12, 31) + EncodeTime(10, 30, 15, 0));
  s.WriteText(2, 2, std::string("ol\xE1 \xFFmundo"));  // Latin-1 bytes
  s.WriteNumber(3, 0, 0.1);
  s.WriteDateTime(3, 1, EncodeDate(1899, 12, 31));    // before the format's first day
  s.WriteText(3, 2, "");                               // an empty cell
  // A numeric cell cannot hold NaN, so this one is expected back as the text "NaN".
  s.WriteNumber(4, 0, std::nan(""));
  // Spreadsheet day numbers include a 29/02/1900 that did not exist. From this day, number 61,
  // they agree with a plain count from 30/12/1899; earlier days would be off by one.
  s.WriteDateTime(4, 1, EncodeDate(1900, 3, 1));      // the format's first day
  s.WriteText(4, 2, "duas\nlinhas");
  s.SetColumnWidth(2, 30);
  // Nothing reaches path without this call; a book destroyed before it leaves the earlier file as
  // it was.
  book.Commit();
}

// Reads the same files with two programs: openpyxl for the stored kind, value and format of the
// cells, LibreOffice for the text it shows.
TEST(Workbook, ReadBackByOpenpyxlAndLibreOffice) {
  Scratch dir;
  const std::string amostra = dir.File("amostra.xlsx");
  WriteSample(amostra);
  // A workbook with a header and no rows, and one with nothing at all.
  const std::string cabecalho = dir.File("cabecalho.xlsx"), vazia = dir.File("vazia.xlsx");
  {
    TWorkbook b(cabecalho);
    TWorksheet& s = b.AddWorksheet("Relatório");
    s.WriteText(0, 0, "A");
    s.WriteText(0, 1, "B");
    b.Commit();
  }
  {
    // Committed without a sheet having been added, the book must still open: it counts 0 rows, and
    // LibreOffice shows a single empty cell.
    TWorkbook b(vazia);
    b.Commit();
  }

  // openpyxl: names, kinds, formats, widths.
  const auto sheets = ReadWithOpenpyxl(amostra);
  ASSERT_EQ(sheets.size(), 3u);
  EXPECT_EQ(sheets[0].name, "Relatório");
  EXPECT_EQ(sheets[1].name, "Sheet2");
  EXPECT_EQ(sheets[2].name, "Sheet3");
  EXPECT_TRUE(sheets[1].cells.empty());
  EXPECT_TRUE(sheets[2].cells.empty());
  const WorkbookSheet& s = sheets[0];
  // Positions count from 1, as openpyxl does, and values are compared as text. The number -7 reads
  // "-7.0" here but "-7" in LibreOffice's output below. The empty text at (4, 3) is missing on
  // purpose and checked after the loop.
  const struct {
    int row, col;
    const char* kind;
    const char* value;
    const char* format;
  } esperadas[] = {
      {1, 1, "text", "Número", "General"},
      {2, 1, "number", "1234.5", "General"},
      {2, 2, "date", "2026-01-05T00:00:00", "dd/mm/yyyy"},
      {2, 3, "text", "Conceição & <Cia> \"aspas\"", "General"},
      {3, 1, "number", "-7.0", "General"},
      {3, 2, "date", "2026-12-31T10:30:15", "dd/mm/yyyy hh:mm:ss"},
      {3, 3, "text", "ol\xEF\xBF\xBD \xEF\xBF\xBDmundo", "General"},
      {4, 1, "number", "0.1", "General"},
      {4, 2, "text", "31/12/1899", "General"},
      {5, 1, "text", "NaN", "General"},
      {5, 2, "date", "1900-03-01T00:00:00", "dd/mm/yyyy"},
      {5, 3, "text", "duas\nlinhas", "General"},
  };
  for (const auto& e : esperadas) {
    SCOPED_TRACE(std::to_string(e.row) + "," + std::to_string(e.col));
    const WorkbookCell* c = s.At(e.row, e.col);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->kind, e.kind);
    EXPECT_EQ(c->value, e.value);
    EXPECT_EQ(c->format, e.format);
  }
  EXPECT_EQ(s.At(4, 3), nullptr) << "an empty text is an empty cell";
  // Checked first because at() throws when the column has no stored width. Column 2 of the writer
  // is 3 here.
  ASSERT_EQ(s.widths.count(3), 1u);
  EXPECT_NEAR(s.widths.at(3), 30, 0.75);

  // The stored dimension says how many rows there are.
  EXPECT_EQ(office::LinhasDaPlanilha(amostra), 5);
  EXPECT_EQ(office::LinhasDaPlanilha(amostra, 2), 0);
  EXPECT_EQ(office::LinhasDaPlanilha(amostra, 4), -1);
  EXPECT_EQ(office::LinhasDaPlanilha(cabecalho), 1);
  EXPECT_EQ(office::LinhasDaPlanilha(vazia), 0);
  std::ofstream(dir.File("texto.xlsx")) << "não é uma planilha";
  EXPECT_EQ(office::LinhasDaPlanilha(dir.File("texto.xlsx")), -1);

  // LibreOffice: the values as shown.
  const auto csv = ConvertWithLibreOffice({amostra, cabecalho, vazia}, dir.File("lo"));
  const CsvRows esperado = {
      {"Número", "Data", "Texto"},
      {"1234.5", "05/01/2026", "Conceição & <Cia> \"aspas\""},
      {"-7", "31/12/2026 10:30:15", "ol\xEF\xBF\xBD \xEF\xBF\xBDmundo"},
      {"0.1", "31/12/1899", ""},
      {"NaN", "01/03/1900", "duas\nlinhas"},
  };
  EXPECT_EQ(csv.at(amostra), esperado);
  EXPECT_EQ(csv.at(cabecalho), (CsvRows{{"A", "B"}}));
  EXPECT_EQ(csv.at(vazia), CsvRows{{""}});
}

TEST(Workbook, RefusesWhatASheetCannotHoldInPortuguese) {
  Scratch dir;
  TWorkbook book(dir.File("limites.xlsx"));
  TWorksheet& s = book.AddWorksheet("Relatório");
  // Returns the message of an EConvertError. When nothing is thrown the fixed text comes back and
  // the comparison fails showing it; another exception type passes through and fails the test.
  auto falha = [](auto&& f) {
    try {
      f();
    } catch (const EConvertError& e) {
      return e.Message;
    }
    return std::string("nothing raised");
  };
  // One character over the limit. Messages count from 1, so cell (0, 0) is called row 1, column 1.
  // The next line writes the longest accepted text to that same cell, so a refusal does not block
  // it.
  EXPECT_EQ(falha([&] { s.WriteText(0, 0, std::string(office::kMaxCellText + 1, 'x')); }),
            "O texto da linha 1, coluna 1 tem mais de 32767 caracteres, o máximo de uma célula");
  s.WriteText(0, 0, std::string(office::kMaxCellText, 'x'));
  // Characters count, not bytes.
  std::string acentos;
  // "é" takes two bytes in UTF-8, so this text has 32767 characters in 65534 bytes and must be
  // accepted.
  for (std::size_t i = 0; i < office::kMaxCellText; ++i) acentos += "é";
  s.WriteText(0, 1, acentos);
  // Skipping rows 1 to 4 is allowed; going back to row 4 afterwards is not.
  s.WriteNumber(5, 0, 1);
  EXPECT_EQ(falha([&] { s.WriteNumber(4, 0, 1); }), "A linha 5, coluna 1 chegou depois das linhas seguintes");
  // kMaxRows is the first index outside the sheet: index 1048576 would be row 1048577.
  EXPECT_EQ(falha([&] { s.WriteNumber(office::kMaxRows, 0, 1); }),
            "A planilha comporta no máximo 1048576 linhas; a linha 1048577, coluna 1 fica fora dela");
  EXPECT_EQ(falha([&] { book.AddWorksheet("Relatório"); }).rfind("\"Relatório\" não serve como nome de planilha", 0), 0u);
  book.Commit();
  // The book is still usable after the refusals. Its last row has index 5, so the count is 6, with
  // the skipped rows included.
  EXPECT_EQ(office::LinhasDaPlanilha(dir.File("limites.xlsx")), 6);
}

TEST(Workbook, WrittenLikeAnyFileOfTheUser) {
  Scratch dir;
  // The helper receives the folder, a function that writes a complete workbook to the path it is
  // given, and the bytes the file must begin with: an xlsx is a zip archive, which starts with PK,
  // 3, 4.
  ExpectWrittenLikeAnyFile(
      dir.Path().string(),
      [](const std::string& path) {
        TWorkbook book(path);
        TWorksheet& s = book.AddWorksheet("Relatório");
        for (int r = 0; r < 50; ++r) s.WriteText(r, 0, "linha " + std::to_string(r));
        book.Commit();
      },
      std::string_view("PK\x03\x04", 4));
}

TEST(Workbook, AFailedOrAbandonedWorkbookLeavesTheEarlierFileAndSaysWhyInPortuguese) {
  Scratch dir;
  const std::string anterior = dir.File("anterior.xlsx");
  std::ofstream(anterior) << "conteúdo anterior";
  {
    TWorkbook book(anterior);
    book.AddWorksheet("Relatório").WriteText(0, 0, "nunca gravado");
  }  // no Commit
  EXPECT_EQ(ReadFile(anterior), "conteúdo anterior");

  auto mensagem = [](auto&& f) {
    try {
      f();
    } catch (const EInOutError& e) {
      return e.Message;
    }
    return std::string("nothing raised");
  };
  const std::string semPasta = dir.File("nao-existe/saida.xlsx");
  // Creating the object is enough to raise the error, so a bad path is told before a single row
  // has been produced.
  EXPECT_EQ(mensagem([&] { TWorkbook b(semPasta); }),
            "Não foi possível gravar o arquivo " + semPasta + ": a pasta não existe.");
  EXPECT_EQ(mensagem([&] { TWorkbook b(dir.Path().string()); }),
            "Não foi possível gravar o arquivo " + dir.Path().string() + ": o caminho é de uma pasta, não de um arquivo.");

  // A file that cannot grow (the file size limit, as a full disk would).
  struct rlimit old;
  ::getrlimit(RLIMIT_FSIZE, &old);
  struct sigaction ignore = {}, previous = {};
  // The limit applies to the test program itself here, and SIGXFSZ would end it by default.
  // Ignored, the signal gives way to a failed write that the workbook turns into an exception.
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, &previous);
  struct rlimit tiny = old;
  tiny.rlim_cur = 2048;
  ::setrlimit(RLIMIT_FSIZE, &tiny);
  // Keeps the message and compares it after the limit is restored, as gtest's own output to a file
  // would be limited too. Row writing and Commit are both inside, so the error is caught wherever
  // it appears.
  const std::string cheio = mensagem([&] {
    TWorkbook b(anterior);
    TWorksheet& s = b.AddWorksheet("Relatório");
    for (int r = 0; r < 2000; ++r) s.WriteText(r, 0, "linha " + std::to_string(r) + " de um texto que ocupa lugar");
    b.Commit();
  });
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::sigaction(SIGXFSZ, &previous, nullptr);
  EXPECT_EQ(cheio, "Não foi possível gravar o arquivo " + anterior + ": o arquivo passou do tamanho permitido.");
  EXPECT_EQ(ReadFile(anterior), "conteúdo anterior");
  // Apart from the earlier file the folder must be empty, so no partly written file may stay
  // behind.
  EXPECT_EQ(filecheck::Others(dir.Path().string(), {"anterior.xlsx"}), std::vector<std::string>{});
}

TEST(Workbook, TextThatIsNotUtf8ShowsReplacementCharacters) {
  // One replacement character, EF BF BD, stands for each byte that cannot be decoded, not for each
  // broken sequence: the three bytes of the surrogate give three, the cut-short C3 gives one.
  const struct {
    std::string in, out;
  } casos[] = {
      {"simples", "simples"},
      {"ação", "ação"},
      {"a\xE7\xE3o", "a\xEF\xBF\xBD\xEF\xBF\xBDo"},
      {"\xC3", "\xEF\xBF\xBD"},                       // cut short
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},       // overlong
      {"\xF0\x9F\x98\x80!", "\xF0\x9F\x98\x80!"},     // four bytes
  };
  for (const auto& c : casos) EXPECT_EQ(office::ValidUtf8(c.in), c.out) << c.in;
}

TEST(Workbook, WriteFailuresAreWordedInPortuguese) {
  EXPECT_EQ(office::MensagemDeFalha("/x/a.pdf", ENOSPC), "Não foi possível gravar o arquivo /x/a.pdf: o disco está cheio.");
  // What the file layer raises, worded again.
  const EInOutError semPasta("Cannot write /x/a.pdf: " + std::string(std::strerror(ENOENT)));
  // The cause is recognised by the system's own error text inside the message, so the test builds
  // that text with strerror instead of writing it out.
  EXPECT_EQ(office::MensagemDeFalha("/x/a.pdf", semPasta),
            "Não foi possível gravar o arquivo /x/a.pdf: a pasta não existe.");
  // This cause has no system error text behind it and gets a wording of its own.
  const EInOutError estranho("Cannot write /dev/null: not a regular file");
  EXPECT_EQ(office::MensagemDeFalha("/dev/null", estranho),
            "Não foi possível gravar o arquivo /dev/null: o caminho não é de um arquivo comum.");
  // The path itself contains ": ", so the cause must be found at the end of the message and not
  // after the first colon. A message without a known cause gives 0.
  EXPECT_EQ(office::ErroDaMensagem("Cannot write /a: b: " + std::string(std::strerror(EACCES))), EACCES);
  EXPECT_EQ(office::ErroDaMensagem("outra coisa"), 0);
}

}  // namespace
}  // namespace korva::testing
