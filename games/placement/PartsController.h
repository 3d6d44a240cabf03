// PartsController and PlacementEffects: what the placement slots need from the controller of a
// scene that places parts. The games implement them and wire each slot type to its controller
// when they register their types, so the placement module names none of the games using it.
#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

namespace engine {
class Object;
class ParticleSystem;
}  // namespace engine

class PartsController {
 public:
  virtual ~PartsController() = default;
  // The counter of one group of slots (0 to 3), and the routine that follows a part placed there.
  virtual int32_t& parts_count(int group) = 0;
  virtual engine::Routine<> parts_placed(int group) = 0;
};

// The hit burst, the hint and the follow effect of a scene that places parts.
class PlacementEffects {
 public:
  virtual ~PlacementEffects() = default;
  virtual engine::ParticleSystem& hit_effect() = 0;
  virtual engine::Object& hint() = 0;
  virtual engine::Object& follow_effect() = 0;
};

// How a component finds the controller it reports to: `find` gives null when the scene has
// none, and `name` is what the MissingReference then names.
template <class Interface>
struct ControllerLookup {
  const char* name = "the scene's placement controller";
  Interface* (*find)() = nullptr;

  Interface& get() const {
    if (Interface* c = find ? find() : nullptr) return *c;
    throw engine::MissingReference(name);
  }
};

namespace placement {
// Where every slot and held part finds the scene's effects; the game that keeps them sets it.
inline ControllerLookup<PlacementEffects> effects;
}  // namespace placement
