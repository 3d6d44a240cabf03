// Ref<T>: a reference from one component to an object or component that may be destroyed.
// Dereferencing an empty or dead Ref throws MissingReference naming the field, which the
// engine's callback guard logs, so an operation stops at the step that needs the target.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Handle.h"

namespace engine {

class MissingReference : public std::runtime_error {
 public:
  explicit MissingReference(const std::string& field)
      : std::runtime_error("missing reference: '" + field +
                           "' is not set or its target was destroyed"),
        field_(field) {}
  const std::string& field() const { return field_; }

 private:
  std::string field_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  // T is Object or a Component type; both expose handle() and handles().
  Ref(T* target) {
    if (target) {
      table_ = &target->handles();
      handle_ = target->handle();
    }
  }
  // A reference held by code rather than by a field: `name` is what a MissingReference reports.
  Ref(T* target, const char* name) : Ref(target) { field_ = name; }
  // Assigning keeps the destination's field name: the name belongs to the field, not the value.
  Ref(const Ref& o) : table_(o.table_), handle_(o.handle_), field_(o.field_) {}
  Ref& operator=(const Ref& o) {
    table_ = o.table_;
    handle_ = o.handle_;
    if (!field_) field_ = o.field_;
    return *this;
  }

  T* get() const { return table_ ? static_cast<T*>(table_->get(handle_)) : nullptr; }
  T& operator*() const { return deref(); }
  T* operator->() const { return &deref(); }
  explicit operator bool() const { return get() != nullptr; }
  bool empty() const { return !table_; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

  void set_field_name(const char* name) { field_ = name; }
  const char* field_name() const { return field_ ? field_ : "reference"; }
  Handle handle() const { return handle_; }

 private:
  T& deref() const {
    T* t = get();
    if (!t) throw MissingReference(field_name());
    return *t;
  }
  HandleTable* table_ = nullptr;
  Handle handle_;
  const char* field_ = nullptr;
};

// Element `i` of a list field, checked: a short list or an empty entry throws MissingReference
// naming "field[i]", so the operation stops at the step that needed it.
template <class T>
T& ref_at(const std::vector<Ref<T>>& list, std::size_t i, const char* field) {
  T* t = i < list.size() ? list[i].get() : nullptr;
  if (!t) throw MissingReference(std::string(field) + "[" + std::to_string(i) + "]");
  return *t;
}

}  // namespace engine
