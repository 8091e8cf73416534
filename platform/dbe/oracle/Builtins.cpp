// Lookup over the built-in function rows of every family, and the pieces
// their rules share (see Builtins.h).
#include "oracle/Builtins.h"

#include <algorithm>
#include <vector>

#include "oracle/Rewriter.h"

namespace korva::dbe::oracle {

namespace {

// The rows sorted by name, built once.
const std::vector<const BuiltinFunction*>& Index() {
  static const std::vector<const BuiltinFunction*> index = [] {
    std::vector<const BuiltinFunction*> v;
    for (auto family : {GeneralBuiltins(), TextBuiltins(), NumberDateBuiltins()})
      for (const BuiltinFunction& b : family) v.push_back(&b);
    std::sort(v.begin(), v.end(), [](auto* x, auto* y) { return x->name < y->name; });
    return v;
  }();
  return index;
}

}  // namespace

const BuiltinFunction* FindBuiltin(std::string_view upperName) {
  const auto& index = Index();
  auto it = std::lower_bound(index.begin(), index.end(), upperName,
                             [](const BuiltinFunction* b, std::string_view n) { return b->name < n; });
  return it != index.end() && (*it)->name == upperName ? *it : nullptr;
}

std::span<const BuiltinFunction* const> AllBuiltins() { return Index(); }

SqlType NumberResult(const Expr&, const TypeContext&) { return SqlType::Of(TypeKind::Number); }

void PrintAsCall(ExprPtr& call, const char* fn) {
  const SrcPos pos = call->pos;
  const SqlType type = call->type;
  call = SqlCall(fn, std::move(call->args), type, pos);
}

}  // namespace korva::dbe::oracle
