/* A stand-in for the report module with the same three exports, for testing
   how korva-host calls them: each writes its name to standard output, and
   the one named by KORVA_STUB_FAILS answers with a failure message. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "module/ven122.h"

#define STUB_EXPORT __attribute__((visibility("default"))) VEN122_CALL

static const char* Answer(const char* name) {
  static char message[128];
  const char* failing = getenv("KORVA_STUB_FAILS");
  printf("%s\n", name);
  fflush(stdout);
  if (failing == NULL || strcmp(failing, name) != 0) return NULL;
  snprintf(message, sizeof message, "falha de teste em %s", name);
  return message;
}

STUB_EXPORT const char* DBSync(uintptr_t unused1, void* databaseHandle, uintptr_t unused2) {
  (void)unused1;
  (void)unused2;
  return databaseHandle ? Answer("DBSync") : "DBSync sem conexão";
}

STUB_EXPORT const char* Ex_F_RMontagemCargas(uintptr_t unused, uintptr_t modal) {
  (void)unused;
  (void)modal;
  return Answer("Ex_F_RMontagemCargas");
}

STUB_EXPORT const char* LibExit(void) { return Answer("LibExit"); }
