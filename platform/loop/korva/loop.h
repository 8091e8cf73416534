/* The process-wide event loop that a host and the modules it loads share.
   A module's application object joins with a step function; the host runs
   the loop while some joined application still has a window shown (its
   modeless windows live in the host's loop, as on the desktop). */
#ifndef KORVA_LOOP_H
#define KORVA_LOOP_H

#ifdef __cplusplus
extern "C" {
#endif

/* Handles one message (waiting for it when none is pending). Returns 0 when
   the application has no window shown and nothing pending, 1 otherwise. */
typedef int (*korva_loop_step)(void* context);

void korva_loop_join(void* context, korva_loop_step step);
void korva_loop_leave(void* context);
/* Steps every joined application in turn until none has work left. */
void korva_loop_run(void);
/* Number of applications joined. */
int korva_loop_members(void);

#ifdef __cplusplus
}
#endif

#endif
