// The built library as the host sees it: loaded with dlopen, driven only
// through its three exports.
#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ClockCases.h"
#include "ModuleTestSupport.h"
#include "dbe/Engine.h"
#include "korva/loop.h"
#include "module/ven122.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"

using korva::Variant;

// The library is unloaded between cases, and the leak checker cannot tell
// what an unloaded library's allocations were: it is off for this program.
// The module's units run under it in process (module_data_tests and the
// layers' own tests).
extern "C" __attribute__((used)) int __lsan_is_turned_off() { return 1; }

namespace {

class Module {
public:
  Module() {
    handle_ = ::dlopen(VEN122_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) throw std::runtime_error(::dlerror());
    DBSync = reinterpret_cast<DBSyncProc>(::dlsym(handle_, "DBSync"));
    Ex_F_RMontagemCargas = reinterpret_cast<Ex_F_RMontagemCargasProc>(::dlsym(handle_, "Ex_F_RMontagemCargas"));
    LibExit = reinterpret_cast<LibExitProc>(::dlsym(handle_, "LibExit"));
  }
  ~Module() { ::dlclose(handle_); }
  DBSyncProc DBSync;
  Ex_F_RMontagemCargasProc Ex_F_RMontagemCargas;
  LibExitProc LibExit;

private:
  void* handle_;
};

// What an export returned: "" for success, else its message (copied, as it
// lives only until the next call).
std::string Result(const char* message) { return message ? (*message ? message : "(empty)") : ""; }

class Lifecycle : public ::testing::Test {
protected:
  void SetUp() override {
    conn_ = korva::dbe::Connection::Open(ven122::fixture::DemoDb::Get().Path(), {.create = false});
    conn_->Execute("delete korva.korva_session");
  }
  void HandOver(const std::string& name, const std::string& value, int order) {
    conn_->Execute("insert into korva.korva_session (name, c_value, n_value) values (:n, :v, :o)",
                   {{"n", Variant("*BDE*" + name)}, {"v", Variant(value)}, {"o", Variant(order)}});
  }
  int HandOverRows() { return conn_->QueryValue("select count(*) from korva.korva_session").ToInt(); }
  std::unique_ptr<korva::dbe::Connection> conn_;
};

TEST(Exports, ExactlyTheThreeEntryPoints) {
  FILE* p = ::popen("nm -D --defined-only " VEN122_LIBRARY, "r");
  ASSERT_NE(p, nullptr);
  std::set<std::string> names;
  char line[512];
  while (std::fgets(line, sizeof line, p)) {
    std::string s(line);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    const auto sp = s.rfind(' ');
    names.insert(sp == std::string::npos ? s : s.substr(sp + 1));
  }
  ASSERT_EQ(::pclose(p), 0);
  EXPECT_EQ(names, (std::set<std::string>{"DBSync", "Ex_F_RMontagemCargas", "LibExit"}));
}

TEST_F(Lifecycle, LibExitWithoutDBSyncAndReloading) {
  // A library loaded anew works again after the previous load's LibExit.
  for (int round = 0; round < 2; ++round) {
    Module m;
    EXPECT_EQ(Result(m.LibExit()), "") << round;
  }
}

TEST_F(Lifecycle, DBSyncConsumesTheHandOverEachTime) {
  Module m;
  HandOver("LANGUAGE", "3", 1);
  HandOver("DEFAULT COMPANY", "5", 2);
  EXPECT_EQ(Result(m.DBSync(0, conn_->Handle(), 0)), "");
  EXPECT_EQ(HandOverRows(), 0);
  // A second call with no rows left: an empty parameter list, no failure.
  EXPECT_EQ(Result(m.DBSync(0, conn_->Handle(), 0)), "");
  HandOver("LANGUAGE", "x", 1);
  EXPECT_EQ(Result(m.DBSync(0, conn_->Handle(), 0)), "");
  EXPECT_EQ(HandOverRows(), 0);
  m.LibExit();
}

TEST_F(Lifecycle, DBSyncWorksInTheHostsSession) {
  Module m;
  conn_->Execute("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:e); END;", {{"e", Variant(2.0)}});
  m.DBSync(0, conn_->Handle(), 0);
  // The module's queries run in the same session: what it deletes is gone here,
  // and the session's company is untouched by adoption (no after-connect).
  EXPECT_EQ(conn_->QueryValue("select korva.pkg_korva.get_empresa from dual").ToInt(), 2);
  m.LibExit();
}

// What went wrong, in the language the host handed over.
TEST_F(Lifecycle, FailuresGoBackToTheHostInTheSessionsLanguage) {
  const struct {
    const char* language;
    const char* noHandle;
    const char* closed;
    const char* stale;
    const char* noConnection;
    const char* again;
  } cases[] = {
      {"1", "DBSync: nenhum handle de conexão foi informado", "Data_Base: a conexão adotada não está mais aberta",
       "Handle de conexão inválido: não é o handle de uma conexão aberta",
       "Não foi possível conectar Data_Base: nenhuma conexão foi adotada", "LibExit chamado depois de LibExit"},
      {"2", "DBSync: no se informó ningún handle de conexión", "Data_Base: la conexión adoptada ya no está abierta",
       "Handle de conexión no válido: no es el handle de una conexión abierta",
       "No se pudo conectar Data_Base: no se adoptó ninguna conexión", "LibExit llamado después de LibExit"},
      {"3", "DBSync: no connection handle given", "Data_Base: the connection adopted is no longer open",
       "Invalid connection handle: it is not the handle of an open connection",
       "Cannot connect Data_Base: no connection was adopted", "LibExit called after LibExit"},
  };
  auto starts = [](const std::string& message, const char* with) {
    return message.rfind(with, 0) == 0 ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << message;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    conn_ = korva::dbe::Connection::Open(ven122::fixture::DemoDb::Get().Path(), {.create = false});
    HandOver("LANGUAGE", c.language, 1);
    Module m;
    ASSERT_EQ(Result(m.DBSync(0, conn_->Handle(), 0)), "");
    // No handle: refused before anything changes.
    EXPECT_TRUE(starts(Result(m.DBSync(0, nullptr, 0)), c.noHandle));
    // The host closed the connection the module adopted.
    const korva::dbe::DBHandle stale = conn_->Handle();
    conn_.reset();
    EXPECT_TRUE(starts(Result(m.Ex_F_RMontagemCargas(0, 0)), c.closed));
    EXPECT_TRUE(starts(Result(m.DBSync(0, stale, 0)), c.stale));
    // Left without a connection, the module cannot open one of its own.
    EXPECT_TRUE(starts(Result(m.Ex_F_RMontagemCargas(0, 0)), c.noConnection));
    EXPECT_EQ(Result(m.LibExit()), "");
    EXPECT_TRUE(starts(Result(m.LibExit()), c.again));
  }
}

// Hosts that keep their plug-ins loaded until they end: the process ends
// cleanly, five times out of five, with and without LibExit first.
TEST_F(Lifecycle, AHostThatEndsWithTheModuleLoadedEndsCleanly) {
  conn_->Session().fixedDate.reset();
  for (const char* last : {"", " libexit"}) {
    for (int run = 1; run <= 5; ++run) {
      const std::string command = "KORVA_UI_BACKEND=headless " VEN122_EXIT_HOST " " VEN122_LIBRARY " '" +
                                  ven122::fixture::DemoDb::Get().Path() + "'" + last + " 2>&1";
      std::string output;
      FILE* p = ::popen(command.c_str(), "r");
      ASSERT_NE(p, nullptr);
      char buf[512];
      while (std::fgets(buf, sizeof buf, p)) output += buf;
      const int status = ::pclose(p);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
          << "run " << run << last << ": " << (WIFSIGNALED(status) ? "killed by signal " : "status ")
          << (WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status)) << "\n"
          << output;
    }
  }
}

// What the user saw, from the headless backend's transcript.
class Transcript {
public:
  Transcript()
      : path_(std::string(::testing::TempDir()) + "ven122-transcript-" + std::to_string(::getpid()) + ".txt") {
    std::remove(path_.c_str());
    ::setenv("KORVA_UI_TRANSCRIPT", path_.c_str(), 1);
    ::setenv("KORVA_UI_BACKEND", "headless", 1);
    ::unsetenv("KORVA_UI_SCRIPT");
  }
  ~Transcript() {
    ::unsetenv("KORVA_UI_TRANSCRIPT");
    std::remove(path_.c_str());
  }
  std::string Text() const {
    std::ifstream in(path_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

private:
  std::string path_;
};

using ven122::fixture::kClockWarning;

TEST_F(Lifecycle, ModalOpeningChecksTheServerClockAtItsExactBounds) {
  const korva::TDateTime local = korva::EncodeDate(2026, 12, 15) + korva::EncodeTime(9, 30, 0, 0);
  ::setenv("KORVA_LOCAL_CLOCK", korva::FormatDateTime("dd/mm/yyyy hh:nn:ss", local).c_str(), 1);
  for (const auto& c : ven122::fixture::kClockCases) {
    Transcript t;
    conn_->Session().fixedDate = local + c.offsetSeconds / 86400.0;
    Module m;
    m.DBSync(0, conn_->Handle(), 0);
    EXPECT_EQ(Result(m.Ex_F_RMontagemCargas(0, 1)), "");
    m.LibExit();
    const std::string seen = t.Text();
    EXPECT_EQ(seen.find("show F_RMontagemCargas") != std::string::npos, c.opens) << c.offsetSeconds << "\n" << seen;
    EXPECT_EQ(seen.find(kClockWarning) != std::string::npos, !c.opens) << c.offsetSeconds << "\n" << seen;
  }
  ::unsetenv("KORVA_LOCAL_CLOCK");
  conn_->Session().fixedDate.reset();
}

TEST_F(Lifecycle, ModelessOpeningSkipsTheClockCheck) {
  Transcript t;
  conn_->Session().fixedDate = korva::Now() + 1;  // a day apart
  Module m;
  m.DBSync(0, conn_->Handle(), 0);
  EXPECT_EQ(Result(m.Ex_F_RMontagemCargas(0, 0)), "");
  m.LibExit();
  const std::string seen = t.Text();
  EXPECT_NE(seen.find("show F_RMontagemCargas"), std::string::npos) << seen;
  EXPECT_EQ(seen.find(kClockWarning), std::string::npos) << seen;
  conn_->Session().fixedDate.reset();
}

TEST_F(Lifecycle, TheHandOverLanguageReachesTheDialogs) {
  const struct {
    const char* language;  // nullptr: no LANGUAGE row
    const char* caption;
  } cases[] = {{"2", "Advertencia"}, {"3", "Warning"}, {nullptr, "Warning"}, {"x", "Warning"}, {"2.5", "Warning"}};
  for (const auto& c : cases) {
    Transcript t;
    conn_->Session().fixedDate = korva::Now() + 1;  // the clock check shows its warning
    if (c.language) HandOver("LANGUAGE", c.language, 1);
    Module m;
    m.DBSync(0, conn_->Handle(), 0);
    m.Ex_F_RMontagemCargas(0, 1);
    m.LibExit();
    EXPECT_NE(t.Text().find(std::string("show MessageDialog \"") + c.caption + "\""), std::string::npos)
        << (c.language ? c.language : "(none)") << "\n" << t.Text();
  }
  conn_->Session().fixedDate.reset();
}

// Openings one after another in one loaded module, as the host's users make
// them: every call succeeds and each window is shown under its own name.
TEST_F(Lifecycle, RepeatedOpeningsModalAndModeless) {
  const std::string script = std::string(::testing::TempDir()) + "ven122-close-" + std::to_string(::getpid()) + ".txt";
  std::ofstream(script) << "click B_Sair\n";
  const struct {
    const char* name;
    std::vector<int> calls;  // 1 modal, 0 modeless, -1 the user closes the modeless window
    std::vector<std::string> seen;
  } cases[] = {
      {"modeless, modeless", {0, 0}, {"show F_RMontagemCargas", "show F_RMontagemCargas_1"}},
      {"modeless, closed, modeless",
       {0, -1, 0},
       {"show F_RMontagemCargas", "hide F_RMontagemCargas", "show F_RMontagemCargas_1"}},
      {"modal, modal, modeless, modal",
       {1, 1, 0, 1},
       {"show F_RMontagemCargas", "hide F_RMontagemCargas", "show F_RMontagemCargas", "hide F_RMontagemCargas",
        "show F_RMontagemCargas", "show F_RMontagemCargas_1", "hide F_RMontagemCargas_1"}},
  };
  conn_->Session().fixedDate = korva::Now();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Transcript t;
    const bool closes = std::find(c.calls.begin(), c.calls.end(), -1) != c.calls.end();
    if (closes) ::setenv("KORVA_UI_SCRIPT", script.c_str(), 1);
    Module m;
    EXPECT_EQ(Result(m.DBSync(0, conn_->Handle(), 0)), "");
    for (int call : c.calls) {
      if (call < 0) {
        korva_loop_run();
        continue;
      }
      EXPECT_EQ(Result(m.Ex_F_RMontagemCargas(0, static_cast<uintptr_t>(call))), "") << call;
    }
    EXPECT_EQ(Result(m.LibExit()), "");
    ::unsetenv("KORVA_UI_SCRIPT");
    std::vector<std::string> seen;
    std::istringstream lines(t.Text());
    for (std::string l; std::getline(lines, l);)
      if (l.rfind("show F_RMontagemCargas", 0) == 0 || l.rfind("hide F_RMontagemCargas", 0) == 0)
        seen.push_back(l.substr(0, l.find(' ', 5)));
    EXPECT_EQ(seen, c.seen) << t.Text();
  }
  std::remove(script.c_str());
  conn_->Session().fixedDate.reset();
}

}  // namespace
