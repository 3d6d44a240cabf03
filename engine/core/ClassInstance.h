// ClassInstance<T>: the class-wide "most recent instance" field that scene components set to
// themselves when they are created. The slot empties itself when that component is destroyed,
// so a later scene never reaches a component that is gone; reading it while that component's
// destruction runs gives nothing.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

template <class T>
class ClassInstance {
 public:
  // The most recent claim wins; there is no duplicate check.
  ClassInstance& operator=(T* component) {
    claim(component);
    return *this;
  }
  ClassInstance& operator=(std::nullptr_t) {
    ptr_ = nullptr;
    return *this;
  }

  T* get() const { return ptr_ && !ptr_->being_destroyed() ? ptr_ : nullptr; }
  // Whether `component` holds the slot, even while its destruction runs (for its own clean-up).
  bool is(const T* component) const { return ptr_ != nullptr && ptr_ == component; }
  operator T*() const { return get(); }
  // Both throw MissingReference (naming the class) when no live instance is there.
  T* operator->() const { return &**this; }
  T& operator*() const {
    T* p = get();
    if (!p) throw MissingReference(std::string(T::kInstanceName) + ".instance");
    return *p;
  }

 private:
  void claim(T* component) {
    ptr_ = component;
    if (!component) return;
    component->when_gone([this, component] {
      if (ptr_ == component) ptr_ = nullptr;
    });
  }

  T* ptr_ = nullptr;
};

}  // namespace engine
