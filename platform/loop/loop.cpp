// The shared loop: a list of joined applications, stepped in turn.
#include "korva/loop.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

struct Member {
  void* context;
  korva_loop_step step;
};

// Never destroyed: an application still joined when the process ends (a
// host that keeps the module loaded) leaves while static objects are being
// torn down.
std::vector<Member>& Members() {
  static auto* members = new std::vector<Member>();
  return *members;
}

}  // namespace

extern "C" {

KORVA_LOOP_API void korva_loop_join(void* context, korva_loop_step step) {
  korva_loop_leave(context);
  Members().push_back({context, step});
}

KORVA_LOOP_API void korva_loop_leave(void* context) {
  auto& m = Members();
  m.erase(std::remove_if(m.begin(), m.end(), [context](const Member& x) { return x.context == context; }), m.end());
}

KORVA_LOOP_API void korva_loop_run(void) {
  bool busy = true;
  while (busy) {
    busy = false;
    // A step may make members join or leave: walk a copy, skipping the gone.
    const std::vector<Member> snapshot = Members();
    for (const Member& s : snapshot) {
      const auto& now = Members();
      if (std::none_of(now.begin(), now.end(), [&](const Member& x) { return x.context == s.context; })) continue;
      if (s.step(s.context)) busy = true;
    }
  }
}

KORVA_LOOP_API int korva_loop_members(void) { return static_cast<int>(Members().size()); }

}  // extern "C"
