// A clean-up that runs when a scope ends, however it ends: the "try ...
// finally" of the system's code, written once instead of as a catch-all that
// cleans up and rethrows followed by the same clean-up on the way out.
//
//   Query->DisableControls();
//   ScopeGuard religar([&] { Query->EnableControls(); });
//
// On a normal exit a failing clean-up raises its exception as the code after
// the scope would. While another exception is already on its way out the
// clean-up still runs, but its own failure is dropped: the first failure is
// the one the caller needs (and two at once would end the program).
#pragma once
#include <exception>
#include <utility>

namespace korva {

template <class F>
class ScopeGuard {
public:
  explicit ScopeGuard(F cleanup) : cleanup_(std::move(cleanup)), pending_(std::uncaught_exceptions()) {}
  ~ScopeGuard() noexcept(false) {
    if (std::uncaught_exceptions() == pending_) {
      cleanup_();
      return;
    }
    try {
      cleanup_();
    } catch (...) {
    }
  }
  ScopeGuard(const ScopeGuard&) = delete;
  ScopeGuard& operator=(const ScopeGuard&) = delete;

private:
  F cleanup_;
  int pending_;  // exceptions already in flight when the scope began
};

}  // namespace korva
