// Value: the optional argument of an operation called by name (a button, a scene event, a
// message, a script step): nothing, a bool, an int, a float, a string or an object.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace engine {

class Object;

enum class ArgKind { None, Bool, Int, Float, String, Object };

struct Value {
  std::variant<std::monostate, bool, int32_t, float, std::string, Object*> v;

  Value() = default;
  Value(bool b) : v(b) {}
  Value(int32_t i) : v(i) {}
  Value(float f) : v(f) {}
  Value(double f) : v(static_cast<float>(f)) {}
  Value(std::string s) : v(std::move(s)) {}
  Value(const char* s) : v(std::string(s)) {}
  Value(Object* o) : v(o) {}

  bool empty() const { return v.index() == 0; }
  ArgKind kind() const { return static_cast<ArgKind>(v.index()); }
  friend bool operator==(const Value&, const Value&) = default;
};

const char* arg_kind_name(ArgKind k);

}  // namespace engine
