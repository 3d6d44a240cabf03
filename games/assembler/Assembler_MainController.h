// Assembler_MainController: the assembler scene's controller. Each group's slots raise its counter;
// the placement that meets the threshold slides the robot and swaps the groups, and the last
// group leads to the pose change. Also holds the effects every placement slot uses.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/ClassInstance.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "games/phases/GroupStep.h"
#include "games/placement/PartsController.h"

namespace engine {
class Object;
class ParticleSystem;
class TypeRegistry;
}  // namespace engine

// Counts the scene's placed parts and keeps its placement effects.
class Assembler_MainController : public engine::Component,
                                 public FourPartGroups<Assembler_MainController>,
                                 public PlacementEffects {
 public:
  static constexpr const char* kInstanceName = "Assembler_MainController";
  // Groups 1 to 3, 16 parts: where the robot slides (world units) once each is done.
  static constexpr phases::GroupStep kGroup1{.threshold = 7, .along_x = false, .robot_to = 3.0f};
  static constexpr phases::GroupStep kGroup2{.threshold = 5, .along_x = true, .robot_to = 3.8f};
  static constexpr phases::GroupStep kGroup3{.threshold = 4, .along_x = false, .robot_to = 0.0f};
  // Group 4's six parts lead to the pose change instead.
  static constexpr int32_t kGroup4Parts = 6;
  static constexpr double kCoverSeconds = 1.5;
  static constexpr double kSwapSeconds = 2.0;
  static constexpr double kFadeStartSeconds = 0.5;
  static constexpr float kFadePerSecond = 0.5f;

  // The controller that started most recently.
  static inline engine::ClassInstance<Assembler_MainController> instance;

  int32_t _partsCount = 0;   // Trigger_Item slots: group 1
  int32_t _partsCount1 = 0;  // Trigger_Item1 slots: group 2
  int32_t _partsCount2 = 0;  // Trigger_Item2 slots: group 3
  int32_t _partsCount3 = 0;  // Trigger_Item3 slots: group 4
  engine::Ref<engine::Object> Parts1;
  engine::Ref<engine::Object> Parts2;
  engine::Ref<engine::Object> Parts3;
  engine::Ref<engine::Object> Parts4;
  engine::Ref<engine::Object> Robot;
  // Entry 0 goes at the pose change and entry 1 comes.
  std::vector<engine::Ref<engine::Object>> stage;
  // Entries 0 and 1 go at the pose change, entries 2 and 3 come.
  std::vector<engine::Ref<engine::Object>> Drag_Stage;
  // The cover of the pose change; carries the Image that fades.
  engine::Ref<engine::Object> blackImage;
  engine::Ref<engine::ParticleSystem> hit;
  engine::Ref<engine::Object> Follow_effect;
  engine::Ref<engine::Object> _refrenceObject;

  void start() override;
  void update() override;

  // Starts the cover's fade, whatever the phase.
  void wait();

  // Group routines, started by the slots on themselves after they raise the counter; every
  // copy but the one that meets the threshold ends at once.
  engine::Routine<> OnClickPartsCount();
  engine::Routine<> OnClickPartsCount1();
  engine::Routine<> OnClickPartsCount2();
  engine::Routine<> OnClickPartsCount3();

  engine::ParticleSystem& hit_effect() override;
  engine::Object& hint() override;
  engine::Object& follow_effect() override;
  // The pose change, started on the controller by the last group.
  engine::Routine<> changepose();

  bool is_fading() const { return isSceneChange; }

  static void register_type(engine::TypeRegistry& types);

 private:
  // Groups 1 to 3: `next` shows after the pause.
  engine::Routine<> next_group(int32_t count, const phases::GroupStep& step,
                               engine::Ref<engine::Object> Assembler_MainController::*done,
                               engine::Ref<engine::Object> Assembler_MainController::*next);

  bool isSceneChange = false;
};
