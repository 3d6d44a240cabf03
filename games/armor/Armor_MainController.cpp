/*
 * Runs the armor scene as a chain of counted steps. Slots raise a counter and start the matching
 * routine; the one that sees the exact threshold hides its group and brings in the next, from
 * Parts4 down to Parts1. The fourth step starts LoadStage, which times the finale and switches
 * isblack, the flag update() reads to fade blackimage2. Method numbers do not follow play order:
 * OnClickPartsCount2 runs first, then 1, then the unnumbered one, then 3.
 */
#include "games/armor/Armor_MainController.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Game.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/time/Waits.h"
#include "engine/ui/Image.h"
#include "games/phases/CoverFade.h"
#include "shell/tweens/MoveTweenHelper.h"

// Each counter returns to 0 here, whatever it held before, and the fade stays off until LoadStage
// turns it on.
void Armor_MainController::start() {
  _partsCount = 0;
  _partsCount1 = 0;
  _partsCount2 = 0;
  _partsCount3 = 0;
  isblack = false;
  instance = this;
}

void Armor_MainController::update() {
  if (!isblack) return;
  // Not clamped: the fade runs its full time and an alpha below 0 simply draws nothing.
  phases::fade_cover(*blackimage2, kFadePerSecond * game().clock().delta_time());
}

// The callback is handed the controller as an argument instead of capturing `this`, so it keeps no
// pointer of its own across the step's pause.
engine::Routine<> Armor_MainController::OnClickPartsCount2() {
  return phases::run_group_step(this, _partsCount2, kPhase1, &Armor_MainController::Parts4,
                                [](Armor_MainController& c) {
                                  c.Parts3->set_active(true);
                                  engine::ref_at(c.otherparts, 0, "otherparts").set_active(true);
                                });
}

engine::Routine<> Armor_MainController::OnClickPartsCount1() {
  return phases::run_group_step(this, _partsCount1, kPhase2, &Armor_MainController::Parts3,
                                [](Armor_MainController& c) {
                                  c.Parts2->set_active(true);
                                  engine::ref_at(c.otherparts, 1, "otherparts").set_active(true);
                                });
}

engine::Routine<> Armor_MainController::OnClickPartsCount() {
  return phases::run_group_step(this, _partsCount, kPhase3, &Armor_MainController::Parts2,
                                [](Armor_MainController& c) {
                                  engine::ref_at(c.otherparts, 2, "otherparts").set_active(true);
                                  c.Parts1->set_active(true);
                                });
}

engine::Routine<> Armor_MainController::OnClickPartsCount3() {
  // The test is for equality: counts 1 to 4 end here, the fifth piece goes on, and a count of 6
  // would end here too.
  if (_partsCount3 != kPhase4Pieces) co_return;
  const auto self = phases::keep(this);
  Parts1->set_active(false);
  co_await engine::wait_seconds(kLastPhaseSeconds);
  engine::Object& robot = *self->Robot;
  // Phase 2 slides the robot to -3.8 along x and phase 3 moves it on the other axis, so this puts
  // it back at its local origin before the helper is switched on.
  robot.set_local_position({0, 0, 0});
  auto* helper = robot.get_component<MoveTweenHelper>();
  if (!helper) throw engine::MissingReference("Robot's MoveTweenHelper");
  helper->set_enabled(true);
  self->start_routine(self->LoadStage(), "LoadStage");
}

engine::Routine<> Armor_MainController::LoadStage() {
  co_await engine::wait_seconds(kFinaleSeconds);
  blackimage2->object().set_active(true);
  engine::ref_at(Stages, 0, "Stages").set_active(true);
  // Cover and stage are both up for 1.5 s before the fade. At 0.35 per second, 5 s take 1.75 off
  // the alpha, so a cover starting at 1 is gone after about 2.9 s.
  co_await engine::wait_seconds(kFadeStartSeconds);
  isblack = true;
  engine::ref_at(Stages, 0, "Stages").set_active(true);
  co_await engine::wait_seconds(kFadeSeconds);
  isblack = false;
}

void Armor_MainController::write_state(nlohmann::json& out) const {
  out["_partsCount"] = _partsCount;
  out["_partsCount1"] = _partsCount1;
  out["_partsCount2"] = _partsCount2;
  out["_partsCount3"] = _partsCount3;
  out["isblack"] = isblack;
}

// isblack is not registered as a field, though write_state dumps it.
void Armor_MainController::register_type(engine::TypeRegistry& types) {
  types.add<Armor_MainController>("Armor_MainController")
      .field("_partsCount", &Armor_MainController::_partsCount)
      .field("_partsCount1", &Armor_MainController::_partsCount1)
      .field("_partsCount2", &Armor_MainController::_partsCount2)
      .field("_partsCount3", &Armor_MainController::_partsCount3)
      .field("Parts1", &Armor_MainController::Parts1)
      .field("Parts2", &Armor_MainController::Parts2)
      .field("Parts3", &Armor_MainController::Parts3)
      .field("Parts4", &Armor_MainController::Parts4)
      .field("Robot", &Armor_MainController::Robot)
      .field("otherparts", &Armor_MainController::otherparts)
      .field("Stages", &Armor_MainController::Stages)
      .field("blackimage2", &Armor_MainController::blackimage2)
      .op("OnClickPartsCount", &Armor_MainController::OnClickPartsCount)
      .op("OnClickPartsCount1", &Armor_MainController::OnClickPartsCount1)
      .op("OnClickPartsCount2", &Armor_MainController::OnClickPartsCount2)
      .op("OnClickPartsCount3", &Armor_MainController::OnClickPartsCount3)
      .op("LoadStage", &Armor_MainController::LoadStage);
}
