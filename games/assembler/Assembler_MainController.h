// Assembler_MainController: the assembler scene's controller. Each group's slots raise its counter;
// the placement that meets the threshold slides the robot and swaps the groups, and the last
// group leads to the pose change. Also holds the effects every placement slot uses.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

namespace engine {
class Object;
class ParticleSystem;
class TypeRegistry;
}  // namespace engine

class Assembler_MainController : public engine::Component {
 public:
  // Parts per group, group 1 first: 22 in all.
  static constexpr int32_t kGroup1Parts = 7;
  static constexpr int32_t kGroup2Parts = 5;
  static constexpr int32_t kGroup3Parts = 4;
  static constexpr int32_t kGroup4Parts = 6;
  // Where the robot slides after groups 1, 2 and 3, in world units.
  static constexpr float kGroup1RobotY = 3.0f;
  static constexpr float kGroup2RobotX = 3.8f;
  static constexpr float kGroup3RobotY = 0.0f;
  static constexpr float kRobotMoveSeconds = 2.0f;
  static constexpr double kNextGroupSeconds = 2.5;
  static constexpr double kCoverSeconds = 1.5;
  static constexpr double kSwapSeconds = 2.0;
  static constexpr double kFadeStartSeconds = 0.5;
  static constexpr float kFadePerSecond = 0.5f;

  // The controller that started most recently; cleared when that one goes, so a slot of a
  // later scene never reaches a controller that is gone.
  static Assembler_MainController* instance;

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

  ~Assembler_MainController() override;

  void start() override;
  void update() override;
  void on_destroy() override;

  // Starts the cover's fade, whatever the phase.
  void wait();

  // Group routines, started by the slots on themselves after they raise the counter; every
  // copy but the one that meets the threshold ends at once.
  engine::Routine<> OnClickPartsCount();
  engine::Routine<> OnClickPartsCount1();
  engine::Routine<> OnClickPartsCount2();
  engine::Routine<> OnClickPartsCount3();
  // The pose change, started on the controller by the last group.
  engine::Routine<> changepose();

  bool is_fading() const { return isSceneChange; }

  static void register_type(engine::TypeRegistry& types);

 private:
  // Slides one axis of the robot's world position; the other axes keep their values.
  void move_robot(bool along_x, float to);
  // The common shape of groups 1 to 3.
  engine::Routine<> next_group(int32_t count, int32_t threshold, bool along_x, float to,
                               engine::Ref<engine::Object> Assembler_MainController::*done,
                               engine::Ref<engine::Object> Assembler_MainController::*next);

  bool isSceneChange = false;
};
