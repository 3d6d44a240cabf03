/*
 * Implements the scene object: ownership of children and components, and the position, rotation,
 * scale, active state and path that are worked out by walking the parent chain on each call, with
 * nothing cached. While born_ is false the object counts as inactive and no wake or activation
 * calls go out. Once it is born, changes of parent, activity and components are passed on to the
 * World. Calls into components go through a list of handles taken beforehand and through the
 * Game's guard.
 */
#include "engine/core/Object.h"

#include <algorithm>

#include "engine/core/Game.h"
#include "engine/core/Reflection.h"

namespace engine {

namespace {

// Rotation matrix of Euler angles in degrees, applied z first, then x, then y.
struct Mat3 {
  float m[3][3];
  Vec3 apply(Vec3 v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
            m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
  }
  // For a pure rotation the transpose is the inverse, so this undoes apply() without inverting a
  // matrix. It holds only while scale stays out of m, which is why callers apply scale separately.
  Vec3 apply_transposed(Vec3 v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z,
            m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
  }
};

// For z = 90 and x = y = 0, cz is about 0 and sz is 1, so the rows are (0, -1, 0), (1, 0, 0), (0,
// 0, 1) and apply() turns (1, 0, 0) into (0, 1, 0).
Mat3 rotation_matrix(Vec3 euler) {
  const float x = euler.x * kDegToRad, y = euler.y * kDegToRad, z = euler.z * kDegToRad;
  const float cx = std::cos(x), sx = std::sin(x), cy = std::cos(y), sy = std::sin(y);
  const float cz = std::cos(z), sz = std::sin(z);
  // R = Ry * Rx * Rz
  Mat3 r;
  r.m[0][0] = cy * cz + sy * sx * sz;
  r.m[0][1] = -cy * sz + sy * sx * cz;
  r.m[0][2] = sy * cx;
  r.m[1][0] = cx * sz;
  r.m[1][1] = cx * cz;
  r.m[1][2] = -sx;
  r.m[2][0] = -sy * cz + cy * sx * sz;
  r.m[2][1] = sy * sz + cy * sx * cz;
  r.m[2][2] = cy * cx;
  return r;
}

// Divides per axis. A zero divisor gives 0, so a parent flattened on one axis does not put
// infinities or NaN into local values.
Vec3 safe_div(Vec3 a, Vec3 b) {
  auto d = [](float n, float q) { return q == 0 ? 0.0f : n / q; };
  return {d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}

}  // namespace

Object::Object(Game& game, std::string name) : game_(&game), name_(std::move(name)) {
  handle_ = game.handles().add(this);
}

Object::~Object() {
  // A detached tree dropped unadopted still holds live handles; a removed handle is a no-op.
  for (auto& c : components_) game_->handles().remove(c->handle_);
  components_.clear();
  children_.clear();
  game_->handles().remove(handle_);
}

HandleTable& Object::handles() const {
  return game_->handles();
}

std::string Object::path() const {
  std::string p = parent_ ? parent_->path() : std::string();
  // Only a parentless, unborn object can be a template root, so the others skip the search. A
  // template T with a child A gives "@T" and "@T/A".
  const bool is_template_root =
      !parent_ && !born_ && !game_->world().templates().empty() &&
      std::any_of(game_->world().templates().begin(), game_->world().templates().end(),
                  [this](auto& t) { return t.get() == this; });
  return p + (is_template_root ? "@" : "/") + name_;
}

bool Object::active_in_hierarchy() const {
  for (const Object* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return born_;
}

void Object::set_active(bool active) {
  if (active_ == active) return;
  // The flag alone does not decide: switching on an object under an inactive parent changes
  // active_ but not its state in the hierarchy, and then the World is not told.
  const bool was = active_in_hierarchy();
  active_ = active;
  const bool now = active_in_hierarchy();
  if (!born_ || was == now) return;
  if (now)
    game_->world().object_activated(*this);
  else
    game_->world().object_deactivated(*this);
}

std::vector<Object*> Object::children() const {
  std::vector<Object*> out;
  out.reserve(children_.size());
  for (auto& c : children_) out.push_back(c.get());
  return out;
}

Object* Object::find_child(std::string_view name_or_path) const {
  const auto slash = name_or_path.find('/');
  const auto first = name_or_path.substr(0, slash);
  for (auto& c : children_) {
    if (c->name_ != first) continue;
    if (slash == std::string_view::npos) return c.get();
    // With two children named A, of which only the second has a B, "A/B" fails in the first and
    // the loop goes on to the second.
    if (auto* deeper = c->find_child(name_or_path.substr(slash + 1))) return deeper;
  }
  return nullptr;
}

Object& Object::root() {
  Object* o = this;
  while (o->parent_) o = o->parent_;
  return *o;
}

void Object::mark_survives() {
  Object& r = root();
  if (r.survives_) return;
  r.survives_ = true;
  if (r.born_) game_->world().structure_changed();  // survivors walk after the open scene
}

bool Object::survives() const {
  const Object* o = this;
  while (o->parent_) o = o->parent_;
  return o->survives_;
}

void Object::set_parent(Object* parent, bool keep_world_position) {
  if (parent == parent_) return;
  // Starts at the new parent itself, so making an object its own parent is refused too. It runs
  // before take(), so a refusal leaves the tree as it was.
  for (Object* p = parent; p; p = p->parent_)
    if (p == this) throw std::logic_error("cannot parent '" + name_ + "' under its own child");
  // Read while the old parent is still linked; after the move the same calls would go through the
  // new one.
  const Vec3 world_pos = position();
  const Vec3 world_rot = rotation();
  const Vec3 world_scale = lossy_scale();
  const bool was = active_in_hierarchy();
  auto self = game_->world().take(*this);
  if (!self)
    throw std::logic_error("'" + name_ +
                           "' is not in the world yet: use add_child or World::adopt");
  parent_ = parent;
  if (parent)
    parent->children_.push_back(std::move(self));
  else
    game_->world().roots_.push_back(std::move(self));
  game_->world().structure_changed();
  if (keep_world_position) {
    set_position(world_pos);
    set_rotation(world_rot);
    // The local scale is solved here because there is no setter for world scale: world 2 under a
    // parent of 4 gives 0.5.
    local_scale_ = parent ? safe_div(world_scale, parent->lossy_scale()) : world_scale;
  }
  const bool now = active_in_hierarchy();
  if (born_ && was != now) {
    if (now)
      game_->world().object_activated(*this);
    else
      game_->world().object_deactivated(*this);
  }
}

Object& Object::add_child(std::unique_ptr<Object> child) {
  if (born_) return game_->world().adopt(std::move(child), this);
  Object& ref = *child;
  ref.parent_ = this;
  children_.push_back(std::move(child));
  return ref;
}

// Scales, rotates, moves, then hands the point to the parent, up to the root. With position (10,
// 0, 0), z = 90 and scale 2, the point (1, 0, 0) becomes (2, 0, 0), then (0, 2, 0), then (10, 2,
// 0).
Vec3 Object::transform_point(Vec3 local) const {
  Vec3 p = rotation_matrix(local_rotation_).apply(local * local_scale_) + local_position_;
  return parent_ ? parent_->transform_point(p) : p;
}

// Undoes the steps of transform_point in reverse order, outermost parent first. On an axis with
// scale 0 the local coordinate cannot be recovered and comes out as 0.
Vec3 Object::inverse_transform_point(Vec3 world) const {
  Vec3 p = parent_ ? parent_->inverse_transform_point(world) : world;
  return safe_div(rotation_matrix(local_rotation_).apply_transposed(p - local_position_),
                  local_scale_);
}

Vec3 Object::position() const {
  return parent_ ? parent_->transform_point(local_position_) : local_position_;
}

void Object::set_position(Vec3 world) {
  local_position_ = parent_ ? parent_->inverse_transform_point(world) : world;
}

// World angles add up along the parent chain: exact for turns about z, which is all a 2D
// scene uses; x and y turns of parents do not tilt their children's angles.
Vec3 Object::rotation() const {
  return parent_ ? parent_->rotation() + local_rotation_ : local_rotation_;
}

void Object::set_rotation(Vec3 world) {
  local_rotation_ = parent_ ? world - parent_->rotation() : world;
}

Vec3 Object::lossy_scale() const {
  return parent_ ? parent_->lossy_scale() * local_scale_ : local_scale_;
}

const TypeInfo& Object::type_of(const std::type_info& t) const {
  const TypeInfo* info = game_->types().find(std::type_index(t));
  if (!info)
    throw std::logic_error(std::string("component type ") + t.name() +
                           " is not registered; add it to the type registry first");
  return *info;
}

Component& Object::add_component(const TypeInfo& type) {
  return attach(type.create(), type);
}

Component& Object::attach(std::unique_ptr<Component> c, const TypeInfo& type) {
  c->object_ = this;
  c->type_ = &type;
  c->handle_ = game_->handles().add(c.get());
  for (auto& f : type.fields) f->bind(*c);
  Component& ref = *c;
  components_.push_back(std::move(c));
  // Waking comes last, when the component has its owner, type, handle and field names and can be
  // found in the list. ref outlives the push_back because only the unique_ptr moves.
  if (born_ && active_in_hierarchy()) game_->world().wake(*this, ref);
  return ref;
}

// Matches the exact registered name, so the name of a base type does not find a derived component;
// the template overload does, through dynamic_cast.
Component* Object::get_component(std::string_view type_name) const {
  for (auto& c : components_)
    if (!c->destroying_ && c->type_->name == type_name) return c.get();
  return nullptr;
}

int Object::send_message(std::string_view operation) {
  return send_message(operation, Value());
}

void Object::notify(std::string_view operation, const std::function<void(Component&)>& call) {
  // Handles, not pointers: a call may add or destroy components of this object.
  std::vector<Handle> targets;
  targets.reserve(components_.size());
  for (auto& c : components_) targets.push_back(c->handle_);
  for (Handle h : targets)
    if (auto* c = static_cast<Component*>(game_->handles().get(h)))
      game_->guard(c, operation, [&] { call(*c); });
}

int Object::send_message(std::string_view operation, const Value& arg) {
  int ran = 0;
  notify(operation, [&](Component& c) {
    if (const OpInfo* op = c.type_->find_op(operation)) {
      // Counted before the call, so an operation that throws has still been counted. The call
      // converts arg and throws std::invalid_argument if it does not fit.
      ++ran;
      op->call(c, arg);
    }
  });
  return ran;
}

}  // namespace engine
