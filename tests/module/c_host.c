/* A host written in plain C: it loads the module, calls it in the wrong
   order and with bad connections, and reads the answers. It must survive
   every call; it exits 0 when each answer was the one expected.
   usage: module_c_host LIBRARY [unload | exit | libexit-exit]
     unload        ends with LibExit and unloads the library (the default)
     exit          leaves a window open and returns from main with the
                   library loaded, without LibExit
     libexit-exit  the same after LibExit
   Hosts that keep their plug-ins until they end are common: the process
   must then end as cleanly as after an unload. */
#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

#include "module/ven122.h"

/* The module may be unloaded before the end, and the leak checker of a
   sanitizer build cannot tell what an unloaded library's allocations were. */
__attribute__((used)) int __lsan_is_turned_off(void) { return 1; }

static int mistakes = 0;

/* `expected` NULL: the call must succeed; otherwise its message must hold
   that text. */
static void Check(const char* call, const char* answer, const char* expected) {
  if (expected == NULL && answer != NULL) {
    fprintf(stderr, "%s: failed with \"%s\"\n", call, answer);
    ++mistakes;
  } else if (expected != NULL && (answer == NULL || strstr(answer, expected) == NULL)) {
    fprintf(stderr, "%s: expected a message with \"%s\", got %s%s%s\n", call, expected, answer ? "\"" : "",
            answer ? answer : "success", answer ? "\"" : "");
    ++mistakes;
  } else {
    printf("%s: %s\n", call, answer ? answer : "ok");
  }
}

int main(int argc, char** argv) {
  const char* mode = argc > 2 ? argv[2] : "unload";
  if (argc < 2 || argc > 3 ||
      (strcmp(mode, "unload") != 0 && strcmp(mode, "exit") != 0 && strcmp(mode, "libexit-exit") != 0)) {
    fprintf(stderr, "usage: %s LIBRARY [unload | exit | libexit-exit]\n", argv[0]);
    return 2;
  }
  void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (library == NULL) {
    fprintf(stderr, "%s\n", dlerror());
    return 2;
  }
  DBSyncProc dbSync = (DBSyncProc)dlsym(library, "DBSync");
  Ex_F_RMontagemCargasProc open = (Ex_F_RMontagemCargasProc)dlsym(library, "Ex_F_RMontagemCargas");
  LibExitProc libExit = (LibExitProc)dlsym(library, "LibExit");
  if (dbSync == NULL || open == NULL || libExit == NULL) {
    fprintf(stderr, "the module lacks an export\n");
    return 2;
  }

  /* No handle, or one that is no open connection: a message saying so, and
     the module goes on. */
  int handle = 0;
  Check("DBSync without a handle", dbSync(0, NULL, 0), "nenhum handle de conexão foi informado");
  Check("DBSync with a bad handle", dbSync(0, &handle, 0), "não é o handle de uma conexão aberta");

  if (strcmp(mode, "unload") != 0) {
    /* A modeless window without a connection: the clock check fails, and the
       window stays with the module until it ends. */
    Check("Ex_F_RMontagemCargas without a connection", open(0, 0), "Não foi possível conectar Data_Base");
    if (strcmp(mode, "libexit-exit") == 0) Check("LibExit", libExit(), NULL);
    fflush(stdout);
    return mistakes == 0 ? 0 : 1;
  }

  Check("LibExit", libExit(), NULL);
  Check("DBSync after LibExit", dbSync(0, NULL, 0), "DBSync chamado depois de LibExit");
  Check("Ex_F_RMontagemCargas after LibExit", open(0, 1), "Ex_F_RMontagemCargas chamado depois de LibExit");
  Check("LibExit again", libExit(), "LibExit chamado depois de LibExit");

  dlclose(library);
  return mistakes == 0 ? 0 : 1;
}
