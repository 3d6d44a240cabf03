/*
 * Turns wheels frame by frame while a flag is on, and runs an entrance sequence on request. update
 * depends only on Run, which StartWheel and StopWheel flip, so the wheels and the sequence work
 * independently. Shake starts its tweens and hands over to the TextAnim routine, which paces the
 * rest with waits.
 */
#include "games/effects/WheelRot.h"

#include "engine/core/Game.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/time/Waits.h"
#include "engine/tween/OneCall.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

void WheelRot::update() {
  if (!Run) return;
  // Scaling by frame time keeps the speed independent of the frame rate: a 0.02 s frame turns each
  // wheel by 80 * 0.02 = 1.6 degrees.
  const float turn = kDegreesPerSecond * game().clock().delta_time();
  // The bound is kWheels and not the list's size, so entries past the third stay still.
  for (std::size_t i = 0; i < kWheels; ++i) {
    engine::Object& wheel = engine::ref_at(AllWheels, i, "AllWheels");
    engine::Vec3 r = wheel.local_rotation();
    r.z += turn;
    wheel.set_local_rotation(r);
  }
}

void WheelRot::Shake() {
  engine::OneCall& tweens = game().require<engine::Tweens>().one_call();
  tweens
      .shake_position(
          *Body,
          {.duration = 0.3f, .strength = 1.5f, .vibrato = 7, .randomness = 30, .fade_out = true},
          -1, true)
      .set_ease(engine::Ease::Linear);
  tweens.fade(Bar->object(), 1, 0.4f).set_ease(engine::Ease::Linear);
  start_routine(TextAnim(), "TextAnim");
}

engine::Routine<> WheelRot::TextAnim() {
  engine::OneCall& tweens = game().require<engine::Tweens>().one_call();
  co_await engine::wait_seconds(kTextsAfter);
  // By index: scene events may change the list while the routine waits.
  for (std::size_t i = 0; i < AllText.size(); ++i) {
    engine::RectTransform& text = engine::ref_at(AllText, i, "AllText");
    text.object().set_active(true);
    tweens.anchor_pos_y(text.object(), 0, kTextDrop);
    // The gap is 0.02 s shorter than the drop, so each text sets off just before the one above it
    // in the list has landed.
    co_await engine::wait_seconds(kTextGap);
  }
  // The loop has already waited one gap after the last text, so the road follows it by two. With
  // three texts, the drops begin at about 0.40, 0.53 and 0.66 s and the road at 0.92 s.
  co_await engine::wait_seconds(kTextGap);
  Road->object().set_active(true);
  tweens.anchor_pos_y(Road->object(), kRoadY, kRoadDrop).set_ease(engine::Ease::OutBounce);
}

void WheelRot::register_type(engine::TypeRegistry& types) {
  types.add<WheelRot>("WheelRot")
      .field("AllWheels", &WheelRot::AllWheels)
      .field("Body", &WheelRot::Body)
      .field("Road", &WheelRot::Road)
      .field("AllText", &WheelRot::AllText)
      .field("Bar", &WheelRot::Bar)
      .op("StartWheel", &WheelRot::StartWheel)
      .op("StopWheel", &WheelRot::StopWheel)
      .op("Shake", &WheelRot::Shake)
      .op("TextAnim", &WheelRot::TextAnim);
}
