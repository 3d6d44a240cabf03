// PartsController and PlacementEffects: what the placement slots need from the controller of a
// scene that places parts. The games implement them and wire each slot type to its controller
// when they register their types, so the placement module names none of the games using it.
#pragma once

#include <array>
#include <cstddef>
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

// The controller `C` of a scene with four groups, named as its scene data names them: counters
// `_partsCount`, `_partsCount1` to `_partsCount3` and phase routines `OnClickPartsCount`,
// `OnClickPartsCount1` to `OnClickPartsCount3`, group 0 to 3 in that order.
template <class C>
class FourPartGroups : public PartsController {
 public:
  int32_t& parts_count(int group) override {
    C& c = static_cast<C&>(*this);
    const std::array<int32_t*, 4> counts{&c._partsCount, &c._partsCount1, &c._partsCount2,
                                         &c._partsCount3};
    return *counts.at(static_cast<std::size_t>(group));
  }
  engine::Routine<> parts_placed(int group) override {
    using Phase = engine::Routine<> (C::*)();
    static constexpr std::array<Phase, 4> kPhases{&C::OnClickPartsCount, &C::OnClickPartsCount1,
                                                  &C::OnClickPartsCount2, &C::OnClickPartsCount3};
    return (static_cast<C&>(*this).*kPhases.at(static_cast<std::size_t>(group)))();
  }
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
