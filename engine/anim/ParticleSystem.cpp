/*
 * Emits bursts of sprite objects and moves them by its own records. play() creates the objects and
 * stores their start and velocity, update() ages, moves and fades them, and stop() destroys those
 * still left. Positions flow one way, from record to object, so a move made elsewhere is
 * overwritten at the next update. Lifetime, gravity and color are read on each update and so
 * affect live particles; the other settings count when play() runs.
 */
#include "engine/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {
// A scene value far beyond any effect's needs must not stall the frame creating objects.
constexpr int32_t kMaxBurst = 1000;
}  // namespace

void ParticleSystem::register_type(TypeRegistry& types) {
  types.add<ParticleSystem>("ParticleSystem")
      .field("sprite", &ParticleSystem::sprite)
      .field("count", &ParticleSystem::count)
      .field("speed", &ParticleSystem::speed)
      .field("spread", &ParticleSystem::spread)
      .field("lifetime", &ParticleSystem::lifetime)
      .field("startSize", &ParticleSystem::start_size)
      .field("color", &ParticleSystem::color)
      .field("playOnAwake", &ParticleSystem::play_on_awake)
      .field("gravity", &ParticleSystem::gravity)
      .field("sortingOrder", &ParticleSystem::sorting_order)
      .op("Play", &ParticleSystem::play)
      .op("Stop", &ParticleSystem::stop);
}

// Adds to the particles already alive, so repeated calls overlap.
void ParticleSystem::play() {
  if (!is_active_and_enabled()) return;
  Object& self = object();
  World& world = game().world();
  Random& random = game().random();
  const Vec3 origin = self.position();
  // Angle 0 points along +x, so 90 makes an unrotated emitter shoot up. A spread of 60 then gives
  // angles from 60 to 120 degrees.
  const float up = 90 + self.rotation().z;
  const float half = std::clamp(spread, 0.0f, 360.0f) / 2;
  // A negative count emits nothing. The cap holds for one call, not for the total alive.
  const int32_t n = std::clamp(count, 0, kMaxBurst);
  for (int32_t i = 0; i < n; ++i) {
    const float angle = (up + random.range(-half, half)) * kDegToRad;
    Object& p = world.create("Particle", &self);
    p.set_position(origin);
    p.set_local_scale({start_size, start_size, 1});
    auto& r = p.add_component<SpriteRenderer>();
    r.set_sprite(sprite);
    r.set_color(color);
    r.set_sorting_order(sorting_order);
    particles_.push_back(
        Particle{&p, origin, Vec2{std::cos(angle) * speed, std::sin(angle) * speed}, 0});
  }
}

void ParticleSystem::stop() {
  for (auto& p : particles_)
    if (Object* o = p.object.get()) game().world().destroy(*o);
  particles_.clear();
}

void ParticleSystem::on_enable() {
  if (play_on_awake) play();
}

void ParticleSystem::on_disable() {
  // A disabled system no longer ages its particles, so they are removed here.
  stop();
}

void ParticleSystem::update() {
  const float dt = game().clock().delta_time();
  World& world = game().world();
  std::erase_if(particles_, [&](Particle& p) {
    Object* o = p.object.get();
    // The object may have been destroyed elsewhere; then just the record goes.
    if (!o || o->is_destroying()) return true;
    p.age += dt;
    // Tested before the fade, so a lifetime of 0 ends here and never reaches the division below.
    if (p.age >= lifetime) {
      world.destroy(*o);
      return true;
    }
    // Velocity changes before position: at speed 2 up, gravity 10 and dt 0.1, it drops to 1 and
    // the particle rises 0.1.
    p.velocity.y -= gravity * dt;
    p.position = p.position + Vec3{p.velocity.x, p.velocity.y, 0} * dt;
    o->set_position(p.position);
    if (auto* r = o->get_component<SpriteRenderer>()) {
      Color c = color;
      // Taken from the configured alpha, not the current one, so the fade is linear: at age 0.5 of
      // 2, 75% is left.
      c.a = color.a * (1 - p.age / lifetime);
      r->set_color(c);
    }
    return false;
  });
}

void ParticleSystem::write_state(nlohmann::json& out) const {
  out["particles"] = particles_.size();
}

}  // namespace engine
