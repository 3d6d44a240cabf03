#include "engine/physics/Physics2D.h"

#include <algorithm>

#include <box2d/box2d.h>

#include "engine/core/Game.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

// Sorting orders come from the render module when it is part of the build; pointer hits need
// the input module too (to register with) and the camera (screen to world).
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {

// Box2D cannot build a shape of no size, as a part scaled down to nothing would have.
constexpr float kMinExtent = 0.005f;
// User interface hit testers come first (priority 0); colliders answer after them.
[[maybe_unused]] constexpr int kColliderHitPriority = 10;
// The engine's smallest mass; a body with mass 0 would make forces infinite.
constexpr float kMinMass = 1e-4f;

b2BodyType to_box2d(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Kinematic:
      return b2_kinematicBody;
    case RigidbodyType2D::Static:
      return b2_staticBody;
    case RigidbodyType2D::Dynamic:
      break;
  }
  return b2_dynamicBody;
}

int sorting_order([[maybe_unused]] const Object& o) {
  if (auto* sr = o.get_component<SpriteRenderer>()) return sr->sorting_order();
  return 0;
}

Rigidbody2D* owner_of(b2Body* b) {
  return reinterpret_cast<Rigidbody2D*>(b->GetUserData().pointer);
}

}  // namespace

Physics2D::Physics2D(Game& game)
    : game_(game),
      world_(std::make_unique<b2World>(b2Vec2(kDefaultGravity.x, kDefaultGravity.y))),
      contacts_(game) {
  // A sleeping body would ignore a changed gravity scale or a moved static collider until
  // something woke it; scenes hold few bodies, so every body stays awake.
  world_->SetAllowSleeping(false);
}

// By the time the Game frees its subsystems the components are gone: touch none of them.
Physics2D::~Physics2D() = default;

Vec2 Physics2D::gravity() const {
  const b2Vec2 g = world_->GetGravity();
  return {g.x, g.y};
}

void Physics2D::set_gravity(Vec2 g) {
  world_->SetGravity({g.x, g.y});
}

void Physics2D::fixed_step(double dt) {
  sync_bodies();
  sync_colliders();
  apply_masses();
  world_->Step(static_cast<float>(dt), kVelocityIterations, kPositionIterations);
  write_back();
  contacts_.collect(*world_, colliders_);
  contacts_.deliver();
}

// ---- registration --------------------------------------------------------------------------

void Physics2D::add_collider(Collider2D& c) {
  if (c.physics_) return;
  c.physics_ = this;
  c.id_ = next_id_++;
  colliders_.push_back(&c);
}

void Physics2D::remove_collider(Collider2D& c) {
  drop_fixture(c);
  drop_own_body(c);
  c.host_ = nullptr;
  c.physics_ = nullptr;
  std::erase(colliders_, &c);
}

void Physics2D::add_body(Rigidbody2D& rb) {
  if (rb.physics_) return;
  rb.physics_ = this;
  bodies_.push_back(&rb);
}

void Physics2D::remove_body(Rigidbody2D& rb) {
  if (rb.body_) {
    // Box2D frees the fixtures with the body; their colliders find a new home next step.
    for (Collider2D* c : colliders_) {
      if (c->fixture_ && c->fixture_->GetBody() == rb.body_) c->fixture_ = nullptr;
      if (c->host_ == &rb) c->host_ = nullptr;
    }
    world_->DestroyBody(rb.body_);
    rb.body_ = nullptr;
  }
  rb.physics_ = nullptr;
  std::erase(bodies_, &rb);
}

// ---- before the step -----------------------------------------------------------------------

void Physics2D::create_body(Rigidbody2D& rb) {
  const Object& o = rb.object();
  const Vec3 p = o.position();
  const float angle = o.rotation().z;
  b2BodyDef def;
  def.type = to_box2d(rb.body_type);
  def.position.Set(p.x, p.y);
  def.angle = angle * kDegToRad;
  def.linearVelocity.Set(rb.velocity_.x, rb.velocity_.y);
  def.angularVelocity = rb.freeze_rotation ? 0 : rb.angular_velocity_ * kDegToRad;
  def.fixedRotation = rb.freeze_rotation;
  def.gravityScale = rb.gravity_scale;
  def.allowSleep = false;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
  rb.body_ = world_->CreateBody(&def);
  rb.synced_position_ = p.xy();
  rb.synced_angle_ = angle;
  rb.mass_dirty_ = true;
}

void Physics2D::sync_bodies() {
  for (Rigidbody2D* rb : bodies_) {
    const Object& o = rb->object();
    const bool active = o.active_in_hierarchy();
    if (!rb->body_) {
      if (!active) continue;
      create_body(*rb);
    }
    b2Body* b = rb->body_;
    if (b->IsEnabled() != active) b->SetEnabled(active);
    if (!active) continue;
    const b2BodyType type = to_box2d(rb->body_type);
    if (b->GetType() != type) {
      b->SetType(type);
      rb->mass_dirty_ = true;
    }
    if (b->IsFixedRotation() != rb->freeze_rotation) {
      b->SetFixedRotation(rb->freeze_rotation);
      rb->mass_dirty_ = true;
    }
    // Box2D still turns a fixed-rotation body that is given a spin; a frozen one must not turn.
    if (rb->freeze_rotation) b->SetAngularVelocity(0);
    if (rb->mass != rb->applied_mass_) rb->mass_dirty_ = true;
    b->SetGravityScale(rb->gravity_scale);
    // Game code moved the object (a tween, a drag, a reset): the body jumps there.
    const Vec3 p = o.position();
    const float angle = o.rotation().z;
    if (p.xy() != rb->synced_position_ || angle != rb->synced_angle_) {
      b->SetTransform({p.x, p.y}, angle * kDegToRad);
      rb->synced_position_ = p.xy();
      rb->synced_angle_ = angle;
    }
    if (rb->pending_force_ != Vec2{}) {
      b->ApplyForceToCenter({rb->pending_force_.x, rb->pending_force_.y}, true);
      rb->pending_force_ = {};
    }
    if (rb->freeze_position_x || rb->freeze_position_y) {
      b2Vec2 v = b->GetLinearVelocity();
      if (rb->freeze_position_x) v.x = 0;
      if (rb->freeze_position_y) v.y = 0;
      b->SetLinearVelocity(v);
    }
    rb->pre_step_position_ = {b->GetPosition().x, b->GetPosition().y};
    rb->pre_step_angle_ = b->GetAngle();
  }
}

void Physics2D::sync_colliders() {
  for (Collider2D* c : colliders_) sync_collider(*c);
}

void Physics2D::sync_collider(Collider2D& c) {
  if (!c.is_active_and_enabled()) {
    drop_fixture(c);
    drop_own_body(c);
    c.host_ = nullptr;
    return;
  }
  Rigidbody2D* rb = c.attached_rigidbody();
  if (rb && !rb->body_) rb = nullptr;
  b2Body* host = nullptr;
  if (rb) {
    drop_own_body(c);
    host = rb->body_;
  } else {
    // A collider without a body is static and follows its transform.
    const Vec3 p = c.object().position();
    const float angle = c.object().rotation().z * kDegToRad;
    if (!c.own_body_) {
      b2BodyDef def;
      def.type = b2_staticBody;
      def.position.Set(p.x, p.y);
      def.angle = angle;
      c.own_body_ = world_->CreateBody(&def);
    } else if (c.own_body_->GetPosition().x != p.x || c.own_body_->GetPosition().y != p.y ||
               c.own_body_->GetAngle() != angle) {
      c.own_body_->SetTransform({p.x, p.y}, angle);
    }
    host = c.own_body_;
  }
  c.host_ = rb;

  const ColliderShape2D s = c.world_shape();
  const b2Vec2 local = b2MulT(host->GetTransform(), b2Vec2(s.center.x, s.center.y));
  Collider2D::FixtureKey key;
  key.kind = s.kind;
  key.cx = local.x;
  key.cy = local.y;
  key.angle = s.angle * kDegToRad - host->GetAngle();
  key.hx = std::max(s.half_extents.x, kMinExtent);
  key.hy = std::max(s.half_extents.y, kMinExtent);
  key.radius = std::max(s.radius, kMinExtent);
  key.sensor = c.is_trigger;
  key.host = host;
  if (c.fixture_ && c.key_.same(key)) return;

  drop_fixture(c);
  b2FixtureDef def;
  def.friction = kFriction;
  def.density = 1;  // replaced by the body's mass; only shapes' relative weights matter
  def.isSensor = c.is_trigger;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
  b2PolygonShape box;
  b2CircleShape circle;
  if (key.kind == ColliderShape2D::Kind::Box) {
    box.SetAsBox(key.hx, key.hy, local, key.angle);
    def.shape = &box;
  } else {
    circle.m_p = local;
    circle.m_radius = key.radius;
    def.shape = &circle;
  }
  c.fixture_ = host->CreateFixture(&def);
  c.key_ = key;
  if (rb) rb->mass_dirty_ = true;
}

void Physics2D::drop_fixture(Collider2D& c) {
  if (!c.fixture_) return;
  b2Body* b = c.fixture_->GetBody();
  b->DestroyFixture(c.fixture_);
  c.fixture_ = nullptr;
  if (Rigidbody2D* owner = owner_of(b)) owner->mass_dirty_ = true;
}

void Physics2D::drop_own_body(Collider2D& c) {
  if (!c.own_body_) return;
  if (c.fixture_ && c.fixture_->GetBody() == c.own_body_) c.fixture_ = nullptr;
  world_->DestroyBody(c.own_body_);
  c.own_body_ = nullptr;
}

void Physics2D::apply_masses() {
  for (Rigidbody2D* rb : bodies_) {
    b2Body* b = rb->body_;
    if (!b || !rb->mass_dirty_ || !b->IsEnabled()) continue;
    rb->mass_dirty_ = false;
    rb->applied_mass_ = rb->mass;
    if (b->GetType() != b2_dynamicBody) continue;
    // Box2D weighs fixtures by density and area; the component gives the mass outright, so the
    // shapes only decide the centre and the spread of the inertia.
    b->ResetMassData();
    b2MassData md;
    b->GetMassData(&md);
    const float m = std::max(rb->mass, kMinMass);
    md.I = md.mass > 0 ? md.I * (m / md.mass) : 0;
    md.mass = m;
    b->SetMassData(&md);
  }
}

// ---- after the step ------------------------------------------------------------------------

void Physics2D::write_back() {
  for (Rigidbody2D* rb : bodies_) {
    b2Body* b = rb->body_;
    if (!b || !b->IsEnabled()) continue;
    if (b->GetType() == b2_staticBody) {
      rb->velocity_ = {};
      rb->angular_velocity_ = 0;
      continue;
    }
    b2Vec2 p = b->GetPosition();
    b2Vec2 v = b->GetLinearVelocity();
    if (rb->freeze_position_x || rb->freeze_position_y) {
      if (rb->freeze_position_x) {
        p.x = rb->pre_step_position_.x;
        v.x = 0;
      }
      if (rb->freeze_position_y) {
        p.y = rb->pre_step_position_.y;
        v.y = 0;
      }
      b->SetTransform(p, b->GetAngle());
      b->SetLinearVelocity(v);
    }
    Object& o = rb->object();
    // Untouched coordinates stay as they were: rewriting them would shift a child's local
    // position by rounding every step.
    if (p.x != rb->pre_step_position_.x || p.y != rb->pre_step_position_.y)
      o.set_position({p.x, p.y, o.position().z});
    if (b->GetAngle() != rb->pre_step_angle_) {
      const Vec3 r = o.rotation();
      o.set_rotation({r.x, r.y, b->GetAngle() * kRadToDeg});
    }
    rb->synced_position_ = o.position().xy();
    rb->synced_angle_ = o.rotation().z;
    rb->velocity_ = {v.x, v.y};
    rb->angular_velocity_ = b->GetAngularVelocity() * kRadToDeg;
  }
}

// ---- queries -------------------------------------------------------------------------------

Object* Physics2D::topmost_collider_at(Vec2 world_point) const {
  const Collider2D* best = nullptr;
  int best_order = 0;
  float best_z = 0;
  for (const Collider2D* c : colliders_) {
    if (!c->is_active_and_enabled() || c->destroy_pending() || c->object().is_destroying())
      continue;
    if (!c->world_shape().contains(world_point)) continue;
    const int order = sorting_order(c->object());
    const float z = c->object().position().z;
    if (!best || order > best_order || (order == best_order && z <= best_z)) {
      best = c;
      best_order = order;
      best_z = z;
    }
  }
  return best ? &best->object() : nullptr;
}

bool Physics2D::add_hit_tester() {
  if (hit_tester_added_) return true;
  Input* input = game_.subsystem<Input>();
  if (!input) return false;
  input->add_hit_tester(kColliderHitPriority, [this](Vec2 screen) -> Object* {
    const Camera* camera = Camera::main(game_);
    return camera ? topmost_collider_at(camera->screen_to_world(screen).xy()) : nullptr;
  });
  hit_tester_added_ = true;
  return hit_tester_added_;
}

void Physics2D::input() {
  if (!hit_tester_added_) add_hit_tester();
}

int Physics2D::box2d_body_count() const {
  return world_->GetBodyCount();
}

int Physics2D::box2d_fixture_count() const {
  int n = 0;
  for (const b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
    for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) ++n;
  return n;
}

}  // namespace engine
