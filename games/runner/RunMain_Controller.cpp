/*
 * Keeps one delayed CreateContainer call pending: each call clones a section if the run is on,
 * then arms the next through schedule_next. The update step breaks that chain when the template's
 * mover goes off and restarts it later, carrying the rest of the wait in left_. The pause buttons
 * leave the chain alone and stop the game clock it runs on.
 */
#include "games/runner/RunMain_Controller.h"

#include <algorithm>

#include "ads/config/AssignAdIds_Zel.h"
#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "shell/tweens/Translate.h"

RunMain_Controller& RunMain_Controller::of(engine::Game& game) {
  engine::Object* camera = game.world().find(engine::Camera::kMainName);
  if (!camera) throw engine::MissingReference("\"Main Camera\" object");
  auto* run = camera->get_component<RunMain_Controller>();
  if (!run) throw engine::MissingReference("RunMain_Controller on \"Main Camera\"");
  return *run;
}

void RunMain_Controller::start() {
  // Set before the call, so the first section appears at once and not after `timeload`.
  IsContainer = true;
  CreateContainer();
}

void RunMain_Controller::CreateContainer() {
  if (IsContainer) {
    engine::Object& section = game().world().clone(*container, parent.get());
    section.set_position({kSpawnX, 0, 0});
    section.set_rotation({0, 0, 0});
  }
  schedule_next(timeload);
}

// A missing template, or one without a Translate, counts as not held, so the timer keeps running.
bool RunMain_Controller::track_held() const {
  const engine::Object* section = container.get();
  const auto* mover = section ? section->get_component<Translate>() : nullptr;
  return mover && !mover->enabled();
}

void RunMain_Controller::schedule_next(double delay) {
  // Nothing is armed during a hold; update passes left_ back here once it ends.
  if (held_) {
    left_ = delay;
    return;
  }
  next_due_ = game().clock().game_time() + delay;
  invoke("CreateContainer", delay);
}

void RunMain_Controller::update() {
  // Seen a frame after the hold begins and a frame after it ends: the two frames cancel out.
  const bool held = track_held();
  if (held == held_) return;
  if (held) {
    // With a call due at 12.0 and the hold seen at 11.5, left_ is 0.5; if the end is seen at 20.0,
    // the next section is due at 20.5. A due time already passed gives 0, not a negative wait.
    left_ = std::max(0.0, next_due_ - game().clock().game_time());
    cancel_invoke("CreateContainer");
    held_ = true;
  } else {
    // Cleared first, or schedule_next would only store the delay again and no section would
    // follow.
    held_ = false;
    schedule_next(left_);
  }
}

void RunMain_Controller::OnclickPause() {
  if (panel->active_in_hierarchy()) panel->set_active(false);
  // A scene opened on its own has no ad manager; the pause then goes on without an ad.
  if (AssignAdIds_Zel* ads = AssignAdIds_Zel::instance)
    ads->CallInterstitialAd(Adspref::JustStatic, false);
  game().clock().set_time_scale(0);
  GamePause->set_active(true);
  btndown->set_enabled(false);
}

void RunMain_Controller::OnclicRun() {
  game().clock().set_time_scale(1);
  GamePause->set_active(false);
  btndown->set_enabled(true);
}

void RunMain_Controller::register_type(engine::TypeRegistry& types) {
  types.add<RunMain_Controller>("RunMain_Controller")
      .field("container", &RunMain_Controller::container)
      .field("timeload", &RunMain_Controller::timeload)
      .field("IsContainer", &RunMain_Controller::IsContainer)
      .field("GamePause", &RunMain_Controller::GamePause)
      .field("panel", &RunMain_Controller::panel)
      .field("btndown", &RunMain_Controller::btndown)
      .field("parent", &RunMain_Controller::parent)
      .op("CreateContainer", &RunMain_Controller::CreateContainer)
      .op("OnclickPause", &RunMain_Controller::OnclickPause)
      .op("OnclicRun", &RunMain_Controller::OnclicRun);
}
