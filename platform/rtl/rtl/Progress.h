// Long work a person waits for - pages generated for the printer, a PDF or a
// workbook, a query that takes its time - says how far it is through a
// TProgress. The user interface installs the monitor that shows it (a window
// with the step and a Cancel button once the work lasts) and tells whether
// the user asked to stop; without a monitor the steps cost next to nothing.
//
//   TProgress progresso(ProgressWork::Printing);
//   for (...) { progresso.Step(n, total); ... }   // EAbort once cancelled
//
// Work nested in other work (a viewer finishing its pages for a print job)
// shares the outer one's window. Cancelling raises EAbort, the silent
// exception: whoever wrote a file leaves nothing behind on the way out.
#pragma once

namespace korva {

enum class ProgressWork { Generating, Printing, Exporting, Querying };

struct ProgressState {
  ProgressWork Work = ProgressWork::Generating;
  int Current = 0;  // the page or row being made, from 1 (0: not counted)
  int Total = 0;    // how many there will be (0: not known yet)
};

class ProgressMonitor {
public:
  virtual ~ProgressMonitor() = default;
  // The outermost work begins and ends.
  virtual void Begin(const ProgressState& state) = 0;
  virtual void End() = 0;
  // The work's current step; false when the user asked to stop. Called
  // often: a monitor decides itself how often it repaints.
  virtual bool Step(const ProgressState& state) = 0;
};

// The monitor long work reports to (null: none); returns the previous one.
ProgressMonitor* SetProgressMonitor(ProgressMonitor* monitor);
ProgressMonitor* GetProgressMonitor();

class TProgress {
public:
  explicit TProgress(ProgressWork work);
  ~TProgress();
  TProgress(const TProgress&) = delete;
  TProgress& operator=(const TProgress&) = delete;

  // Reports the step; raises EAbort when the user has cancelled.
  void Step(int current = 0, int total = 0);
  // The same for callers that cannot raise (a database's callback): false
  // when the user has cancelled.
  bool Poll(int current = 0, int total = 0);
  // Whether the user cancelled the work in hand (outer work included).
  static bool Cancelled();

private:
  ProgressWork work_;
  ProgressWork outerWork_;
};

}  // namespace korva
