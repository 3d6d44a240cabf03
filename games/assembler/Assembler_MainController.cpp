/*
 * Runs the assembler scene from the first placed part to the pose change. Slots raise a counter
 * and then start the matching group routine, which goes on only when the count meets its
 * threshold. Groups 1 to 3 share next_group; group 4 shows the cover and starts changepose, which
 * swaps the stages and sets the flag that makes update fade the cover.
 */
#include "games/assembler/Assembler_MainController.h"

#include <string>

#include "ads/config/AssignAdIds_Zel.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Game.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/time/Waits.h"
#include "engine/ui/Image.h"
#include "games/phases/CoverFade.h"

namespace {

// Throws when the cover object carries no Image, which shows up only once the fade runs, since
// update is the one caller.
engine::Image& cover_image(engine::Object& cover) {
  auto* image = cover.get_component<engine::Image>();
  if (!image) throw engine::MissingReference("blackImage's Image");
  return *image;
}

}  // namespace

void Assembler_MainController::start() {
  // Without the ad holder (a scene opened on its own) there is simply no banner.
  if (AssignAdIds_Zel* ads = AssignAdIds_Zel::instance) ads->ShowBanner();
  // Zeroed here, so counts that scene data gives these registered fields do not outlast the start.
  _partsCount = 0;
  _partsCount1 = 0;
  _partsCount2 = 0;
  _partsCount3 = 0;
  instance = this;
  isSceneChange = false;
}

void Assembler_MainController::update() {
  if (!isSceneChange) return;
  // Not clamped: an alpha below 0 simply draws nothing, and nothing ever stops the fade.
  phases::fade_cover(cover_image(*blackImage), kFadePerSecond * game().clock().delta_time());
}

void Assembler_MainController::wait() {
  isSceneChange = true;
}

// `count` is a copy taken when the slot calls, so later placements cannot change what this routine
// compares. `step` is a reference; the callers pass static constants, which outlive a suspended
// routine.
engine::Routine<> Assembler_MainController::next_group(
    int32_t count, const phases::GroupStep& step,
    engine::Ref<engine::Object> Assembler_MainController::*done,
    engine::Ref<engine::Object> Assembler_MainController::*next) {
  // The lambda captures just the member pointer and receives the controller as an argument, so it
  // holds no `this` across the pause.
  return phases::run_group_step(this, count, step, done, [next](Assembler_MainController& c) {
    (c.*next)->set_active(true);
  });
}

// The seventh placement passes 7 and meets kGroup1's threshold; the six before it pass 1 to 6 and
// change nothing.
engine::Routine<> Assembler_MainController::OnClickPartsCount() {
  return next_group(_partsCount, kGroup1, &Assembler_MainController::Parts1,
                    &Assembler_MainController::Parts2);
}

engine::Routine<> Assembler_MainController::OnClickPartsCount1() {
  return next_group(_partsCount1, kGroup2, &Assembler_MainController::Parts2,
                    &Assembler_MainController::Parts3);
}

engine::Routine<> Assembler_MainController::OnClickPartsCount2() {
  return next_group(_partsCount2, kGroup3, &Assembler_MainController::Parts3,
                    &Assembler_MainController::Parts4);
}

engine::Routine<> Assembler_MainController::OnClickPartsCount3() {
  // An exact match lets one placement through: counts 1 to 5 end here, 6 goes on, and a higher
  // count would end too.
  if (_partsCount3 != kGroup4Parts) co_return;
  // The slot runs this routine, not the controller, so everything after the wait goes through
  // `self` instead of `this`.
  const auto self = phases::keep(this);
  co_await engine::wait_seconds(kCoverSeconds);
  self->blackImage->set_active(true);
  self->start_routine(self->changepose(), "changepose");
}

engine::Routine<> Assembler_MainController::changepose() {
  // Counted from the sixth part, the cover appears at 1.5 s, the old pose goes at 3.5 s, and the
  // new one comes at 4 s as the fade begins. At 0.5 alpha per second an opaque cover is clear by
  // about 6 s.
  co_await engine::wait_seconds(kSwapSeconds);
  // The swap needs two entries in `stage` and four in `Drag_Stage`.
  engine::ref_at(stage, 0, "stage").set_active(false);
  engine::ref_at(Drag_Stage, 0, "Drag_Stage").set_active(false);
  engine::ref_at(Drag_Stage, 1, "Drag_Stage").set_active(false);
  Parts4->set_active(false);
  co_await engine::wait_seconds(kFadeStartSeconds);
  isSceneChange = true;
  engine::ref_at(stage, 1, "stage").set_active(true);
  engine::ref_at(Drag_Stage, 2, "Drag_Stage").set_active(true);
  engine::ref_at(Drag_Stage, 3, "Drag_Stage").set_active(true);
}

engine::ParticleSystem& Assembler_MainController::hit_effect() {
  return *hit;
}

engine::Object& Assembler_MainController::hint() {
  return *_refrenceObject;
}

engine::Object& Assembler_MainController::follow_effect() {
  return *Follow_effect;
}

// The strings are the names scene data uses, so they must keep their spelling even if a C++ member
// is renamed.
void Assembler_MainController::register_type(engine::TypeRegistry& types) {
  types.add<Assembler_MainController>("Assembler_MainController")
      .field("_partsCount", &Assembler_MainController::_partsCount)
      .field("_partsCount1", &Assembler_MainController::_partsCount1)
      .field("_partsCount2", &Assembler_MainController::_partsCount2)
      .field("_partsCount3", &Assembler_MainController::_partsCount3)
      .field("Parts1", &Assembler_MainController::Parts1)
      .field("Parts2", &Assembler_MainController::Parts2)
      .field("Parts3", &Assembler_MainController::Parts3)
      .field("Parts4", &Assembler_MainController::Parts4)
      .field("Robot", &Assembler_MainController::Robot)
      .field("stage", &Assembler_MainController::stage)
      .field("Drag_Stage", &Assembler_MainController::Drag_Stage)
      .field("blackImage", &Assembler_MainController::blackImage)
      .field("hit", &Assembler_MainController::hit)
      .field("Follow_effect", &Assembler_MainController::Follow_effect)
      .field("_refrenceObject", &Assembler_MainController::_refrenceObject)
      .op("wait", &Assembler_MainController::wait)
      .op("OnClickPartsCount", &Assembler_MainController::OnClickPartsCount)
      .op("OnClickPartsCount1", &Assembler_MainController::OnClickPartsCount1)
      .op("OnClickPartsCount2", &Assembler_MainController::OnClickPartsCount2)
      .op("OnClickPartsCount3", &Assembler_MainController::OnClickPartsCount3)
      .op("changepose", &Assembler_MainController::changepose);
}
