/* The module's exports as the host calls them. On 32-bit x86 the arguments
   travel in EAX, EDX and ECX (regparm(3)); elsewhere the platform's ordinary
   C convention applies, with the same argument order. */
#ifndef VEN122_EXPORTS_H
#define VEN122_EXPORTS_H

#include <stdint.h>

#if defined(__i386__)
#define VEN122_CALL __attribute__((regparm(3)))
#else
#define VEN122_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Attaches the module to the host's open connection (second argument); the
   first and third arguments are not read. */
typedef void(VEN122_CALL* DBSyncProc)(uintptr_t unused1, void* databaseHandle, uintptr_t unused2);
/* Opens the VEN122 window; modal when the low byte of the second argument is
   not zero. */
typedef void(VEN122_CALL* Ex_F_RMontagemCargasProc)(uintptr_t unused, uintptr_t modal);
/* Frees what loading created. */
typedef void(VEN122_CALL* LibExitProc)(void);

#ifdef __cplusplus
}
#endif

#endif
