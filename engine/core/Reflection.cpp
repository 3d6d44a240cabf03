/*
 * Converts between scene JSON and typed values, looks up registered types, and runs the event
 * bindings a scene declares. Loading goes through the FieldCodec read methods, which check the
 * JSON's shape and throw FieldError on a mismatch, while a LoadContext turns paths into objects,
 * components and assets. Writing goes the other way and stores references as paths. Event bindings
 * tie the parts together: reading one checks its component, operation and argument kind against
 * the TypeRegistry, and SceneEvent::invoke later finds the component and operation again by name
 * and calls it inside the game's guard.
 */
#include "engine/core/Reflection.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Game.h"

namespace engine {

// The words end up in load errors such as "takes float, not string". The switch has no default, so
// compilers can warn when a new ArgKind is left out; a value outside the enum falls through to
// "?".
const char* arg_kind_name(ArgKind k) {
  switch (k) {
    case ArgKind::None:
      return "none";
    case ArgKind::Bool:
      return "bool";
    case ArgKind::Int:
      return "int";
    case ArgKind::Float:
      return "float";
    case ArgKind::String:
      return "string";
    case ArgKind::Object:
      return "object";
  }
  return "?";
}

const char* field_kind_name(FieldKind k) {
  switch (k) {
    case FieldKind::Bool:
      return "bool";
    case FieldKind::Int:
      return "int";
    case FieldKind::Float:
      return "float";
    case FieldKind::String:
      return "string";
    case FieldKind::Vec2:
      return "vector2";
    case FieldKind::Vec3:
      return "vector3";
    case FieldKind::Color:
      return "colour";
    case FieldKind::Enum:
      return "enumeration";
    case FieldKind::List:
      return "list";
    case FieldKind::ObjectRef:
      return "object reference";
    case FieldKind::ComponentRef:
      return "component reference";
    case FieldKind::Asset:
      return "asset";
    case FieldKind::Event:
      return "event";
  }
  return "?";
}

// Appends the detail only when there is one: a List field with detail "int" gives "list (int)",
// and without detail just "list".
std::string FieldInfo::describe() const {
  std::string d = field_kind_name(kind_);
  if (!detail_.empty()) d += " (" + detail_ + ")";
  return d;
}

// Accepts a member name or a member's integer value. An integer has to equal one member exactly,
// so with members 1 and 2 the value 3 is refused even if it would make sense as a combination of
// bits.
int EnumInfo::parse(const nlohmann::json& j) const {
  if (j.is_string()) {
    const auto s = j.get<std::string>();
    for (auto& [n, v] : members)
      if (n == s) return v;
    // An unknown name is answered with the full list of members, so whoever edits the scene can
    // correct it from the message alone.
    std::string list;
    for (auto& [n, v] : members) list += (list.empty() ? "" : ", ") + n;
    throw FieldError("'" + s + "' is not a member of " + name + " (" + list + ")");
  }
  if (j.is_number_integer()) {
    // Compared at 64 bits, before any narrowing: 4294967297 does not pass for member 1, as it
    // would once cut to 32 bits.
    const auto v = j.get<int64_t>();
    for (auto& [n, m] : members)
      if (m == v) return m;
    throw FieldError(std::to_string(v) + " is not a value of " + name);
  }
  throw FieldError("expected a member name or integer of " + name);
}

// When two members share a value the earlier one wins. Returns null for a value without a member,
// so callers must test it. The text belongs to `members` and lasts only as long as that entry
// does.
const char* EnumInfo::name_of(int value) const {
  for (auto& [n, v] : members)
    if (v == value) return n.c_str();
  return nullptr;
}

const FieldInfo* TypeInfo::find_field(std::string_view n) const {
  for (auto& f : fields)
    if (f->name() == n) return f.get();
  return nullptr;
}

// Returns null when no operation has the name. The result points into `ops`, so it must not be
// kept across a change to that list.
const OpInfo* TypeInfo::find_op(std::string_view n) const {
  for (auto& o : ops)
    if (o.name == n) return &o;
  return nullptr;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
  auto it = by_name_.find(name);
  return it == by_name_.end() ? nullptr : it->second.get();
}

// Matches the exact C++ type: a derived class is not found through its base's entry. by_index_
// holds plain pointers, so the TypeInfo objects it names must outlive their entries here.
const TypeInfo* TypeRegistry::find(std::type_index t) const {
  auto it = by_index_.find(t);
  return it == by_index_.end() ? nullptr : it->second;
}

const EnumInfo* TypeRegistry::find_enum(std::type_index t) const {
  auto it = enums_.find(t);
  return it == enums_.end() ? nullptr : it->second.get();
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
  std::vector<const TypeInfo*> out;
  for (auto& [n, t] : by_name_) out.push_back(t.get());
  return out;
}

// Gives error messages a name even for an unregistered type. The fallback, std::type_index::name,
// is implementation-defined and may be a mangled name.
std::string registered_name(const TypeRegistry& r, std::type_index t) {
  if (auto* info = r.find(t)) return info->name;
  return t.name();
}

// The value_as conversions throw std::invalid_argument, not FieldError, when a Value holds the
// wrong kind. Here an int counts as true unless it is 0, but an empty Value is an error rather
// than false.
template <>
bool value_as<bool>(const Value& v) {
  if (auto* b = std::get_if<bool>(&v.v)) return *b;
  if (auto* i = std::get_if<int32_t>(&v.v)) return *i != 0;
  throw std::invalid_argument("expected a bool argument");
}

// A float loses its fraction toward zero: 2.9 gives 2 and -2.9 gives -2. An empty Value throws
// instead of becoming 0.
template <>
int32_t value_as<int32_t>(const Value& v) {
  if (auto* i = std::get_if<int32_t>(&v.v)) return *i;
  if (auto* f = std::get_if<float>(&v.v)) return static_cast<int32_t>(*f);
  if (auto* b = std::get_if<bool>(&v.v)) return *b ? 1 : 0;
  throw std::invalid_argument("expected an int argument");
}

// Takes an int as well, because json_arg stores a number written without a decimal point, such as
// 5, as an int. A bool is refused.
template <>
float value_as<float>(const Value& v) {
  if (auto* f = std::get_if<float>(&v.v)) return *f;
  if (auto* i = std::get_if<int32_t>(&v.v)) return static_cast<float>(*i);
  throw std::invalid_argument("expected a float argument");
}

// Unlike the numeric conversions, an empty Value is accepted and becomes an empty string; numbers
// are not turned into text.
template <>
std::string value_as<std::string>(const Value& v) {
  if (auto* s = std::get_if<std::string>(&v.v)) return *s;
  if (v.empty()) return {};
  throw std::invalid_argument("expected a string argument");
}

// An empty Value becomes null, so an operation that takes an object has to cope with a null
// argument.
template <>
Object* value_as<Object*>(const Value& v) {
  if (auto* o = std::get_if<Object*>(&v.v)) return *o;
  if (v.empty()) return nullptr;
  throw std::invalid_argument("expected an object argument");
}

namespace detail {

// `what` completes the sentence "expected ..." and should describe the whole shape wanted. The
// range test is written as a negated <= so that a NaN, which fails every comparison, is refused
// too.
float json_number(const nlohmann::json& j, const char* what) {
  if (!j.is_number()) throw FieldError(std::string("expected ") + what);
  // Converting a double beyond the float range is undefined, not infinity.
  if (!(std::abs(j.get<double>()) <= std::numeric_limits<float>::max()))
    throw FieldError("a number out of the range of a float (about 3.4e38)");
  return j.get<float>();
}

namespace {
// Reads exactly `n` floats from an array, or from an object with keys x, y, z, w. `n` must be at
// most 4, the length of `keys`. A short array is an error, but a key left out of an object counts
// as 0: {"y": 2} with n = 3 gives 0, 2, 0.
std::vector<float> numbers(const nlohmann::json& j, std::size_t n, const char* what) {
  std::vector<float> out;
  if (j.is_array()) {
    if (j.size() != n) throw FieldError(std::string("expected ") + what);
    for (auto& e : j) out.push_back(json_number(e, what));
    return out;
  }
  if (j.is_object()) {
    static const char* keys[] = {"x", "y", "z", "w"};
    for (std::size_t i = 0; i < n; ++i) {
      auto it = j.find(keys[i]);
      out.push_back(it == j.end() ? 0.0f : json_number(*it, what));
    }
    // Only the first `n` keys are allowed, so a "z" given for a two-part vector is reported
    // instead of being dropped silently.
    for (auto& [k, v] : j.items())
      if (std::find(keys, keys + n, k) == keys + n)
        throw FieldError(std::string("unexpected key '") + k + "' in " + what);
    return out;
  }
  throw FieldError(std::string("expected ") + what);
}

// Returns -1 for a character that is not a hex digit; the caller must test for it before combining
// digits.
int hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

Vec2 json_vec2(const nlohmann::json& j) {
  auto v = numbers(j, 2, "[x, y]");
  return {v[0], v[1]};
}

Vec3 json_vec3(const nlohmann::json& j) {
  // A two-element array is accepted for a Vec3 and puts it at z = 0. The error text still asks for
  // three, since that is the normal form.
  if (j.is_array() && j.size() == 2) {
    auto v = numbers(j, 2, "[x, y, z]");
    return {v[0], v[1], 0};
  }
  auto v = numbers(j, 3, "[x, y, z]");
  return {v[0], v[1], v[2]};
}

Color json_color(const nlohmann::json& j) {
  if (j.is_string()) {
    const auto s = j.get<std::string>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      // Alpha starts at 1 and stays so for "#RRGGBB", whose loop fills only three channels.
      float ch[4] = {1, 1, 1, 1};
      // `i` steps over digit pairs that start after the '#'. For "#FF800040" it takes 0, 2, 4 and
      // 6, reading FF, 80, 00 and 40, so green is 128 / 255, about 0.502, and alpha 64 / 255,
      // about 0.251. The size test above guarantees that the second digit of each pair exists.
      for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        const int hi = hex(s[i + 1]), lo = hex(s[i + 2]);
        if (hi < 0 || lo < 0) throw FieldError("bad colour '" + s + "'");
        ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
      }
      return {ch[0], ch[1], ch[2], ch[3]};
    }
    throw FieldError("bad colour '" + s + "': use \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]");
  }
  // With three channels alpha keeps Color's default of 1. Channels are taken as written, not
  // divided by 255 as the hex form is.
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    Color c;
    c.r = json_number(j[0], "colour channels 0..1");
    c.g = json_number(j[1], "colour channels 0..1");
    c.b = json_number(j[2], "colour channels 0..1");
    if (j.size() == 4) c.a = json_number(j[3], "colour channels 0..1");
    return c;
  }
  throw FieldError("expected a colour: \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]");
}

Value json_arg(const nlohmann::json& j, LoadContext& ctx) {
  if (j.is_null()) return {};
  if (j.is_boolean()) return j.get<bool>();
  // Must come before the is_number test, which is true for integers as well. So 5 becomes an int
  // argument and 5.0 a float, and that choice decides which operations the argument fits.
  if (j.is_number_integer()) {
    const auto v = j.get<int64_t>();
    // Unsigned values are compared as uint64_t because `v` may already have wrapped:
    // 18446744073709551615 read as int64_t is -1, which would pass the signed test.
    if (j.is_number_unsigned() ? j.get<uint64_t>() > INT32_MAX : v < INT32_MIN || v > INT32_MAX)
      throw FieldError("integer out of 32-bit range");
    return static_cast<int32_t>(v);
  }
  if (j.is_number()) return detail::json_number(j, "a number");
  if (j.is_string()) return j.get<std::string>();
  if (j.is_object() && j.contains("object") && j["object"].is_string())
    return ctx.resolve_object(j["object"].get<std::string>());
  throw FieldError("an argument is null, a bool, a number, a string or {\"object\": PATH}");
}

// Writes an object as {"object": PATH}, the form json_arg expects, so that it is not mistaken for
// a plain string argument. An empty Value becomes null.
nlohmann::json arg_json(const Value& v) {
  return std::visit(
      [](auto&& x) -> nlohmann::json {
        using X = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<X, std::monostate>)
          return nullptr;
        else if constexpr (std::is_same_v<X, Object*>)
          return nlohmann::json{{"object", object_json(x)}};
        else
          return x;
      },
      v.v);
}

nlohmann::json object_json(const Object* o) {
  return o ? nlohmann::json(o->path()) : nullptr;
}

void write_int(int value, nlohmann::json& out) {
  out = value;
}

void write_object(const Object* o, nlohmann::json& out) {
  out = object_json(o);
}

void write_asset(const Asset* a, nlohmann::json& out) {
  out = a ? nlohmann::json(a->path) : nlohmann::json();
}

std::size_t list_size(const nlohmann::json& j) {
  if (!j.is_array()) throw FieldError("expected a list");
  return j.size();
}

// Does no bounds check: `j` must have passed list_size, and `i` must be below the size it
// returned.
const nlohmann::json& list_element(const nlohmann::json& j, std::size_t i) {
  return j[i];
}

// Makes the output an array before anything is appended, so an empty list is written as [] and not
// as null.
void start_list(nlohmann::json& out) {
  out = nlohmann::json::array();
}

// Adds a null placeholder and returns it for the caller to fill. The reference is good only until
// the next append, which may move the array's elements.
nlohmann::json& append_element(nlohmann::json& list) {
  list.push_back(nullptr);
  return list.back();
}

// `matches` decides which component is acceptable; `type` only supplies the name passed along with
// it. A null in the scene is a valid, empty reference.
Component* read_component_ref(const nlohmann::json& j, LoadContext& ctx,
                              const std::function<bool(const Component&)>& matches,
                              std::type_index type) {
  if (j.is_null()) return nullptr;
  if (!j.is_string()) throw FieldError("expected an object path such as \"/Canvas/Button\"");
  return ctx.resolve_component(j.get<std::string>(), matches, registered_name(ctx.types(), type));
}

// `j` is passed on whole, not required to be a string, so what an asset may look like in JSON is
// left to load_asset for that kind.
std::shared_ptr<Asset> read_asset(const nlohmann::json& j, LoadContext& ctx, const char* kind) {
  if (j.is_null()) return nullptr;
  return ctx.load_asset(kind, j);
}

}  // namespace detail

// ---- field codecs of the plain member types --------------------------------------------------

void FieldCodec<bool>::read(bool& m, const nlohmann::json& j, LoadContext&, const void*) {
  if (!j.is_boolean()) throw FieldError("expected true or false");
  m = j.get<bool>();
}

void FieldCodec<bool>::write(const bool& m, nlohmann::json& out) {
  out = m;
}

// A number written with a decimal point is refused even when whole: 3.0 is a float to
// nlohmann::json. The value is checked at 64 bits before it is narrowed.
void FieldCodec<int32_t>::read(int32_t& m, const nlohmann::json& j, LoadContext&, const void*) {
  if (!j.is_number_integer()) throw FieldError("expected a 32-bit integer");
  const auto v = j.get<int64_t>();
  if (v < INT32_MIN || v > INT32_MAX) throw FieldError("integer out of 32-bit range");
  m = static_cast<int32_t>(v);
}

void FieldCodec<int32_t>::write(const int32_t& m, nlohmann::json& out) {
  out = m;
}

void FieldCodec<float>::read(float& m, const nlohmann::json& j, LoadContext&, const void*) {
  m = detail::json_number(j, "a number");
}

// JSON numbers are stored as doubles, so 0.1f is written as 0.10000000149011612; reading that back
// gives the same float.
void FieldCodec<float>::write(const float& m, nlohmann::json& out) {
  out = m;
}

// Needs no range check as json_number does, because nothing is narrowed to float.
void FieldCodec<double>::read(double& m, const nlohmann::json& j, LoadContext&, const void*) {
  if (!j.is_number()) throw FieldError("expected a number");
  m = j.get<double>();
}

void FieldCodec<double>::write(const double& m, nlohmann::json& out) {
  out = m;
}

void FieldCodec<std::string>::read(std::string& m, const nlohmann::json& j, LoadContext&,
                                   const void*) {
  if (!j.is_string()) throw FieldError("expected a string");
  m = j.get<std::string>();
}

void FieldCodec<std::string>::write(const std::string& m, nlohmann::json& out) {
  out = m;
}

void FieldCodec<Vec2>::read(Vec2& m, const nlohmann::json& j, LoadContext&, const void*) {
  m = detail::json_vec2(j);
}

void FieldCodec<Vec2>::write(const Vec2& m, nlohmann::json& out) {
  out = nlohmann::json::array({m.x, m.y});
}

void FieldCodec<Vec3>::read(Vec3& m, const nlohmann::json& j, LoadContext&, const void*) {
  m = detail::json_vec3(j);
}

void FieldCodec<Vec3>::write(const Vec3& m, nlohmann::json& out) {
  out = nlohmann::json::array({m.x, m.y, m.z});
}

void FieldCodec<Color>::read(Color& m, const nlohmann::json& j, LoadContext&, const void*) {
  m = detail::json_color(j);
}

// Always writes four channels, so a colour read from "#RRGGBB" comes back as an array with its
// alpha spelled out.
void FieldCodec<Color>::write(const Color& m, nlohmann::json& out) {
  out = nlohmann::json::array({m.r, m.g, m.b, m.a});
}

void FieldCodec<Ref<Object>>::read(Ref<Object>& m, const nlohmann::json& j, LoadContext& ctx,
                                   const void*) {
  // Both assignments go through Ref's operator=, which keeps a field name already set on `m`, so a
  // later MissingReference still names this field.
  if (j.is_null()) {
    m = nullptr;
    return;
  }
  if (!j.is_string()) throw FieldError("expected an object path such as \"/Canvas/Button\"");
  m = ctx.resolve_object(j.get<std::string>());
}

// get() returns null for a destroyed target, so a dead reference is written as null, just like an
// empty one.
void FieldCodec<Ref<Object>>::write(const Ref<Object>& m, nlohmann::json& out) {
  out = detail::object_json(m.get());
}

// ---- scene events --------------------------------------------------------------------------

void FieldCodec<SceneEvent>::read(SceneEvent& m, const nlohmann::json& j, LoadContext& ctx,
                                  const void*) {
  if (!j.is_array()) throw FieldError("expected a list of {target, component, method, arg}");
  // Bindings are collected here and moved into `m` only at the end, so an error in a later binding
  // leaves `m` as it was.
  SceneEvent out;
  for (std::size_t i = 0; i < j.size(); ++i) {
    const auto& b = j[i];
    const std::string at = "binding " + std::to_string(i) + ": ";
    if (!b.is_object()) throw FieldError(at + "expected {target, component, method, arg}");
    // A misspelt key such as "args" has to fail here; otherwise the binding would load as if it
    // had no argument.
    for (auto& [k, v] : b.items())
      if (k != "target" && k != "component" && k != "method" && k != "arg")
        throw FieldError(at + "unknown key '" + k + "'");
    // contains must be tested first: indexing a const json object with a key it lacks is undefined
    // behaviour.
    if (!b.contains("target") || !b["target"].is_string() || !b.contains("component") ||
        !b["component"].is_string() || !b.contains("method") || !b["method"].is_string())
      throw FieldError(at + "target, component and method are strings");
    EventBinding e;
    e.component = b["component"].get<std::string>();
    e.method = b["method"].get<std::string>();
    const TypeInfo* type = ctx.types().find(e.component);
    if (!type) throw FieldError(at + "unknown component type '" + e.component + "'");
    const OpInfo* op = type->find_op(e.method);
    if (!op) throw FieldError(at + e.component + " has no operation '" + e.method + "'");
    // Errors from json_arg don't know which binding they belong to, so they are rethrown with the
    // "binding N: " prefix.
    try {
      e.arg = b.contains("arg") ? detail::json_arg(b["arg"], ctx) : Value();
    } catch (const FieldError& err) {
      throw FieldError(at + err.what());
    }
    const ArgKind given = e.arg.kind();
    // The kinds must match, with two exceptions: an int fits a float operation, and an absent or
    // null argument fits any operation. An int is not accepted for a bool operation here, although
    // value_as<bool> would convert it.
    const bool fits = given == op->arg || (op->arg == ArgKind::Float && given == ArgKind::Int) ||
                      (given == ArgKind::None && op->arg != ArgKind::None);
    if (!fits)
      throw FieldError(at + e.component + "." + e.method + " takes " + arg_kind_name(op->arg) +
                       ", not " + arg_kind_name(given));
    const std::string target = b["target"].get<std::string>();
    const std::string wanted = e.component;
    // Called for its check that the target has the component; the result is dropped because the
    // binding keeps the object and a component name. Comparing TypeInfo addresses asks for exactly
    // the named type.
    ctx.resolve_component(
        target, [type](const Component& c) { return &c.type() == type; }, wanted);
    e.target = ctx.resolve_object(target);
    out.bindings.push_back(std::move(e));
  }
  m = std::move(out);
}

// After the plain copy the targets still point at the source's objects, so each is passed through
// `map` to find its counterpart for the copy.
void FieldCodec<SceneEvent>::copy(SceneEvent& d, const SceneEvent& s, const CloneMap& map) {
  d = s;
  for (auto& b : d.bindings) b.target = map.map(b.target.get());
}

// The argument is left out when empty, which read treats the same as null. A destroyed target is
// written as null.
void FieldCodec<SceneEvent>::write(const SceneEvent& m, nlohmann::json& out) {
  out = nlohmann::json::array();
  for (auto& b : m.bindings) {
    nlohmann::json e{{"target", detail::object_json(b.target.get())},
                     {"component", b.component},
                     {"method", b.method}};
    if (!b.arg.empty()) e["arg"] = detail::arg_json(b.arg);
    out.push_back(std::move(e));
  }
}

// Runs the bindings in list order. The component is looked up by name on every call because it may
// have been removed since loading; that is logged, and the remaining bindings still run.
void SceneEvent::invoke() const {
  for (auto& b : bindings) {
    Object* target = b.target.get();
    if (!target) continue;  // a binding to a destroyed object does nothing, as on the phone
    Component* c = target->get_component(b.component);
    if (!c) {
      target->game().log().error("event: '" + target->path() + "' has no " + b.component + " for " +
                                 b.method);
      continue;
    }
    const OpInfo* op = c->type().find_op(b.method);
    if (!op) continue;
    // The guard gets the component and operation name along with the call, so a failure inside the
    // operation, such as a MissingReference, is handled there.
    target->game().guard(c, b.method, [&] { op->call(*c, b.arg); });
  }
}

}  // namespace engine
