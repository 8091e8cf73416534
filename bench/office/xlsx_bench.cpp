// Workbook export figures: the report statement's rows on a demo database
// written to .xlsx by a report window's exportar_excel2, against a plain
// libxlsxwriter loop writing the same cells from the same query, with the
// peak memory of each (every measurement runs in a fresh process).
//   xlsx_bench [INVOICES]     builds a demo database of INVOICES invoices
//                             (default 119300: about 100,000 report rows)
//   xlsx_bench --db FILE      uses an existing demo database
#include <sys/wait.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "C_Print_Form5.h"
#include "db/Database.h"
#include "db/Query.h"
#include "demo/DemoDatabase.h"
#include "dbe/Engine.h"
#include "routines/HostRoutines.h"
#include "rtl/DateTime.h"
#include "ui/Application.h"
#include "ui/Headless.h"
#include "ui/ScriptedUser.h"

namespace {

namespace fs = std::filesystem;
using korva::bench::Clock;
using korva::bench::PeakRssKb;

std::string Statement() {
  std::ifstream in(std::string(KORVA_SOURCE_DIR) + "/tests/host/data/ven122_relatorio.sql");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The report statement over every company and every date, in the host's
// session, as the window runs it.
struct Session {
  // Declared before the database and the query, so it is destroyed after them: both work through
  // this connection's handle, which has to outlive them.
  std::unique_ptr<korva::dbe::Connection> conn;
  korva::db::TDatabase database;
  korva::db::TQuery query;

  explicit Session(const std::string& db) {
    korva::host::InstallHostRoutines();
    conn = korva::dbe::Connection::Open(db, {.create = false});
    conn->Execute("BEGIN KORVA.SET_NLS_PARAMETERS; END;");
    conn->Execute("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(1); END;");
    database.Name = "Database1";
    // The query below names the same "Data_Base", and that name is what ties it to this database
    // object and so to the connection's handle.
    database.SetDatabaseName("Data_Base");
    database.SetHandle(conn->Handle());
    query.SetDatabaseName("Data_Base");
    query.SQL().SetText(Statement());
    query.ParamByName("PLACA").SetAsString("");
    query.ParamByName("SEQUENCIAL_ROMANEIO").SetAsFloat(0);
    query.ParamByName("CODIGO_MOTORISTA").SetAsFloat(0);
    query.ParamByName("EMPRESA").SetAsFloat(0);
    // The range spans eleven centuries, so no row dated inside it is shut out. All three modes
    // bind the same values, which is why their row counts can be compared.
    query.ParamByName("DATA_INICIAL").SetAsDateTime(korva::EncodeDate(1900, 1, 1));
    query.ParamByName("DATA_FINAL").SetAsDateTime(korva::EncodeDate(2999, 12, 31));
  }
};

// Reads every value, writes nothing: what the query alone costs.
long QueryOnly(korva::db::TQuery& q) {
  q.Open();
  long rows = 0;
  double sink = 0;
  for (; !q.Eof(); q.Next(), ++rows)
    for (int c = 0; c < q.FieldCount(); ++c) sink += q.Fields(c).Value().IsNull() ? 0 : 1;
  // sink starts at 0 and only grows, so the result is always rows. The test merely gives the
  // values read above a use, so that the reading is not idle work.
  return sink < 0 ? -1 : rows;
}

long ThroughTheWindow(korva::db::TQuery& q, const std::string& out) {
  auto* form = korva::TCustomForm::Create<korva::TF_Print_Form5>(&korva::Application());
  // "Deseja visualizar a planilha?" - No.
  korva::User().Queue([] { korva::User().Answer("No"); });
  // The answer has to be queued before the export starts, because the question comes up inside
  // exportar_excel2 and nobody is there to reply.
  q.Open();
  form->exportar_excel2(&q, out);
  // The count is the position at which the export left the query, so it is read after the export;
  // main compares it with the counts of the other two modes.
  const long rows = q.RecNo();
  form->Free();
  return rows;
}

long PlainLoop(korva::db::TQuery& q, const std::string& out) {
  lxw_workbook_options options = {};
  // In this mode libxlsxwriter keeps only the current row in memory and writes it out when a later
  // one begins. Cells therefore have to come in row order, as the loop below delivers them.
  options.constant_memory = LXW_TRUE;
  lxw_workbook* book = workbook_new_opt(out.c_str(), &options);
  lxw_worksheet* sheet = workbook_add_worksheet(book, "Relatório");
  workbook_add_worksheet(book, nullptr);
  lxw_format* date = workbook_add_format(book);
  format_set_num_format(date, "dd/mm/yyyy");
  lxw_format* dateTime = workbook_add_format(book);
  format_set_num_format(dateTime, "dd/mm/yyyy hh:mm:ss");
  q.Open();
  const int fields = q.FieldCount();
  for (int c = 0; c < fields; ++c) worksheet_write_string(sheet, 0, c, q.Fields(c).DisplayName().c_str(), nullptr);
  lxw_row_t row = 1;
  for (; !q.Eof(); q.Next(), ++row)
    for (int c = 0; c < fields; ++c) {
      const korva::db::TField& f = q.Fields(c);
      if (f.IsNull()) continue;
      switch (f.DataType()) {
        case korva::db::ftFloat: worksheet_write_number(sheet, row, c, f.AsFloat(), nullptr); break;
        case korva::db::ftDateTime: {
          const double d = f.AsDateTime();
          // The day count is written as it is, and the format alone makes it a date. A whole
          // number such as 45000.0 shows the date only, while 45000.5 also shows 12:00:00.
          worksheet_write_number(sheet, row, c, d, d == static_cast<long>(d) ? date : dateTime);
          break;
        }
        default: worksheet_write_string(sheet, row, c, f.DisplayText().c_str(), nullptr);
      }
    }
  // Closing assembles the file and frees the book with its sheets and formats, so it belongs to
  // the time measured, and none of them may be used afterwards.
  if (workbook_close(book) != LXW_NO_ERROR) return -1;
  // Row 0 holds the headings and row moves on once per record: after three records it stands at 4,
  // which gives 3.
  return static_cast<long>(row) - 1;
}

// One measurement in this (fresh) process: "seconds rows peak-KiB".
int Measure(const std::string& mode, const std::string& db, const std::string& out) {
  ::setenv("KORVA_UI_BACKEND", "headless", 1);
  // Connecting and binding happen before the clock starts. Their memory still counts, since the
  // peak is that of the whole process.
  Session s(db);
  const auto start = Clock::now();
  // An unknown mode leaves -1 here, as a failed close in PlainLoop does, and both end in exit code
  // 1.
  long rows = -1;
  if (mode == "query") rows = QueryOnly(s.query);
  else if (mode == "window") rows = ThroughTheWindow(s.query, out);
  else if (mode == "plain") rows = PlainLoop(s.query, out);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("%.3f %ld %ld\n", seconds, rows, PeakRssKb());
  return rows < 0 ? 1 : 0;
}

struct Figure {
  double seconds = 0;
  long rows = 0, peakKb = 0;
};

// Starts this program again with --measure and reads its one line of figures through a pipe. A
// peak never falls within a process, so a fresh one per run keeps one writer's memory out of the
// other's figure.
Figure RunMeasure(const std::string& mode, const std::string& db, const std::string& out) {
  int fds[2];
  if (::pipe(fds) != 0) std::exit(1);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(fds[1], 1);
    ::close(fds[0]);
    ::execl("/proc/self/exe", "xlsx_bench", "--measure", mode.c_str(), db.c_str(), out.c_str(), nullptr);
    ::_exit(127);
  }
  ::close(fds[1]);
  // Reading ends when the last write end of the pipe is closed, which is why the parent closed its
  // own copy first; otherwise read would wait for ever. Waiting for the child comes after, so that
  // it cannot block on a full pipe.
  std::string text;
  char buf[256];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  Figure f;
  // Three parsed numbers are not enough: a measurement that returned -1 rows prints them too, and
  // only its exit status tells.
  if (std::sscanf(text.c_str(), "%lf %ld %ld", &f.seconds, &f.rows, &f.peakKb) != 3 || status != 0) {
    std::fprintf(stderr, "xlsx_bench: the %s measurement failed: %s\n", mode.c_str(), text.c_str());
    std::exit(1);
  }
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  // This has to come first: the child started by RunMeasure passes through here and must neither
  // make a directory nor build a database.
  if (argc == 5 && !std::strcmp(argv[1], "--measure")) return Measure(argv[2], argv[3], argv[4]);
  const fs::path dir = fs::temp_directory_path() / ("korva-xlsx-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string db;
  if (argc == 3 && !std::strcmp(argv[1], "--db")) {
    db = argv[2];
  } else {
    korva::host::DemoDatabaseOptions o;
    o.data.invoices = argc == 2 ? std::atoll(argv[1]) : 119300;
    db = (dir / "demo.db").string();
    std::fprintf(stderr, "building a demo database of %lld invoices...\n", static_cast<long long>(o.data.invoices));
    korva::host::BuildDemoDatabase(db, o);
  }
  // The path only fills the argument's place, as this mode writes no file. Its time is the share
  // of reading that is taken off both writers below.
  const Figure query = RunMeasure("query", db, (dir / "none").string());
  // Each writer three times, alternating; the best run of each counts.
  Figure window, plain;
  for (int i = 0; i < 3; ++i) {
    const Figure w = RunMeasure("window", db, (dir / "janela.xlsx").string());
    const Figure p = RunMeasure("plain", db, (dir / "simples.xlsx").string());
    // A new Figure holds 0 seconds, which no run could beat, so the first round is taken without
    // comparing.
    if (i == 0 || w.seconds < window.seconds) window = w;
    if (i == 0 || p.seconds < plain.seconds) plain = p;
  }
  std::printf("report statement rows          %ld\n", query.rows);
  std::printf("query alone                    %7.2f s   peak %6.1f MiB\n", query.seconds, query.peakKb / 1024.0);
  // Each round writes to the same path, so the size is that of the last file, not necessarily that
  // of the best run.
  std::printf("exportar_excel2                %7.2f s   peak %6.1f MiB   %.1f MB file\n", window.seconds,
              window.peakKb / 1024.0, fs::file_size(dir / "janela.xlsx") / 1e6);
  std::printf("plain libxlsxwriter loop       %7.2f s   peak %6.1f MiB   %.1f MB file\n", plain.seconds,
              plain.peakKb / 1024.0, fs::file_size(dir / "simples.xlsx") / 1e6);
  // With 6 s for the window, 5 s for the plain loop and 2 s for the query, this prints 1.20 x, and
  // 4 / 3 = 1.33 x for writing only.
  std::printf("exportar_excel2 / plain        %7.2f x   (writing only: %.2f x)\n", window.seconds / plain.seconds,
              (window.seconds - query.seconds) / (plain.seconds - query.seconds));
  std::error_code ec;
  fs::remove_all(dir, ec);
  // The times mean something only if all three read the same rows, so differing counts make the
  // bench fail.
  return window.rows == plain.rows && window.rows == query.rows ? 0 : 1;
}
