/* The module's exports as the host calls them. On 32-bit x86 the arguments
   travel in EAX, EDX and ECX (regparm(3)); elsewhere the platform's ordinary
   C convention applies, with the same argument order.

   Order of calls: load the library, DBSync, Ex_F_RMontagemCargas any number
   of times, LibExit, unload. Apart from calls after LibExit (below), the
   module does not check the order; DBSync may be called again.

   What a host gets back: every export returns NULL when it did its work and,
   when it failed, a message saying why: a NUL-terminated UTF-8 text owned by
   the module, valid until the next call of any export or until the library
   is unloaded (copy it to keep it). No C++ exception ever leaves an export,
   so a host written in any language survives a failing call. A host that
   declares the exports as procedures without a result still works: the
   result only occupies the return register.
   - DBSync: a failure leaves the connection in whatever step it reached
     (attached or detached); the host's own connection stays open.
   - Ex_F_RMontagemCargas: a failure (the server clock cannot be read, for
     example) leaves the window created and not freed.
   - After LibExit every call, LibExit included, is refused with a message
     and does nothing: the module works again only once it is loaded anew. */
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
typedef const char*(VEN122_CALL* DBSyncProc)(uintptr_t unused1, void* databaseHandle, uintptr_t unused2);
/* Opens the VEN122 window; modal when the low byte of the second argument is
   not zero. */
typedef const char*(VEN122_CALL* Ex_F_RMontagemCargasProc)(uintptr_t unused, uintptr_t modal);
/* Frees what loading created. */
typedef const char*(VEN122_CALL* LibExitProc)(void);

#ifdef __cplusplus
}
#endif

#endif
