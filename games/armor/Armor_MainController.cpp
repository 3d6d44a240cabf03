#include "games/armor/Armor_MainController.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Game.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/time/Waits.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "shell/tweens/MoveTweenHelper.h"
#include "shell/tweens/TweenService.h"

Armor_MainController* Armor_MainController::instance = nullptr;

namespace {

// The routines run on the slot that placed the piece, so the controller may be gone by the time
// a wait ends; a Ref turns that into a logged stop instead of a dangling `this`.
engine::Ref<Armor_MainController> keep(Armor_MainController* self) {
  return engine::Ref<Armor_MainController>(self, "Armor_MainController");
}

}  // namespace

Armor_MainController::~Armor_MainController() {
  // A game torn down without lifecycle calls must not leave the next one a dangling controller.
  if (instance == this) instance = nullptr;
}

void Armor_MainController::start() {
  _partsCount = 0;
  _partsCount1 = 0;
  _partsCount2 = 0;
  _partsCount3 = 0;
  isblack = false;
  instance = this;
}

void Armor_MainController::on_destroy() {
  if (instance == this) instance = nullptr;
}

void Armor_MainController::update() {
  if (!isblack) return;
  engine::Image& image = *blackimage2;
  // Not clamped: the fade runs its full time and an alpha below 0 simply draws nothing.
  const float alpha = image.color().a - kFadePerSecond * game().clock().delta_time();
  image.set_color({1, 1, 1, alpha});
}

void Armor_MainController::move_robot(bool along_x, float to) {
  engine::TweenRequest move{.operation = engine::TweenOperation::Move,
                            .time = kRobotMoveSeconds,
                            .ease = engine::Ease::Linear,
                            .space = engine::TweenSpace::World};
  if (along_x)
    move.x = to;
  else
    move.y = to;
  shell::tweens_of(game()).start(*Robot, move);
}

engine::Routine<> Armor_MainController::OnClickPartsCount2() {
  if (_partsCount2 != kPhase1Pieces) co_return;
  const auto self = keep(this);
  move_robot(false, kPhase1RobotY);
  Parts4->set_active(false);
  co_await engine::wait_seconds(kNextGroupSeconds);
  self->Parts3->set_active(true);
  engine::ref_at(self->otherparts, 0, "otherparts").set_active(true);
}

engine::Routine<> Armor_MainController::OnClickPartsCount1() {
  if (_partsCount1 != kPhase2Pieces) co_return;
  const auto self = keep(this);
  move_robot(true, kPhase2RobotX);
  Parts3->set_active(false);
  co_await engine::wait_seconds(kNextGroupSeconds);
  self->Parts2->set_active(true);
  engine::ref_at(self->otherparts, 1, "otherparts").set_active(true);
}

engine::Routine<> Armor_MainController::OnClickPartsCount() {
  if (_partsCount != kPhase3Pieces) co_return;
  const auto self = keep(this);
  move_robot(false, kPhase3RobotY);
  Parts2->set_active(false);
  co_await engine::wait_seconds(kNextGroupSeconds);
  engine::ref_at(self->otherparts, 2, "otherparts").set_active(true);
  self->Parts1->set_active(true);
}

engine::Routine<> Armor_MainController::OnClickPartsCount3() {
  if (_partsCount3 != kPhase4Pieces) co_return;
  const auto self = keep(this);
  Parts1->set_active(false);
  co_await engine::wait_seconds(kLastPhaseSeconds);
  engine::Object& robot = *self->Robot;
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
