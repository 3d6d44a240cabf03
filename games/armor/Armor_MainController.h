// Armor_MainController: the armor scene's controller. Four phases of armor pieces; each phase's
// counter is raised by its slots, and the phase that reaches its threshold slides the robot,
// hides its group and shows the next one. The last phase resets the robot, starts its own move
// and leads to the finale: the fade image and the end stage appear and the image fades out.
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
class Image;
class Object;
class TypeRegistry;
}  // namespace engine

// Counts the scene's placed pieces.
class Armor_MainController : public engine::Component, public FourPartGroups<Armor_MainController> {
 public:
  static constexpr const char* kInstanceName = "Armor_MainController";
  // Phases 1 to 3: where the robot slides (world units) once each is done.
  static constexpr phases::GroupStep kPhase1{.threshold = 4, .along_x = false, .robot_to = 4.3f};
  static constexpr phases::GroupStep kPhase2{.threshold = 4, .along_x = true, .robot_to = -3.8f};
  static constexpr phases::GroupStep kPhase3{.threshold = 4, .along_x = false, .robot_to = 0.0f};
  // Phase 4's five pieces lead to the finale instead.
  static constexpr int32_t kPhase4Pieces = 5;
  static constexpr double kLastPhaseSeconds = 2.0;
  static constexpr double kFinaleSeconds = 3.0;
  static constexpr double kFadeStartSeconds = 1.5;
  static constexpr double kFadeSeconds = 5.0;
  static constexpr float kFadePerSecond = 0.35f;

  // The controller that started most recently.
  static inline engine::ClassInstance<Armor_MainController> instance;

  int32_t _partsCount = 0;   // Armor_Trigger2 slots: phase 3
  int32_t _partsCount1 = 0;  // Armor_Trigger3 slots: phase 2
  int32_t _partsCount2 = 0;  // Armor_Trigger4 slots: phase 1
  int32_t _partsCount3 = 0;  // Armor_Trigger1 slots: phase 4
  // Groups of phase 4, 3, 2 and 1 in that order.
  engine::Ref<engine::Object> Parts1;
  engine::Ref<engine::Object> Parts2;
  engine::Ref<engine::Object> Parts3;
  engine::Ref<engine::Object> Parts4;
  engine::Ref<engine::Object> Robot;
  // Entries 0, 1 and 2 appear as phases 1, 2 and 3 end.
  std::vector<engine::Ref<engine::Object>> otherparts;
  // Entry 0 is the stage of the finale.
  std::vector<engine::Ref<engine::Object>> Stages;
  engine::Ref<engine::Image> blackimage2;

  void start() override;
  void update() override;

  // Phase routines, started by the slots on themselves after they raise the counter; each
  // copy but the one that meets the threshold ends at once.
  engine::Routine<> OnClickPartsCount();   // phase 3
  engine::Routine<> OnClickPartsCount1();  // phase 2
  engine::Routine<> OnClickPartsCount2();  // phase 1
  engine::Routine<> OnClickPartsCount3();  // phase 4

  // The finale, started on the controller by phase 4.
  engine::Routine<> LoadStage();

  bool is_fading() const { return isblack; }
  // The counters and whether the fade runs, for the state dump.
  void write_state(nlohmann::json& out) const override;

  static void register_type(engine::TypeRegistry& types);

 private:
  bool isblack = false;
};
