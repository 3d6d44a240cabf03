// Reflection: every component type registers its fields and operations by name, so scene
// files fill fields, buttons and events call operations, and clones copy field values.
// Field kinds are deduced from the member's C++ type (see FieldCodec below). Only the JSON
// library's forward declarations are seen here: codecs touch JSON values through functions of
// Reflection.cpp, so registering a component does not compile the library again.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneEvent.h"
#include "engine/core/Value.h"
#include "engine/time/Routine.h"

namespace engine {

class TypeInfo;
// Declared ahead because LoadContext and the codecs take references to it, while its full
// definition needs the codecs and TypeBuilder and so comes last.
class TypeRegistry;

// Thrown by field readers with the problem; the scene loader adds the file and JSON pointer.
class FieldError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What field readers need from whoever is filling the fields (the scene loader).
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  // Resolves an object reference written in scene data ("/Root/Child", "@Template/Child").
  // Throws FieldError when it names nothing. A validation-only pass may return nullptr.
  virtual Object* resolve_object(const std::string& path) = 0;
  // The first component on that object for which `matches` holds; throws FieldError naming
  // `wanted` when there is none. A validation-only pass may return nullptr.
  virtual Component* resolve_component(const std::string& path,
                                       const std::function<bool(const Component&)>& matches,
                                       const std::string& wanted) = 0;
  // Decodes (or reuses) an asset; throws FieldError or AssetError naming the file.
  virtual std::shared_ptr<Asset> load_asset(const std::string& kind,
                                            const nlohmann::json& description) = 0;
  // Event bindings look up component types and operations here, and component references get the
  // type name for their error text from it.
  virtual const TypeRegistry& types() const = 0;
};

// Maps the objects and components of a cloned subtree to their copies; others map to themselves.
class CloneMap {
 public:
  virtual ~CloneMap() = default;
  // map() has one overload for objects and one for components, so a caller with a pointer to a
  // derived component casts the result back down itself.
  virtual Object* map(Object* original) const = 0;
  virtual Component* map(Component* original) const = 0;
};

// What a field is to scene data, not its exact C++ type: float and double both report Float. A
// list reports List whatever it holds, so code that cares about the entries has to ask for the
// kind of the element.
enum class FieldKind {
  Bool,
  Int,
  Float,
  String,
  Vec2,
  Vec3,
  Color,
  Enum,
  List,
  ObjectRef,
  ComponentRef,
  Asset,
  Event
};
const char* field_kind_name(FieldKind k);

// Owned by the TypeRegistry, which updates it in place; enumeration fields keep a raw pointer to
// it as their `extra`.
struct EnumInfo {
  std::string name;
  std::vector<std::pair<std::string, int>> members;
  // By member name or by integer value; throws FieldError otherwise.
  int parse(const nlohmann::json& j) const;
  const char* name_of(int value) const;  // nullptr when not a member
};

// Type-erased access to one field of one component type.
class FieldInfo {
 public:
  FieldInfo(std::string name, FieldKind kind, std::string detail)
      : name_(std::move(name)), kind_(kind), detail_(std::move(detail)) {}
  // Needed because TypeInfo deletes its fields through FieldInfo pointers.
  virtual ~FieldInfo() = default;
  const std::string& name() const { return name_; }
  FieldKind kind() const { return kind_; }
  // Enumeration name, referenced component type, asset kind, or the element's description.
  const std::string& detail() const { return detail_; }
  std::string describe() const;

  virtual void read(Component& c, const nlohmann::json& j, LoadContext& ctx) const = 0;
  virtual void copy(Component& dst, const Component& src, const CloneMap& map) const = 0;
  virtual void write(const Component& c, nlohmann::json& out) const = 0;
  // Gives Ref fields their names so a MissingReference can say which field was empty.
  virtual void bind(Component& /*c*/) const {}

 private:
  std::string name_;
  FieldKind kind_;
  std::string detail_;
};

// The call casts its component without a check, so use an OpInfo only on a component whose own
// type it was found in.
struct OpInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Component&, const Value&)> call;
};

// One record for each component type. Components, the index by C++ type and the create function
// all hold its address, so it must neither move nor be freed while they are in use.
class TypeInfo {
 public:
  std::string name;
  // Stays void until TypeRegistry::add sets it.
  std::type_index type = typeid(void);
  // Makes a component that knows its type but belongs to no object; Object::attach supplies the
  // owner, the handle and the field names.
  std::function<std::unique_ptr<Component>()> create;
  // Held by pointer so that each FieldInfo, and the name text that bind() hands to Refs, keeps its
  // address while the list grows.
  std::vector<std::unique_ptr<FieldInfo>> fields;
  std::vector<OpInfo> ops;

  const FieldInfo* find_field(std::string_view n) const;
  const OpInfo* find_op(std::string_view n) const;
  // Whether a component of this type is also a T (for component references by base type).
  template <class T>
  bool is_a() const {
    // dynamic_cast needs a live object, so a throwaway component is built; its constructor and
    // destructor run on each query.
    auto probe = create();
    return dynamic_cast<T*>(probe.get()) != nullptr;
  }
};

// Converts an operation argument to the C++ parameter type; throws std::invalid_argument.
template <class A>
A value_as(const Value& v);
// The general template has no body, so these specialisations are the supported parameter types and
// another type would fail to link.
template <>
bool value_as<bool>(const Value& v);
template <>
int32_t value_as<int32_t>(const Value& v);
template <>
float value_as<float>(const Value& v);
template <>
std::string value_as<std::string>(const Value& v);
template <>
Object* value_as<Object*>(const Value& v);

// ---- field codecs: one per supported member type ---------------------------------------------

template <class M, class = void>
struct FieldCodec;  // unsupported member types fail to compile here

namespace detail {
float json_number(const nlohmann::json& j, const char* what);
Vec2 json_vec2(const nlohmann::json& j);
Vec3 json_vec3(const nlohmann::json& j);
Color json_color(const nlohmann::json& j);
Value json_arg(const nlohmann::json& j, LoadContext& ctx);
nlohmann::json arg_json(const Value& v);
nlohmann::json object_json(const Object* o);
// The JSON steps of the codec templates below, kept out of line.
void write_int(int value, nlohmann::json& out);
void write_object(const Object* o, nlohmann::json& out);
void write_asset(const Asset* a, nlohmann::json& out);
// The length of a list; throws FieldError when `j` is not one.
std::size_t list_size(const nlohmann::json& j);
const nlohmann::json& list_element(const nlohmann::json& j, std::size_t i);
void start_list(nlohmann::json& out);
nlohmann::json& append_element(nlohmann::json& list);
// Null for null; else the component the path names that is a `type`.
Component* read_component_ref(const nlohmann::json& j, LoadContext& ctx,
                              const std::function<bool(const Component&)>& matches,
                              std::type_index type);
// Null for null; else the asset of that kind the description names.
std::shared_ptr<Asset> read_asset(const nlohmann::json& j, LoadContext& ctx, const char* kind);
}  // namespace detail

template <>
struct FieldCodec<bool> {
  static constexpr FieldKind kind = FieldKind::Bool;
  static std::string detail(const TypeRegistry&) { return {}; }
  static void read(bool& m, const nlohmann::json& j, LoadContext& ctx, const void* extra);
  static void copy(bool& d, const bool& s, const CloneMap&) { d = s; }
  static void write(const bool& m, nlohmann::json& out);
};

template <>
struct FieldCodec<int32_t> {
  static constexpr FieldKind kind = FieldKind::Int;
  static std::string detail(const TypeRegistry&) { return {}; }
  static void read(int32_t& m, const nlohmann::json& j, LoadContext& ctx, const void* extra);
  static void copy(int32_t& d, const int32_t& s, const CloneMap&) { d = s; }
  static void write(const int32_t& m, nlohmann::json& out);
};

template <>
struct FieldCodec<float> {
  static constexpr FieldKind kind = FieldKind::Float;
  static std::string detail(const TypeRegistry&) { return {}; }
  static void read(float& m, const nlohmann::json& j, LoadContext& ctx, const void* extra);
  static void copy(float& d, const float& s, const CloneMap&) { d = s; }
  static void write(const float& m, nlohmann::json& out);
};

// Durations and delays: kept in double from the scene file to the scheduler, so 0.8 s is 0.8
// and not 0.800000012 (a frame late at 60 frames per second).
template <>
struct FieldCodec<double> {
  static constexpr FieldKind kind = FieldKind::Float;
  static std::string detail(const TypeRegistry&) { return {}; }
  static void read(double& m, const nlohmann::json& j, LoadContext& ctx, const void* extra);
  static void copy(double& d, const double& s, const CloneMap&) { d = s; }
  static void write(const double& m, nlohmann::json& out);
};

template <>
struct FieldCodec<std::string> {
  static constexpr FieldKind kind = FieldKind::String;
  static std::string detail(const TypeRegistry&) { return {}; }
  static void read(std::string& m, const nlohmann::json& j, LoadContext& ctx, const void* extra);
  static void copy(std::string& d, const std::string& s, const CloneMap&) { d = s; }
  static void write(const std::string& m, nlohmann::json& out);
};

template <>
struct FieldCodec<Vec2> {
  static constexpr FieldKind kind = FieldKind::Vec2;
  static std::string detail(const TypeRegistry&) { return {}; }
  static void read(Vec2& m, const nlohmann::json& j, LoadContext& ctx, const void* extra);
  static void copy(Vec2& d, const Vec2& s, const CloneMap&) { d = s; }
  static void write(const Vec2& m, nlohmann::json& out);
};

template <>
struct FieldCodec<Vec3> {
  static constexpr FieldKind kind = FieldKind::Vec3;
  static std::string detail(const TypeRegistry&) { return {}; }
  static void read(Vec3& m, const nlohmann::json& j, LoadContext& ctx, const void* extra);
  static void copy(Vec3& d, const Vec3& s, const CloneMap&) { d = s; }
  static void write(const Vec3& m, nlohmann::json& out);
};

template <>
struct FieldCodec<Color> {
  static constexpr FieldKind kind = FieldKind::Color;
  static std::string detail(const TypeRegistry&) { return {}; }
  static void read(Color& m, const nlohmann::json& j, LoadContext& ctx, const void* extra);
  static void copy(Color& d, const Color& s, const CloneMap&) { d = s; }
  static void write(const Color& m, nlohmann::json& out);
};

// Enumerations: the codec's `extra` is the EnumInfo found when the field was registered.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static constexpr FieldKind kind = FieldKind::Enum;
  static std::string detail(const TypeRegistry& r);
  static void read(E& m, const nlohmann::json& j, LoadContext&, const void* extra) {
    m = static_cast<E>(static_cast<const EnumInfo*>(extra)->parse(j));
  }
  static void copy(E& d, const E& s, const CloneMap&) { d = s; }
  static void write(const E& m, nlohmann::json& out) {
    detail::write_int(static_cast<int>(m), out);
  }
};

template <>
struct FieldCodec<Ref<Object>> {
  static constexpr FieldKind kind = FieldKind::ObjectRef;
  static std::string detail(const TypeRegistry&) { return "Object"; }
  static void read(Ref<Object>& m, const nlohmann::json& j, LoadContext& ctx, const void* extra);
  static void copy(Ref<Object>& d, const Ref<Object>& s, const CloneMap& map) {
    d = map.map(s.get());
  }
  static void write(const Ref<Object>& m, nlohmann::json& out);
};

std::string registered_name(const TypeRegistry& r, std::type_index t);

template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static constexpr FieldKind kind = FieldKind::ComponentRef;
  static std::string detail(const TypeRegistry& r) { return registered_name(r, typeid(T)); }
  static void read(Ref<T>& m, const nlohmann::json& j, LoadContext& ctx, const void*) {
    auto* c = detail::read_component_ref(
        j, ctx, [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; },
        typeid(T));
    m = static_cast<T*>(c);
  }
  static void copy(Ref<T>& d, const Ref<T>& s, const CloneMap& map) {
    d = static_cast<T*>(map.map(static_cast<Component*>(s.get())));
  }
  static void write(const Ref<T>& m, nlohmann::json& out) {
    detail::write_object(m ? &m->object() : nullptr, out);
  }
};

template <class T>
struct FieldCodec<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
  static constexpr FieldKind kind = FieldKind::Asset;
  static std::string detail(const TypeRegistry&) { return T::kAssetKind; }
  static void read(std::shared_ptr<T>& m, const nlohmann::json& j, LoadContext& ctx, const void*) {
    auto a = detail::read_asset(j, ctx, T::kAssetKind);
    m = std::dynamic_pointer_cast<T>(a);
    if (a && !m) throw FieldError(std::string("asset is not a ") + T::kAssetKind);
  }
  static void copy(std::shared_ptr<T>& d, const std::shared_ptr<T>& s, const CloneMap&) { d = s; }
  static void write(const std::shared_ptr<T>& m, nlohmann::json& out) {
    detail::write_asset(m.get(), out);
  }
};

template <>
struct FieldCodec<SceneEvent> {
  static constexpr FieldKind kind = FieldKind::Event;
  static std::string detail(const TypeRegistry&) { return {}; }
  static void read(SceneEvent& m, const nlohmann::json& j, LoadContext& ctx, const void*);
  static void copy(SceneEvent& d, const SceneEvent& s, const CloneMap& map);
  static void write(const SceneEvent& m, nlohmann::json& out);
};

template <class E>
struct FieldCodec<std::vector<E>> {
  static constexpr FieldKind kind = FieldKind::List;
  static std::string detail(const TypeRegistry& r) {
    return std::string("list of ") + field_kind_name(FieldCodec<E>::kind) +
           (FieldCodec<E>::detail(r).empty() ? "" : " " + FieldCodec<E>::detail(r));
  }
  static void read(std::vector<E>& m, const nlohmann::json& j, LoadContext& ctx,
                   const void* extra) {
    std::vector<E> out(detail::list_size(j));
    for (std::size_t i = 0; i < out.size(); ++i) {
      try {
        FieldCodec<E>::read(out[i], detail::list_element(j, i), ctx, extra);
      } catch (const FieldError& e) {
        throw FieldError("element " + std::to_string(i) + ": " + e.what());
      } catch (const AssetError& e) {
        throw AssetError("element " + std::to_string(i) + ": " + e.what());
      }
    }
    m = std::move(out);
  }
  static void copy(std::vector<E>& d, const std::vector<E>& s, const CloneMap& map) {
    d.resize(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) FieldCodec<E>::copy(d[i], s[i], map);
  }
  static void write(const std::vector<E>& m, nlohmann::json& out) {
    detail::start_list(out);
    for (auto& e : m) FieldCodec<E>::write(e, detail::append_element(out));
  }
};

// Strips one list level: float and std::vector<float> both give float. This lets bind() and the
// enumeration lookup treat single members and lists alike.
template <class M>
struct ElementOf {
  using type = M;
};
template <class E>
struct ElementOf<std::vector<E>> {
  using type = E;
};

template <class T, class M>
class MemberField final : public FieldInfo {
 public:
  using Element = typename ElementOf<M>::type;
  // `extra` is the EnumInfo of enumeration fields.
  MemberField(std::string name, std::string detail, std::string element_detail, M T::*member,
              const void* extra)
      : FieldInfo(std::move(name), FieldCodec<M>::kind, std::move(detail)),
        member_(member),
        element_detail_(std::move(element_detail)),
        extra_(extra) {}
  void read(Component& c, const nlohmann::json& j, LoadContext& ctx) const override {
    FieldCodec<M>::read(static_cast<T&>(c).*member_, j, ctx, extra_);
    bind(c);
  }
  void copy(Component& d, const Component& s, const CloneMap& map) const override {
    FieldCodec<M>::copy(static_cast<T&>(d).*member_, static_cast<const T&>(s).*member_, map);
    bind(d);
  }
  void write(const Component& c, nlohmann::json& out) const override {
    FieldCodec<M>::write(static_cast<const T&>(c).*member_, out);
  }
  void bind(Component& c) const override {
    auto& m = static_cast<T&>(c).*member_;
    constexpr FieldKind k = FieldCodec<Element>::kind;
    if constexpr (k == FieldKind::ObjectRef || k == FieldKind::ComponentRef) {
      if constexpr (std::is_same_v<Element, M>) {
        m.set_field_name(name().c_str());
      } else {
        for (auto& e : m) e.set_field_name(name().c_str());
      }
    }
  }

 private:
  M T::*member_;
  std::string element_detail_;
  const void* extra_;
};

// Returned by TypeRegistry::add, so that fields and operations can be registered in one chain;
// field() and op() both return the builder. It holds references, so the registry and the record
// must outlive it.
template <class T>
class TypeBuilder {
 public:
  TypeBuilder(TypeRegistry& r, TypeInfo& info) : registry_(r), info_(info) {}

  template <class M>
  TypeBuilder& field(std::string name, M T::*member);

  template <class R>
  TypeBuilder& op(std::string name, R (T::*fn)()) {
    // The passed value is ignored, so an operation without a parameter also runs when send_message
    // carries an argument.
    info_.ops.push_back({std::move(name), ArgKind::None, [fn](Component& c, const Value&) {
                           run(c, [&] { return (static_cast<T&>(c).*fn)(); });
                         }});
    return *this;
  }
  // const and reference are stripped from the parameter, so const std::string& is registered as a
  // string argument and converted by value_as<std::string>.
  template <class R, class A>
  TypeBuilder& op(std::string name, R (T::*fn)(A)) {
    using Arg = std::remove_cvref_t<A>;
    info_.ops.push_back({std::move(name), arg_kind<Arg>(), [fn](Component& c, const Value& v) {
                           // Converted before the method is entered, so an argument that does not
                           // fit throws with none of the operation done.
                           Arg a = value_as<Arg>(v);
                           run(c, [&] { return (static_cast<T&>(c).*fn)(a); });
                         }});
    return *this;
  }

 private:
  // A Routine<> returned by the method is handed to the component's start_routine; a result of
  // another type is dropped.
  template <class F>
  static void run(Component& c, F&& f) {
    using R = decltype(f());
    if constexpr (std::is_same_v<R, Routine<>>) {
      c.start_routine(f());
    } else {
      f();
    }
  }
  // The assertion's condition depends on Arg, so it fires only when an unsupported type, such as
  // double, reaches the last branch.
  template <class Arg>
  static constexpr ArgKind arg_kind() {
    if constexpr (std::is_same_v<Arg, bool>)
      return ArgKind::Bool;
    else if constexpr (std::is_same_v<Arg, int32_t>)
      return ArgKind::Int;
    else if constexpr (std::is_same_v<Arg, float>)
      return ArgKind::Float;
    else if constexpr (std::is_same_v<Arg, std::string>)
      return ArgKind::String;
    else if constexpr (std::is_same_v<Arg, Object*>)
      return ArgKind::Object;
    else
      static_assert(sizeof(Arg) == 0,
                    "operations take no argument or one bool, int, float, string or Object*");
  }
  TypeRegistry& registry_;
  TypeInfo& info_;
};

// Owns the type and enumeration records and hands out raw pointers to them. These stay valid while
// the registry lives, since the records sit on the heap and none is removed. Register an
// enumeration before the types whose fields use it, and a type before the first add_component of
// it; both throw std::logic_error otherwise.
class TypeRegistry {
 public:
  template <class T>
  TypeBuilder<T> add(std::string name) {
    static_assert(std::is_base_of_v<Component, T>);
    // Replacing a record would leave live components pointing at a freed TypeInfo.
    if (by_name_.count(name) || by_index_.count(typeid(T)))
      throw std::logic_error("component type '" + name + "' is already registered");
    // Allocated on its own so that ref, which the create function captures, still holds after the
    // unique_ptr moves into by_name_.
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = typeid(T);
    TypeInfo& ref = *info;
    // Components made for validation are never attached, yet know their type.
    info->create = [&ref] {
      // T must be default-constructible; scene values are filled in later through the fields.
      auto c = std::unique_ptr<Component>(new T());
      c->type_ = &ref;
      return c;
    };
    // A second index that does not own the record; by_name_ does.
    by_index_[typeid(T)] = &ref;
    by_name_[std::move(name)] = std::move(info);
    return TypeBuilder<T>(*this, ref);
  }
  template <class E>
  void enumeration(std::string name, std::vector<std::pair<std::string, int>> members) {
    // Registering again updates in place: fields registered earlier keep pointing at it.
    auto& slot = enums_[typeid(E)];
    if (!slot) slot = std::make_unique<EnumInfo>();
    // The new members replace the old ones; the two lists are not merged.
    slot->name = std::move(name);
    slot->members = std::move(members);
  }

  const TypeInfo* find(std::string_view name) const;
  const TypeInfo* find(std::type_index t) const;
  const EnumInfo* find_enum(std::type_index t) const;
  std::vector<const TypeInfo*> all() const;

 private:
  // std::less<> lets find() search with a string_view without building a std::string. The sorted
  // order is also the order of all().
  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> by_name_;
  std::map<std::type_index, TypeInfo*> by_index_;
  std::map<std::type_index, std::unique_ptr<EnumInfo>> enums_;
};

template <class E>
std::string FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>>::detail(const TypeRegistry& r) {
  const EnumInfo* e = r.find_enum(typeid(E));
  return e ? e->name : std::string();
}

template <class T>
template <class M>
TypeBuilder<T>& TypeBuilder<T>::field(std::string name, M T::*member) {
  using Element = typename ElementOf<M>::type;
  // Kept as void* so that MemberField looks the same for every member type; the enumeration codec
  // casts it back to EnumInfo. Testing Element and not M covers lists of enumerations too.
  const void* extra = nullptr;
  if constexpr (std::is_enum_v<Element>) {
    extra = registry_.find_enum(typeid(Element));
    if (!extra)
      throw std::logic_error("field " + info_.name + "." + name +
                             ": register its enumeration before the type");
  }
  // The details are worked out now, so a reference to a component type that is registered later is
  // described by its compiler name.
  info_.fields.push_back(
      std::make_unique<MemberField<T, M>>(std::move(name), FieldCodec<M>::detail(registry_),
                                          FieldCodec<Element>::detail(registry_), member, extra));
  return *this;
}

}  // namespace engine
