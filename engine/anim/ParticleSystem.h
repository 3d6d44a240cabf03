// ParticleSystem: a burst effect. play() sends out `count` sprites from the object's position in
// random directions within `spread` degrees around the object's up (+y turned by its z rotation),
// each at `speed`, pulled down by `gravity` and fading to transparent over `lifetime` seconds of
// game time. Particles are child objects with a SpriteRenderer, so the renderer draws them like any
// sprite; they move in world space, and each is destroyed when its lifetime ends.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Object;
class Sprite;
class TypeRegistry;

class ParticleSystem : public Component {
 public:
  // Fields "sprite", "count", "speed", "spread", "lifetime", "startSize", "color", "playOnAwake",
  // "gravity", "sortingOrder"; operations "Play", "Stop".
  static void register_type(TypeRegistry& types);

  // Sends out a new burst; a burst still in the air goes on alongside it.
  void play();
  // Removes every live particle.
  void stop();
  // Whether any particle is alive.
  bool is_playing() const { return !particles_.empty(); }
  std::size_t particle_count() const { return particles_.size(); }

  std::shared_ptr<Sprite> sprite;
  int32_t count = 10;
  float speed = 2;       // world units per second
  float spread = 360;    // degrees; 0 sends every particle straight up
  float lifetime = 1;    // seconds of game time
  float start_size = 1;  // local scale of each particle
  Color color;           // start colour; alpha falls linearly to 0
  bool play_on_awake = true;
  float gravity = 0;  // world units per second squared, downwards
  int32_t sorting_order = 0;

  void on_enable() override;
  void on_disable() override;
  void update() override;
  void write_state(nlohmann::json& out) const override;

 private:
  struct Particle {
    Ref<Object> object;
    Vec3 position;  // world
    Vec2 velocity;
    float age = 0;
  };
  std::vector<Particle> particles_;
};

}  // namespace engine
