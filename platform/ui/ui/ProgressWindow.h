// The window long work shows while the user waits: what is being done
// ("Gerando página 12 de 40 ..."), a bar when the end is known, and Cancel.
// It opens only once the work has lasted ShowDelayMs, is modal to the
// application (the other windows take no input, but repaint), and goes away
// with the work. The application installs it as the progress monitor.
#pragma once
#include <chrono>
#include <string>

#include "rtl/Progress.h"
#include "ui/Form.h"

namespace korva {

class TButton;
class TLabel;

// The step's text in the session's language.
std::string ProgressText(const ProgressState& state);

class TProgressWindow : public ProgressMonitor {
public:
  TProgressWindow() = default;
  ~TProgressWindow() override;

  void Begin(const ProgressState& state) override;
  void End() override;
  bool Step(const ProgressState& state) override;

  // How long work runs before the window opens (with the time the window
  // takes to appear, under half a second of wait without it), and the least
  // time between two repaints.
  int ShowDelayMs = 250;
  int RepaintMs = 40;
  // A session without a screen (a script, a schedule) has nobody to watch
  // the window, and its transcript stays the same however long work takes;
  // tests of the window turn this on.
  bool ShowWithoutScreen = false;
  // After each repaint (what a test or a script looks at).
  std::function<void(TProgressWindow&)> OnRepaint;

  TCustomForm* Form() const { return form_; }
  TLabel* Label() const { return label_; }
  TButton* CancelButton() const { return cancel_; }
  bool CancelRequested() const { return cancelled_; }
  // What the Cancel button does (Esc and the close box too).
  void RequestCancel();

private:
  using Clock = std::chrono::steady_clock;
  void Open();
  void Close();
  void Repaint();

  TCustomForm* form_ = nullptr;
  TLabel* label_ = nullptr;
  class TProgressBarControl* bar_ = nullptr;
  TButton* cancel_ = nullptr;
  ProgressState state_;
  bool running_ = false;
  bool cancelled_ = false;
  Clock::time_point started_, painted_;
};

// The application's window (installed as the progress monitor when the
// application starts).
TProgressWindow& ApplicationProgressWindow();

}  // namespace korva
