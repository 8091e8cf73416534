// korva-sql: a small command-line client for the embedded database.
//
//   korva-sql --db FILE [--create] [--param NAME=TEXT] [--num NAME=NUMBER]
//             [--date NAME=YYYY-MM-DD[ HH:MM:SS]] -c SQL [-c SQL ...]
//
// (korva-sql(1), packaging/man/korva-sql.1.in, is its manual.)
// The statements run in order in one session; queries print CSV on standard
// output (several result sets apart by a blank line), other statements print
// nothing. The first failure prints its error text on standard error and
// ends the run with status 1; bad arguments end it with status 2.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "CsvOutput.h"
#include "dbe/Engine.h"
#include "rtl/Exceptions.h"
#include "rtl/ProcessArguments.h"
#include "rtl/SysUtils.h"

#ifdef KORVA_SQL_HOST_ROUTINES
#include "routines/HostRoutines.h"
#endif

using namespace korva;

namespace {

const char* kUsage =
    "usage: korva-sql --db FILE [--create] [--param NAME=TEXT] [--num NAME=NUMBER]\n"
    "                 [--date NAME=YYYY-MM-DD[ HH:MM:SS]] -c SQL [-c SQL ...]\n"
    "       korva-sql --help | --version\n"
    "\n"
    "Runs Oracle SQL statements in order, in one session, on a database file or server;\n"
    "queries print their rows as CSV.\n"
    "  --db FILE|URL              the database file, or a PostgreSQL server (postgresql://user@host/db)\n"
    "  --create                   make the database file when there is none\n"
    "  -c SQL                     a statement to run; once for each statement\n"
    "  --param NAME=TEXT          bind :NAME to a text\n"
    "  --num NAME=NUMBER          bind :NAME to a number\n"
    "  --date NAME=YYYY-MM-DD[ HH:MM:SS]\n"
    "                             bind :NAME to a date (and a time of day)\n"
    "  -h, --help                 show this text\n"
    "  --version                  show the version\n"
    "--option VALUE may also be written --option=VALUE; the manual is korva-sql(1).\n";

struct Options {
  std::string db;
  bool create = false;
  dbe::ParamValues params;
  std::vector<std::string> statements;
};

[[noreturn]] void Usage(const std::string& why) {
  std::cerr << "korva-sql: " << why << "\n" << kUsage;
  std::exit(2);
}

bool SplitAssignment(const std::string& arg, std::string& name, std::string& value) {
  auto eq = arg.find('=');
  if (eq == std::string::npos || eq == 0) return false;
  name = arg.substr(0, eq);
  value = arg.substr(eq + 1);
  return true;
}

Options ParseArgs(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    std::string value;
    bool inlineValue = false;
    // --option=value is the same as --option value.
    if (a.rfind("--", 0) == 0) {
      auto eq = a.find('=');
      if (eq != std::string::npos) {
        value = a.substr(eq + 1);
        a = a.substr(0, eq);
        inlineValue = true;
      }
    }
    if (a == "-h" || a == "--help") {
      std::cout << kUsage;
      std::exit(0);
    }
    if (a == "--version") {
      std::cout << "korva-sql " KORVA_VERSION "\n";
      std::exit(0);
    }
    if (a == "--create" && !inlineValue) {
      o.create = true;
      continue;
    }
    if (a != "--db" && a != "--param" && a != "--num" && a != "--date" && a != "-c")
      Usage("unknown argument '" + a + "'");
    if (!inlineValue) {
      if (i + 1 >= argc) Usage(a + " needs a value");
      value = argv[++i];
    }
    std::string name, text;
    if (a == "--db") {
      o.db = value;
    } else if (a == "-c") {
      o.statements.push_back(value);
    } else if (!SplitAssignment(value, name, text)) {
      Usage(a + " needs NAME=VALUE, got '" + value + "'");
    } else if (a == "--param") {
      o.params.Set(name, Variant(text));
    } else if (a == "--num") {
      double d;
      if (!sqltool::ParseNumber(text, d)) Usage("--num " + name + ": '" + text + "' is not a number");
      o.params.Set(name, Variant(d));
    } else {
      double d;
      if (!sqltool::ParseIsoDateTime(text, d))
        Usage("--date " + name + ": '" + text + "' is not YYYY-MM-DD[ HH:MM:SS]");
      o.params.Set(name, Variant::FromDateTime(d));
    }
  }
  if (o.db.empty()) Usage("--db FILE is required");
  if (o.statements.empty()) Usage("at least one -c SQL is required");
  return o;
}

// A plain statement may end with ";" as typed in an interactive client; a
// block keeps its own "END;".
std::string WithoutTrailingSemicolon(const std::string& sql) {
  std::string t = TrimRight(sql);
  std::string head = UpperCase(TrimLeft(t).substr(0, 8));
  bool block = head.rfind("BEGIN", 0) == 0 || head.rfind("DECLARE", 0) == 0;
  if (!block && !t.empty() && t.back() == ';') t.pop_back();
  return t;
}

void PrintQuery(dbe::Statement& st, std::FILE* out) {
  auto cursor = st.Open();
  const auto& fields = cursor->Fields();
  std::vector<std::string> cells;
  for (const auto& f : fields) cells.push_back(f.name);
  std::string line = sqltool::CsvLine(cells);
  std::fwrite(line.data(), 1, line.size(), out);
  while (cursor->Next()) {
    cells.clear();
    for (int i = 0; i < static_cast<int>(fields.size()); ++i)
      cells.push_back(sqltool::ValueText(cursor->Value(i), fields[static_cast<std::size_t>(i)].type));
    line = sqltool::CsvLine(cells);
    std::fwrite(line.data(), 1, line.size(), out);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // A password in a --db URL stays out of the process list.
  argv = korva::HideArgumentPasswords(argc, argv);
  Options o = ParseArgs(argc, argv);
#ifdef KORVA_SQL_HOST_ROUTINES
  host::InstallHostRoutines();
#endif
  // Ctrl+C cancels a statement running on a server before the program ends.
  dbe::CancelServerStatementsOnInterrupt();
  try {
    // A file that is not there is made only when asked: a mistyped name (or
    // a server's URL gone wrong) would otherwise become an empty database.
    dbe::ConnectOptions co;
    co.create = o.create;
    if (!o.create && !dbe::IsServerUrl(o.db) && o.db != ":memory:" && o.db.rfind("file:", 0) != 0 &&
        ::access(o.db.c_str(), F_OK) != 0) {
      std::cerr << "korva-sql: the database file " << o.db << " does not exist (--create makes it)\n";
      return 1;
    }
    auto conn = dbe::Connection::Open(o.db, co);
    bool printed = false;
    for (const auto& sql : o.statements) {
      auto st = conn->Prepare(WithoutTrailingSemicolon(sql));
      st->Bind(o.params);
      if (st->Kind() == dbe::oracle::StatementKind::Select) {
        if (printed) std::fputc('\n', stdout);
        PrintQuery(*st, stdout);
        printed = true;
      } else {
        st->Execute();
      }
    }
    if (std::fflush(stdout) != 0) {
      std::cerr << "korva-sql: cannot write the output\n";
      return 1;
    }
  } catch (const Exception& e) {
    std::fflush(stdout);
    std::cerr << e.Message << "\n";
    return 1;
  } catch (const std::exception& e) {
    std::fflush(stdout);
    std::cerr << e.what() << "\n";
    return 1;
  }
  return 0;
}
