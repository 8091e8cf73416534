// korva-host demo-db: builds a demo database file.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "Arguments.h"
#include "Commands.h"
#include "demo/DemoDatabase.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/FloatText.h"

namespace korva::host {

namespace {

constexpr const char* kUsage =
    "usage: korva-host demo-db [--seed N] [--scale INVOICES] [--until DD/MM/YYYY] [--months N]\n"
    "                          [--role-password-file F] [--force] [--db] FILE|URL\n"
    "\n"
    "Builds a demo database in FILE, the same for the same seed and scale; or\n"
    "fills the PostgreSQL database a URL names (postgresql://user@host/db, as an\n"
    "administrator): schemas, routines, one login per ERP user, rows by COPY.\n"
    "  --seed N                 random seed (default 1)\n"
    "  --scale INVOICES         number of outgoing invoices (default 1000)\n"
    "  --until DD/MM/YYYY       last day of the invoices' period (default 15/12/2026)\n"
    "  --months N               length of the period in months (default 6)\n"
    "  --role-password-file F   password of the KORVA_USER role: the first line of F;\n"
    "                           without it, the environment variable KORVA_ROLE_PASSWORD;\n"
    "                           without either, the role is not created\n"
    "  --force                  replace FILE when it exists (on a server: its ERP schemas)\n"
    "  --db FILE|URL            the database to build, as the last argument names it\n";

std::string ReadPassword(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw UsageError{"cannot read the role password file " + file};
  std::string line;
  std::getline(in, line);
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  if (line.empty()) throw UsageError{"the role password file " + file + " has no password on its first line"};
  return line;
}

// An interrupted build must not leave its temporary files behind. The
// signals wait (blocked) until the temporary file's name is known and kept;
// the handler only unlinks the files (async-signal-safe) and then dies of the
// same signal.
char gTemp[4][4096];

void RemoveTemporaryAndDie(int sig) {
  for (auto& path : gTemp)
    if (path[0]) ::unlink(path);
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

sigset_t InterruptSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&set, sig);
  return set;
}

void HoldInterrupts() {
  const sigset_t set = InterruptSignals();
  ::sigprocmask(SIG_BLOCK, &set, nullptr);
}

void ReleaseInterrupts() {
  const sigset_t set = InterruptSignals();
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

void CleanUpOnSignals(const std::string& temp) {
  const std::string names[4] = {temp, temp + "-journal", temp + "-wal", temp + "-shm"};
  bool kept = true;
  for (int i = 0; i < 4 && kept; ++i) {
    kept = names[i].size() < sizeof gTemp[i];   // too long to keep: leave the default handling
    if (kept) std::memcpy(gTemp[i], names[i].c_str(), names[i].size() + 1);
  }
  if (kept)
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) ::signal(sig, RemoveTemporaryAndDie);
  ReleaseInterrupts();
}

}  // namespace

int DemoDbCommand(int argc, char** argv) {
  DemoDatabaseOptions o;
  std::string file, passwordFile;
  try {
    for (int i = 0; i < argc; ++i) {
      const std::string a = argv[i];
      auto value = [&]() -> const char* {
        if (i + 1 >= argc) throw UsageError{a + " needs a value"};
        return argv[++i];
      };
      if (a == "--help" || a == "-h") {
        std::fputs(kUsage, stdout);
        return 0;
      } else if (a == "--seed") {
        o.data.seed = WholeNumber<std::uint64_t>("--seed", value());
      } else if (a == "--scale") {
        o.data.invoices = WholeNumber<std::int64_t>("--scale", value());
      } else if (a == "--months") {
        o.data.months = WholeNumber<int>("--months", value());
      } else if (a == "--until") {
        const char* text = value();
        TFormatSettings fs = FormatSettings();
        fs.ShortDateFormat = "dd/mm/yyyy";
        fs.DateSeparator = '/';
        TDateTime d = 0;
        if (!TryStrToDate(text, d, fs)) throw UsageError{std::string("--until needs a date DD/MM/YYYY, not '") + text + "'"};
        o.data.until = d;
      } else if (a == "--role-password-file") {
        passwordFile = value();
      } else if (a == "--force") {
        o.replace = true;
      } else if (a == "--db") {
        if (!file.empty()) throw UsageError{"only one FILE may be given"};
        file = value();
      } else if (!a.empty() && a[0] == '-') {
        throw UsageError{"unknown option " + a};
      } else if (file.empty()) {
        file = a;
      } else {
        throw UsageError{"only one FILE may be given"};
      }
    }
    if (file.empty()) throw UsageError{"no FILE given"};
    if (!passwordFile.empty()) {
      o.rolePassword = ReadPassword(passwordFile);
    } else if (const char* env = std::getenv("KORVA_ROLE_PASSWORD"); env && *env) {
      o.rolePassword = std::string(env);
    }
  } catch (const UsageError& e) {
    std::fprintf(stderr, "korva-host demo-db: %s\n\n%s", e.message.c_str(), kUsage);
    return 2;
  }

  try {
    o.onTemporaryFile = CleanUpOnSignals;
    HoldInterrupts();
    const auto t0 = std::chrono::steady_clock::now();
    DemoFacts f;
    try {
      f = BuildDemoDatabase(file, o);
    } catch (...) {
      ReleaseInterrupts();
      throw;
    }
    ReleaseInterrupts();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(file, ec);
    auto rows = [&](DemoTable t) {
      auto it = f.rows.find(t);
      return static_cast<long long>(it == f.rows.end() ? 0 : it->second);
    };
    std::printf("%s: %lld invoices, %lld manifests, %lld orders, %lld items, %lld customers, %zu companies\n",
                file.c_str(), rows(DemoTable::NotaSaida), rows(DemoTable::Romaneio), rows(DemoTable::Pedido),
                rows(DemoTable::ItemPedido), rows(DemoTable::Cliente), f.companies.size());
    const std::string took = FixedText(seconds, 2);
    if (ec) std::printf("built in %s s\n", took.c_str());  // a server: no file to measure
    else
      std::printf("built in %s s, %s MB\n", took.c_str(),
                  FixedText(static_cast<double>(bytes) / (1024.0 * 1024.0), 1).c_str());
    if (!o.rolePassword)
      std::fprintf(stderr, "note: no role password given: the role %s was not created\n", kUserRole);
    return 0;
  } catch (const Exception& e) {
    std::fprintf(stderr, "korva-host demo-db: %s\n", e.Message.c_str());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "korva-host demo-db: %s\n", e.what());
    return 1;
  }
}

}  // namespace korva::host
