// The eight placement slots: an outline that takes the loose part of its own name. One behaviour,
// eight types, each registered under the type name scene data knows; the game whose scenes hold
// a slot type wires it to its controller's counter and routine (games/placement/PartsController.h).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "games/placement/PartsController.h"

namespace engine {
class Object;
class TypeRegistry;
}  // namespace engine

class Active_Object;

// How a slot starts the finished part's reveal; both start the same sequence.
enum class RevealCall { ThroughOperation, RoutineDirectly };

// What one slot type reports to.
struct SlotWiring {
  ControllerLookup<PartsController> controller;
  int group = 0;
  RevealCall reveal = RevealCall::ThroughOperation;
  bool hides_hint = false;
};

class PartSlot : public engine::Component {
 public:
  // The finished part on the robot, shown piece by piece when the loose part arrives.
  engine::Ref<Active_Object> _objectCall;

  void on_trigger_enter_2d(engine::Object& other) override;

 protected:
  virtual const SlotWiring& wiring() const = 0;
};

// One slot type; its game sets `slot_wiring` when it registers its own types.
template <class Self>
class WiredSlot : public PartSlot {
 public:
  static inline SlotWiring slot_wiring;

 protected:
  const SlotWiring& wiring() const override { return slot_wiring; }
};

class Trigger_Item final : public WiredSlot<Trigger_Item> {};
class Trigger_Item1 final : public WiredSlot<Trigger_Item1> {};
class Trigger_Item2 final : public WiredSlot<Trigger_Item2> {};
class Trigger_Item3 final : public WiredSlot<Trigger_Item3> {};
class Armor_Trigger1 final : public WiredSlot<Armor_Trigger1> {};
class Armor_Trigger2 final : public WiredSlot<Armor_Trigger2> {};
class Armor_Trigger3 final : public WiredSlot<Armor_Trigger3> {};
class Armor_Trigger4 final : public WiredSlot<Armor_Trigger4> {};

// Registers the eight slot types.
void register_slot_types(engine::TypeRegistry& types);
