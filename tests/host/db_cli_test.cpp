// korva-host demo-db as a user runs it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include "DbTestSupport.h"
#include "dbe/Engine.h"
#include "dbe/Routines.h"
#include "rtl/Exceptions.h"

namespace korva::host {
namespace {

using testing::RunProgram;
using testing::ScratchDir;
using testing::Tool;
namespace fs = std::filesystem;

// Runs the command-line tools as separate processes in a scratch directory and judges them by exit
// status, output and the files they leave. Entries lists that directory in sorted order, since
// directory iteration has no fixed one, so a single comparison with a literal list exposes
// leftover temporaries as well as missing files. Databases that were built are then opened through
// the engine or queried with korva-sql to check their contents.
std::vector<std::string> Entries(const ScratchDir& d) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(d.Path())) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

TEST(DemoDbCommand, BuildsWithThePasswordFromAFile) {
  ScratchDir d;
  // The process id makes the password distinctive, so finding it in the output below can hardly be
  // a coincidence.
  const std::string password = "segredo-" + std::to_string(::getpid());
  std::ofstream(d.File("role.pw")) << password << "\r\n";
  // The variable is passed empty so that the file is the one source of the password.
  const auto r = RunProgram({Tool("korva-host"), "demo-db", "--seed", "3", "--scale", "50", "--role-password-file",
                      d.File("role.pw"), d.File("a.db")},
                     {"KORVA_ROLE_PASSWORD="});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("50 invoices"), std::string::npos) << r.out;
  // The password must not be echoed on either stream.
  EXPECT_EQ(r.out.find(password), std::string::npos);
  EXPECT_EQ(r.err.find(password), std::string::npos);
  EXPECT_EQ(Entries(d), (std::vector<std::string>{"a.db", "role.pw"}));
  dbe::ConnectOptions co;
  co.create = false;
  auto c = dbe::Connection::Open(d.File("a.db"), co);
  EXPECT_THROW(dbe::SetRole(*c, "KORVA_USER", password + "\r"), EDatabaseError);   // the line end is no part of it
  EXPECT_NO_THROW(dbe::SetRole(*c, "KORVA_USER", password));
}

TEST(DemoDbCommand, PasswordFromTheEnvironment) {
  ScratchDir d;
  const auto r = RunProgram({Tool("korva-host"), "demo-db", "--scale", "10", d.File("e.db")}, {"KORVA_ROLE_PASSWORD=do-ambiente"});
  ASSERT_EQ(r.status, 0) << r.err;
  dbe::ConnectOptions co;
  co.create = false;
  auto c = dbe::Connection::Open(d.File("e.db"), co);
  EXPECT_NO_THROW(dbe::SetRole(*c, "KORVA_USER", "do-ambiente"));
  // Without either, the database is built and says the role is missing.
  const auto n = RunProgram({Tool("korva-host"), "demo-db", "--scale", "10", d.File("n.db")}, {"KORVA_ROLE_PASSWORD="});
  ASSERT_EQ(n.status, 0) << n.err;
  EXPECT_NE(n.err.find("KORVA_USER"), std::string::npos);
}

TEST(DemoDbCommand, SameSeedSameData) {
  ScratchDir d;
  // ORDER BY 1 sorts by invoice id, so the two listings can be compared as text. The joins bring
  // in the fiscal note, order and customer, which makes a difference in those tables visible too.
  const std::string dump =
      "SELECT n.id_nota_saida, n.nota_saida, n.data_emissao, n.situacao, f.chave_acesso, p.numero_pedido, "
      "p.sequencial_romaneio, c.razao_social, c.cgc FROM korva_mat.nota_saida n, korva_nfe.nota_fiscal f, "
      "korva_ven.pedido p, korva_fin.cliente c WHERE f.id_nota_fiscal = n.id_nota_fiscal "
      "AND p.sequencial_pedido = n.sequencial_pedido AND c.codigo_cliente = n.codigo_cliente ORDER BY 1";
  std::vector<std::string> outputs;
  for (const char* name : {"x.db", "y.db"}) {
    ASSERT_EQ(RunProgram({Tool("korva-host"), "demo-db", "--seed", "9", "--scale", "120", d.File(name)}).status, 0);
    const auto q = RunProgram({Tool("korva-sql"), "--db", d.File(name), "-c", dump});
    ASSERT_EQ(q.status, 0) << q.err;
    outputs.push_back(q.out);
  }
  EXPECT_EQ(outputs[0], outputs[1]);
  // Two empty or cut-off listings would also be equal; more than 120 line ends show that the 120
  // invoices asked for were listed.
  EXPECT_GT(std::count(outputs[0].begin(), outputs[0].end(), '\n'), 120);
}

TEST(DemoDbCommand, RefusesBadInputAndLeavesNothingBehind) {
  ScratchDir d;
  // Holds a line end and nothing else, so no password remains once that is stripped; the run is
  // expected to end with status 2.
  std::ofstream(d.File("empty.pw")) << "\n";
  std::ofstream(d.File("taken.db")) << "not a database";
  struct Case { std::vector<std::string> args; int status; };
  // Status 2 stands for a command line that cannot be accepted, such as "12x" or the impossible
  // date 31/02/2026. Status 1 stands for one that reads well but cannot be carried out: "--scale
  // 0" is a whole number, yet no database is built from it.
  const Case cases[] = {
      {{}, 2},
      {{"--scale", "abc", d.File("1.db")}, 2},
      {{"--scale", "12x", d.File("1.db")}, 2},
      {{"--seed", "-1", d.File("1.db")}, 2},
      {{"--until", "31/02/2026", d.File("1.db")}, 2},
      {{"--frobnicate", d.File("1.db")}, 2},
      {{d.File("1.db"), d.File("2.db")}, 2},
      {{"--scale"}, 2},
      {{"--role-password-file", d.File("missing.pw"), d.File("1.db")}, 2},
      {{"--role-password-file", d.File("empty.pw"), d.File("1.db")}, 2},
      {{"--scale", "0", d.File("1.db")}, 1},
      {{"--months", "0", d.File("1.db")}, 1},
      {{d.File("taken.db")}, 1},
      {{d.File("no/such/dir/1.db")}, 1},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {Tool("korva-host"), "demo-db"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto r = RunProgram(args);
    std::string shown;
    for (const auto& a : c.args) shown += a + " ";
    EXPECT_EQ(r.status, c.status) << shown << "\n" << r.err;
    EXPECT_FALSE(r.err.empty()) << shown;
  }
  // The cases share one directory, so a 1.db or a temporary left by an earlier one shows here.
  EXPECT_EQ(Entries(d), (std::vector<std::string>{"empty.pw", "taken.db"}));
  EXPECT_EQ(testing::ReadAll(d.File("taken.db")), "not a database");
  // --force replaces it.
  ASSERT_EQ(RunProgram({Tool("korva-host"), "demo-db", "--force", "--scale", "5", d.File("taken.db")}).status, 0);
  EXPECT_NE(testing::ReadAll(d.File("taken.db")), "not a database");
  // Unknown commands and help.
  EXPECT_EQ(RunProgram({Tool("korva-host"), "nao-existe"}).status, 2);
  EXPECT_EQ(RunProgram({Tool("korva-host"), "demo-db", "--help"}).status, 0);
}

TEST(DemoDbCommand, InterruptedBuildLeavesNothingBehind) {
  ScratchDir d;
  const std::string file = d.File("big.db"), tool = Tool("korva-host");
  // The build needs a process of its own that this test can signal while it is still running.
  const pid_t pid = ::fork();
  // The child silences its output and becomes the tool. If that fails it exits with 127, no
  // building file appears, and the checks on started and on the signal fail.
  if (pid == 0) {
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    ::execl(tool.c_str(), tool.c_str(), "demo-db", "--scale", "5000000", file.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // Wait until the build is under way - its file has taken rows - then
  // interrupt it (at most 20 s).
  bool started = false;
  for (int i = 0; i < 2000 && !started; ++i) {
    for (const auto& e : fs::directory_iterator(d.Path())) {
      std::error_code ec;
      // The build writes under a temporary name beginning with "big.db.building-"; more than 1 MiB
      // (1 << 20 bytes) in it counts as under way.
      started |= e.path().filename().string().starts_with("big.db.building-") && fs::file_size(e.path(), ec) > (1u << 20);
    }
    if (!started) ::usleep(10000);
  }
  ::kill(pid, SIGINT);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(started);
  // The tool has to die of SIGINT itself; an ordinary exit, even with an error code, fails here.
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT);
  EXPECT_EQ(Entries(d), std::vector<std::string>{});
}

TEST(RunCommand, RefusesAFileThatIsNotAKorvaDatabaseAndLeavesItAsItWas) {
  ScratchDir d;
  // Three kinds of foreign file: an empty one, plain text, and a valid SQLite database with
  // another program's table.
  std::ofstream{d.File("vazio.db")};
  std::ofstream(d.File("texto.db")) << "lista de compras: arroz, feijão";
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(d.File("agenda.db").c_str(), &db), SQLITE_OK);
  sqlite3_exec(db, "CREATE TABLE agenda(nome TEXT); INSERT INTO agenda VALUES('Ana')", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  // Joins the contents with the modification time down to nanoseconds, so rewriting a file with
  // the same bytes also counts as a change.
  auto state = [](const std::string& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return testing::ReadAll(p) + "@" + std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
  };
  // Taken before the first run, so a side file created next to a refused database shows as a
  // difference.
  const std::vector<std::string> files = Entries(d);
  for (const char* name : {"vazio.db", "texto.db", "agenda.db"}) {
    const std::string file = d.File(name), before = state(file);
    const auto run = RunProgram({Tool("korva-host"), "run", "--db", file});
    EXPECT_EQ(run.status, 1) << name;
    EXPECT_NE(run.err.find(file + " is not a Korva database"), std::string::npos) << run.err;
    // Comparing inside EXPECT_TRUE keeps the binary contents of the files out of the failure
    // message.
    EXPECT_TRUE(state(file) == before) << name << " changed";
    EXPECT_EQ(Entries(d), files) << name;
  }
  // korva-sql makes a new database, but not in another program's file.
  const auto sql = RunProgram({Tool("korva-sql"), "--db", d.File("agenda.db"), "-c", "select 1 from dual"});
  EXPECT_EQ(sql.status, 1);
  EXPECT_NE(sql.err.find("is not a Korva database"), std::string::npos) << sql.err;
  // A missing file is named, not made.
  const auto missing = RunProgram({Tool("korva-host"), "run", "--db", d.File("falta.db")});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find(d.File("falta.db")), std::string::npos) << missing.err;
  // Neither the refused korva-sql call nor the missing name may have added a file.
  EXPECT_EQ(Entries(d), files);
}

}  // namespace
}  // namespace korva::host
