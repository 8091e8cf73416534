// The object model under components and windows: run-time class information
// with a parent chain, the factory that creates a class named in a window
// definition, and the published handlers and component fields of a class,
// registered by name so that definitions bind to them.
#pragma once
#include <any>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace korva {

class TObject;
class TComponent;

struct TClassInfo {
  using MethodFactory = std::function<std::any(TObject* self)>;
  using FieldSetter = std::function<bool(TObject* self, TComponent* value)>;

  std::string Name;
  std::string ParentName;
  std::function<TComponent*(TComponent* owner)> Create;  // empty: not creatable by name
  std::map<std::string, MethodFactory, std::less<>> Methods;
  std::map<std::string, FieldSetter, std::less<>> Fields;

  const TClassInfo* Parent() const;
  bool InheritsFrom(std::string_view className) const;
  // The handler of that name on this class or the nearest ancestor declaring it.
  const MethodFactory* FindMethod(std::string_view name) const;
};

// Global table of classes by name (class names ignore case, as in definitions).
TClassInfo& DeclareClass(const std::string& name, const std::string& parent);
const TClassInfo* FindClass(std::string_view name);

class TObject {
public:
  virtual ~TObject() = default;
  virtual const TClassInfo& ClassInfo() const;
  std::string ClassName() const { return ClassInfo().Name; }
  bool InheritsFrom(std::string_view className) const { return ClassInfo().InheritsFrom(className); }
  static const TClassInfo& StaticClassInfo();
};

// Builder used by KORVA_REGISTER_CLASS to publish handlers and fields.
template <class T>
class ClassBuilder {
public:
  explicit ClassBuilder(TClassInfo& info) : info_(info) {}
  template <class C, class... A>
  ClassBuilder& Method(const char* name, void (C::*pm)(A...)) {
    info_.Methods[name] = [pm](TObject* self) -> std::any {
      return std::function<void(A...)>([self, pm](A... a) {
        // Checked at each call: a window part-way through destruction is no
        // longer of the class that declared the handler.
        if (C* obj = dynamic_cast<C*>(self)) (obj->*pm)(std::forward<A>(a)...);
      });
    };
    return *this;
  }
  template <class C, class F>
  ClassBuilder& Field(const char* name, F* C::*pf) {
    info_.Fields[name] = [pf](TObject* self, TComponent* value) {
      F* typed = dynamic_cast<F*>(value);
      if (!typed) return false;
      dynamic_cast<C*>(self)->*pf = typed;
      return true;
    };
    return *this;
  }
  ClassBuilder& Creatable() {
    info_.Create = [](TComponent* owner) -> TComponent* { return new T(owner); };
    return *this;
  }

private:
  TClassInfo& info_;
};

namespace detail {
// Runs a registration while the library's objects are initialised.
struct InitHook {
  template <class F>
  explicit InitHook(F f) { f(); }
};
template <class T, class F>
TClassInfo& RegisterClass(const char* name, const char* parent, F&& describe) {
  TClassInfo& info = DeclareClass(name, parent);
  ClassBuilder<T> b(info);
  describe(b);
  return info;
}
}  // namespace detail

}  // namespace korva

// Registrations (classes, stored window definitions) run before any other
// initialisation of the library that holds them, whatever the link order, so
// that a library's load can already create windows by name.
#define KORVA_REGISTRATION_PRIORITY __attribute__((init_priority(1000)))

// In a class body: gives the class its run-time class information.
#define KORVA_CLASS(T)                                                   \
public:                                                                  \
  static const ::korva::TClassInfo& StaticClassInfo();                   \
  const ::korva::TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

// In the class's source file: registers the class, its parent and what it
// publishes; the trailing argument is a generic lambda taking a ClassBuilder.
#define KORVA_REGISTER_CLASS(T, P, ...)                                          \
  const ::korva::TClassInfo& T::StaticClassInfo() {                              \
    static ::korva::TClassInfo& info =                                           \
        ::korva::detail::RegisterClass<T>(#T, #P, __VA_ARGS__);                  \
    return info;                                                                 \
  }                                                                              \
  [[maybe_unused]] static const ::korva::detail::InitHook korva_registered_##T  \
      KORVA_REGISTRATION_PRIORITY{[] { T::StaticClassInfo(); }};
