// korva-host: dispatches to the subcommand named by the first argument.
#include <cstdio>
#include <cstring>

#include "Commands.h"
#include "Installation.h"
#include "rtl/ProcessArguments.h"

namespace {

// Picks a subcommand from a table by its exact name and returns that command's result as the exit
// status. Help and version are answered before the table is searched; a missing or unknown command
// prints the usage on standard error and returns 2. The same table feeds the help text, so a
// command is listed and dispatched from one row.
struct Command {
  const char* name;
  int (*run)(int, char**);
  const char* summary;
};

constexpr Command kCommands[] = {
    {"demo-db", korva::host::DemoDbCommand, "build a demo database file"},
    {"run", korva::host::RunCommand, "open the VEN122 report window as the ERP does"},
    {"report", korva::host::ReportCommand, "run the VEN122 report without a display: PDF, workbook or printer"},
    {"user", korva::host::UserCommand, "keep the ERP's users: logins, passwords, companies"},
};

void Usage(std::FILE* to) {
  std::fprintf(to,
               "usage: korva-host COMMAND [ARGS...]\n"
               "       korva-host --help | --version\n"
               "\n"
               "The host of the Korva ERP's VEN122 module (Relatório de Montagem de Cargas).\n"
               "\n"
               "commands:\n");
  // Names are padded to 10 characters; a longer one would push its summary out of line.
  for (const auto& c : kCommands) std::fprintf(to, "  %-10s %s\n", c.name, c.summary);
  std::fprintf(to,
               "\n"
               "options:\n"
               "  -h, --help     show this text\n"
               "  --version      show the version\n"
               "\n"
               "'korva-host COMMAND --help' describes a command; the manual is korva-host(1).\n");
}

}  // namespace

int main(int argc, char** argv) {
  // A password in a --db URL stays out of the process list.
  argv = korva::HideArgumentPasswords(argc, argv);
  if (argc < 2) {
    Usage(stderr);
    return 2;
  }
  if (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
    Usage(stdout);
    return 0;
  }
  if (!std::strcmp(argv[1], "--version")) {
    std::printf("korva-host %s\n", KORVA_VERSION);
    return 0;
  }
  // Placed after the help and version exits, which need no fonts, and before any command can run.
  korva::host::UseInstalledFonts();
  // The command gets only what follows its name: "korva-host user list --db x" passes three
  // arguments, starting with "list".
  for (const auto& c : kCommands)
    if (!std::strcmp(argv[1], c.name)) return c.run(argc - 2, argv + 2);
  std::fprintf(stderr, "korva-host: unknown command '%s'\n\n", argv[1]);
  Usage(stderr);
  return 2;
}
