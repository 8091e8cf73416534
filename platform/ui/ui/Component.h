// TComponent: a named object with an owner. The owner frees what it owns;
// components find each other by name; a component tells the ones that asked
// (free notification) when it goes away, so no reference dangles.
#pragma once
#include <string>
#include <vector>
#include "ui/Object.h"

namespace korva {

class TReader;
struct DfmValue;

enum class TOperation { opInsert, opRemove };

class TComponent : public TObject {
  KORVA_CLASS(TComponent)
public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return owner_; }
  const std::string& Name() const { return name_; }
  void SetName(const std::string& name);
  long long Tag = 0;

  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int i) const { return components_.at(static_cast<size_t>(i)); }
  // A component owned by this one, by name ignoring case; nullptr when absent.
  TComponent* FindComponent(std::string_view name) const;
  void InsertComponent(TComponent* c);
  void RemoveComponent(TComponent* c);

  // Ask `c` to tell this component (Notification with opRemove) when it goes.
  void FreeNotification(TComponent* c);
  void RemoveFreeNotification(TComponent* c);

  bool Destroying() const { return destroying_; }
  // Runs BeforeDestruction, while the object is still whole, then deletes
  // it. Owners free what they own this way; prefer it to a bare delete.
  void Free();
  virtual void BeforeDestruction() {}
  bool IsLoading() const { return loading_; }

  // Set one property from a window definition; false when the name is unknown.
  virtual bool SetProperty(TReader& reader, const std::string& name, const DfmValue& value);
  // A definition nests `child` inside this object: take it as a child
  // control, menu item, ... Default: only ownership (by the root) applies.
  virtual void AdoptChild(TComponent* child) {}
  // Called for every component once its whole definition has been read.
  virtual void Loaded() { loading_ = false; }
  void BeginLoading() { loading_ = true; }

protected:
  virtual void Notification(TComponent* c, TOperation op) {}
  void DestroyComponents();
  void SetDestroying() { destroying_ = true; }

private:
  TComponent* owner_ = nullptr;
  std::string name_;
  std::vector<TComponent*> components_;
  std::vector<TComponent*> freeNotifies_;
  bool destroying_ = false;
  bool loading_ = false;
};

template <class T>
T* FindAs(const TComponent* owner, std::string_view name) {
  return dynamic_cast<T*>(owner ? owner->FindComponent(name) : nullptr);
}

}  // namespace korva
