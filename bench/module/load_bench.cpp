// Time and memory of the module's life as the host drives it: dlopen (every
// unit's initialisation and the load-time instances), DBSync, LibExit and
// dlclose, repeated; median and extremes per step, resident memory around.
// A desktop host has its toolkit libraries loaded already: with --warm the
// bench loads them first, so the figures are the module's own; without it
// every round also maps and relocates them.
//   load_bench DB_FILE [ROUNDS] [--warm]
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "dbe/Engine.h"
#include "module/ven122.h"
#include "routines/HostRoutines.h"
#include "routines/SessionHandOver.h"

namespace {

using korva::bench::Ms;
using korva::bench::StatusKb;

void Print(const char* what, std::vector<double> v) {
  std::sort(v.begin(), v.end());
  std::printf("%-10s min %8.3f ms  median %8.3f ms  max %8.3f ms\n", what, v.front(), v[v.size() / 2], v.back());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s DB_FILE [ROUNDS]\n", argv[0]);
    return 2;
  }
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 20;
  const bool warm = argc > 3 && std::string(argv[3]) == "--warm";
  if (warm && !::dlopen("libgtk-3.so.0", RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE)) {
    std::fprintf(stderr, "%s\n", ::dlerror());
    return 1;
  }
  korva::host::InstallHostRoutines();
  korva::dbe::ConnectOptions co;
  co.create = false;
  auto conn = korva::dbe::Connection::Open(argv[1], co);
  const long rssStart = StatusKb("VmRSS:");
  long rssLoaded = 0;
  std::vector<double> load, sync, exitT, unload;
  for (int i = 0; i < rounds; ++i) {
    korva::host::LeaveHandOverRows(*conn, {{"LANGUAGE", "1"}, {"DEFAULT COMPANY", "1"}});
    auto t0 = std::chrono::steady_clock::now();
    void* h = ::dlopen(VEN122_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!h) {
      std::fprintf(stderr, "%s\n", ::dlerror());
      return 1;
    }
    auto t1 = std::chrono::steady_clock::now();
    auto dbSync = reinterpret_cast<DBSyncProc>(::dlsym(h, "DBSync"));
    auto libExit = reinterpret_cast<LibExitProc>(::dlsym(h, "LibExit"));
    if (const char* failure = dbSync(0, conn->Handle(), 0)) {
      std::fprintf(stderr, "DBSync: %s\n", failure);
      libExit();
      ::dlclose(h);
      return 1;
    }
    auto t2 = std::chrono::steady_clock::now();
    rssLoaded = std::max(rssLoaded, StatusKb("VmRSS:"));
    libExit();
    auto t3 = std::chrono::steady_clock::now();
    ::dlclose(h);
    auto t4 = std::chrono::steady_clock::now();
    load.push_back(Ms(t1 - t0));
    sync.push_back(Ms(t2 - t1));
    exitT.push_back(Ms(t3 - t2));
    unload.push_back(Ms(t4 - t3));
  }
  std::printf("%d rounds, toolkit libraries %s\n", rounds, warm ? "already loaded" : "loaded with the module");
  Print("load", load);
  Print("DBSync", sync);
  Print("LibExit", exitT);
  Print("unload", unload);
  std::printf("resident: %ld kB before the first load, %ld kB at most while loaded, %ld kB after; peak %ld kB\n",
              rssStart, rssLoaded, StatusKb("VmRSS:"), StatusKb("VmHWM:"));
  return 0;
}
