// The eight placement slots: an outline that takes the loose part of its own name. One behaviour,
// eight wirings (which controller's counter and routine); a template, since the wirings differ
// only in those members, and each registers under the type name scene data knows.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "games/armor/Armor_MainController.h"
#include "games/assembler/Assembler_MainController.h"

namespace engine {
class Object;
class TypeRegistry;
}  // namespace engine

class Active_Object;

// How a slot starts the finished part's reveal; both start the same sequence.
enum class RevealCall { ThroughOperation, RoutineDirectly };

template <class Controller, int32_t Controller::*Counter, engine::Routine<> (Controller::*Phase)(),
          RevealCall Reveal, bool HidesHint>
class PartSlot : public engine::Component {
 public:
  // The finished part on the robot, shown piece by piece when the loose part arrives.
  engine::Ref<Active_Object> _objectCall;

  void on_trigger_enter_2d(engine::Object& other) override;
};

class Trigger_Item final
    : public PartSlot<Assembler_MainController, &Assembler_MainController::_partsCount,
                      &Assembler_MainController::OnClickPartsCount, RevealCall::ThroughOperation,
                      true> {};
class Trigger_Item1 final
    : public PartSlot<Assembler_MainController, &Assembler_MainController::_partsCount1,
                      &Assembler_MainController::OnClickPartsCount1, RevealCall::ThroughOperation,
                      false> {};
class Trigger_Item2 final
    : public PartSlot<Assembler_MainController, &Assembler_MainController::_partsCount2,
                      &Assembler_MainController::OnClickPartsCount2, RevealCall::ThroughOperation,
                      false> {};
class Trigger_Item3 final
    : public PartSlot<Assembler_MainController, &Assembler_MainController::_partsCount3,
                      &Assembler_MainController::OnClickPartsCount3, RevealCall::ThroughOperation,
                      false> {};
class Armor_Trigger1 final
    : public PartSlot<Armor_MainController, &Armor_MainController::_partsCount3,
                      &Armor_MainController::OnClickPartsCount3, RevealCall::RoutineDirectly,
                      false> {};
class Armor_Trigger2 final
    : public PartSlot<Armor_MainController, &Armor_MainController::_partsCount,
                      &Armor_MainController::OnClickPartsCount, RevealCall::RoutineDirectly,
                      false> {};
class Armor_Trigger3 final
    : public PartSlot<Armor_MainController, &Armor_MainController::_partsCount1,
                      &Armor_MainController::OnClickPartsCount1, RevealCall::RoutineDirectly,
                      false> {};
class Armor_Trigger4 final
    : public PartSlot<Armor_MainController, &Armor_MainController::_partsCount2,
                      &Armor_MainController::OnClickPartsCount2, RevealCall::RoutineDirectly,
                      false> {};

// Registers the eight slot types.
void register_slot_types(engine::TypeRegistry& types);
