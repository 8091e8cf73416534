// Progress of long work: the process's monitor and the nesting of work.
#include "rtl/Progress.h"

#include "rtl/Exceptions.h"

namespace korva {

namespace {
ProgressMonitor* g_monitor = nullptr;
// Work under way (nested work counts once) and what it is doing now.
int g_depth = 0;
bool g_cancelled = false;
ProgressWork g_work = ProgressWork::Generating;
}  // namespace

ProgressMonitor* SetProgressMonitor(ProgressMonitor* monitor) {
  ProgressMonitor* previous = g_monitor;
  g_monitor = monitor;
  return previous;
}

ProgressMonitor* GetProgressMonitor() { return g_monitor; }

TProgress::TProgress(ProgressWork work) : work_(work), outerWork_(g_work) {
  g_work = work;
  if (g_depth++ > 0) return;
  g_cancelled = false;
  if (g_monitor) g_monitor->Begin(ProgressState{work, 0, 0});
}

TProgress::~TProgress() {
  g_work = outerWork_;
  if (--g_depth > 0) return;
  if (g_monitor) g_monitor->End();
  g_cancelled = false;
}

bool TProgress::Poll(int current, int total) {
  if (g_cancelled) return false;
  if (g_monitor && !g_monitor->Step(ProgressState{work_, current, total})) g_cancelled = true;
  return !g_cancelled;
}

void TProgress::Step(int current, int total) {
  if (!Poll(current, total)) throw EAbort("Operação cancelada pelo usuário");
}

bool TProgress::Cancelled() { return g_depth > 0 && g_cancelled; }

}  // namespace korva
