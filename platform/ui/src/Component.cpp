// TComponent: ownership, lookup by name and free notification.
#include "ui/Component.h"
#include <algorithm>
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"
#include "ui/Reader.h"

namespace korva {

// Keeps a tree of components in which an owner frees what it owns, and lets unrelated components
// learn of each other's end. Insertion and removal keep components_ and owner_ in step, while
// freeNotifies_ holds links in both directions. The destructor first notifies the linked
// components, then frees the owned ones, then leaves its owner.
KORVA_REGISTER_CLASS(TComponent, TObject, [](auto&) {})

TComponent::TComponent(TComponent* owner) {
  if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
  destroying_ = true;
  // Tell everyone holding a reference first, then free what we own.
  auto notifies = freeNotifies_;
  // The loop runs over a copy because handlers may change the list. By now the derived destructors
  // have run, so a handler should compare the pointer rather than cast it.
  freeNotifies_.clear();
  for (TComponent* c : notifies) {
    c->RemoveFreeNotification(this);
    c->Notification(this, TOperation::opRemove);
  }
  DestroyComponents();
  if (owner_) owner_->RemoveComponent(this);
}

void TComponent::DestroyComponents() {
  // Last created goes first, so later components may still use earlier ones.
  while (!components_.empty()) {
    // Read afresh each round, since freeing one component may take others out of the list.
    TComponent* c = components_.back();
    c->Free();  // its destructor removes it from our list
  }
}

void TComponent::Free() {
  BeforeDestruction();
  delete this;
}

void TComponent::SetName(const std::string& name) {
  if (name == name_) return;
  if (!name.empty() && owner_) {
    TComponent* other = owner_->FindComponent(name);
    // The search ignores case, so finding itself is normal when only the case of the name changes.
    if (other && other != this)
      throw EComponentError("A component named " + name + " already exists");
  }
  name_ = name;
}

TComponent* TComponent::FindComponent(std::string_view name) const {
  // Otherwise an empty name would match the first unnamed component.
  if (name.empty()) return nullptr;
  for (TComponent* c : components_)
    if (SameText(c->name_, name)) return c;
  return nullptr;
}

void TComponent::InsertComponent(TComponent* c) {
  if (c->owner_) c->owner_->RemoveComponent(c);
  components_.push_back(c);
  c->owner_ = this;
  // When called from the constructor, c is still a plain TComponent, so a handler cannot cast it
  // to its final class.
  Notification(c, TOperation::opInsert);
}

void TComponent::RemoveComponent(TComponent* c) {
  auto it = std::find(components_.begin(), components_.end(), c);
  if (it == components_.end()) return;
  components_.erase(it);
  c->owner_ = nullptr;
  if (!destroying_) Notification(c, TOperation::opRemove);
}

// Links both sides, so whichever dies first tells the other. Null, itself and repeated calls add
// nothing.
void TComponent::FreeNotification(TComponent* c) {
  if (!c || c == this) return;
  if (std::find(c->freeNotifies_.begin(), c->freeNotifies_.end(), this) == c->freeNotifies_.end())
    c->freeNotifies_.push_back(this);
  if (std::find(freeNotifies_.begin(), freeNotifies_.end(), c) == freeNotifies_.end())
    freeNotifies_.push_back(c);
}

void TComponent::RemoveFreeNotification(TComponent* c) {
  freeNotifies_.erase(std::remove(freeNotifies_.begin(), freeNotifies_.end(), c), freeNotifies_.end());
}

bool TComponent::SetProperty(TReader& r, const std::string& name, const DfmValue& v) {
  if (SameText(name, "Tag")) { Tag = r.Int(v); return true; }
  if (SameText(name, "Name")) { SetName(r.Str(v)); return true; }
  // Design-time places of non-visual components.
  if (SameText(name, "Left") || SameText(name, "Top")) { r.Int(v); return true; }
  return false;
}

}  // namespace korva
