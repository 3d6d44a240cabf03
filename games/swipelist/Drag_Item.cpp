/*
 * A press arms the item, and while the pointer is held each update first looks for a swipe and
 * then moves the clone that the swipe made. On release EggsUp_Func either settles the clone in
 * `obj` or hands it to MyElsePart to fall. The stages are linked by `move`, the clone in hand, and
 * by the flags objGen (a press may still make a clone) and inst (one was made). At most one clone
 * comes from a press.
 */
#include "games/swipelist/Drag_Item.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/ScrollRect.h"

namespace {

engine::Input& input_of(engine::Game& game) {
  return game.require<engine::Input>();
}

engine::Camera& camera_of(engine::Game& game) {
  engine::Camera* camera = engine::Camera::main(game);
  if (!camera) throw engine::MissingReference(engine::Camera::kMainName);
  return *camera;
}

// The forward (+z) axis of an object turned by Euler angles applied z, then x, then y.
engine::Vec3 forward_axis(engine::Vec3 euler) {
  // The z angle has no part here, since a turn about the forward axis leaves that axis alone.
  // Angles of zero give (0, 0, 1); y = 90 gives (1, 0, 0).
  const float x = euler.x * engine::kDegToRad, y = euler.y * engine::kDegToRad;
  return {std::cos(x) * std::sin(y), -std::sin(x), std::cos(x) * std::cos(y)};
}

}  // namespace

int Drag_Item::swipe_distance(engine::Vec2 screen) {
  // Whole-number division: a 1080 x 1920 screen gives 135 pixels, and 1084 would give 135 too.
  return static_cast<int>(std::min(screen.x, screen.y)) / kSwipeFraction;
}

float Drag_Item::travel(Direction d, engine::Vec2 swipe) {
  switch (d) {
    case Direction::Down:
      return -swipe.y;
    case Direction::Up:
      return swipe.y;
    case Direction::Left:
      return -swipe.x;
    case Direction::Right:
      return swipe.x;
  }
  return 0;
}

bool Drag_Item::far_enough(Direction d, engine::Vec2 swipe, engine::Vec2 screen) {
  const float t = travel(d, swipe);
  // The test for t > 0 matters when the shorter side is under 8 pixels: the threshold is then 0
  // and a finger at rest would pass.
  return t > 0 && t >= static_cast<float>(swipe_distance(screen));
}

// Expects a unit vector. For down, up and left the sideways part must stay below 0.5, which is
// within 30 degrees of the axis; right takes nearly the whole right half.
bool Drag_Item::points(Direction d, engine::Vec2 n) {
  switch (d) {
    case Direction::Down:
      return n.y < 0 && -0.5f < n.x && n.x < 0.5f;
    case Direction::Up:
      return n.y > 0 && -0.5f < n.x && n.x < 0.5f;
    case Direction::Left:
      return n.x < 0 && -0.5f < n.y && n.y < 0.5f;
    case Direction::Right:
      return n.x > 0 && -1 < n.y && n.y < 1;
  }
  return false;
}

engine::Vec2 Drag_Item::unit(engine::Vec2 v) {
  const float length = std::hypot(v.x, v.y);
  // A zero swipe stays zero instead of dividing by zero, and no direction in `points` accepts it.
  return length > 0 ? engine::Vec2{v.x / length, v.y / length} : engine::Vec2{};
}

bool Drag_Item::is_swipe(Direction d, engine::Vec2 swipe, engine::Vec2 screen) {
  return far_enough(d, swipe, screen) && points(d, unit(swipe));
}

engine::Vec2 Drag_Item::screen() const {
  return camera_of(game()).screen_size();
}

engine::Vec2 Drag_Item::pointer_up_y() const {
  const engine::Vec2 p = input_of(game()).pointer_position();
  return {p.x, screen().y - p.y};
}

bool Drag_Item::pick(Direction& d) const {
  if (down)
    d = Direction::Down;
  else if (up)
    d = Direction::Up;
  else if (left)
    d = Direction::Left;
  else if (right)
    d = Direction::Right;
  else
    return false;
  return true;
}

void Drag_Item::start() {
  inst = true;
  move = nullptr;
}

void Drag_Item::once(const char* operation, const std::function<void()>& step) {
  // Only a missing reference is caught; other exceptions pass through. The rest of the step is
  // skipped, so the order inside a step decides what still happens.
  try {
    step();
  } catch (const engine::MissingReference&) {
    if (reported_) return;
    reported_ = true;
    game().report(this, operation, std::current_exception());
  }
}

void Drag_Item::on_pointer_down() {
  // A new press may report again, and it measures its swipe from its own starting point.
  reported_ = false;
  firstPressPos = pointer_up_y();
  objGen = true;
  objDrag = false;
  inst = false;
}

void Drag_Item::on_pointer_up() {
  once("OnPointerUp", [&] { srct->set_enabled(true); });
}

void Drag_Item::update() {
  engine::Input& input = input_of(game());
  if (input.pointer_held())
    once("update", [&] {
      // Detection comes first, so a clone made in this frame is already placed under the finger by
      // Drags.
      SwipeDedection();
      Drags();
    });
  if (input.pointer_went_up()) {
    once("update", [&] {
      EggsUp_Func();
      srct->set_enabled(true);
    });
    // Outside the guarded step, so the clone is let go and the press ends even when a missing
    // reference stopped the drop.
    move = nullptr;
    objGen = false;
  }
}

void Drag_Item::SwipeDedection() {
  if (!objGen || objDrag) return;
  secondPressPos = pointer_up_y();
  currentSwip = secondPressPos - firstPressPos;
  if (inst) return;
  Direction d;
  if (!pick(d)) return;
  if (d == Direction::Right) game().log().info("1");
  // Distance is tested on raw pixels, before the vector is normalised. On a 1080 x 1920 screen a
  // down swipe of (40, -150) travels 150, over the 135 needed; its unit vector, about (0.26,
  // -0.97), then fits the cone. A swipe that fails either test is measured afresh next frame.
  if (!far_enough(d, currentSwip, screen())) return;
  if (d == Direction::Right) game().log().info("2");
  currentSwip = unit(currentSwip);
  if (!points(d, currentSwip)) return;
  // Indexed by Direction, so the lines must keep the enum's order.
  static constexpr const char* kLines[] = {"down swipe", "up swipe", "left swipe", "right swipe"};
  game().log().info(kLines[static_cast<int>(d)]);

  inst = true;
  objGen = false;
  if (d == Direction::Left) objDrag = true;
  engine::Object& clone = game().world().clone(*itemTemplate);
  // These are screen pixels; Drags replaces them with a world position later in the same update.
  clone.set_position({secondPressPos.x, secondPressPos.y, 0});
  clone.set_rotation({0, 0, 0});
  if (d != Direction::Right) clone.set_local_scale(scl);
  move = &clone;
}

void Drag_Item::Drags() {
  engine::Object* clone = move.get();
  if (!clone) return;
  const engine::Vec3 p = camera_of(game()).screen_to_world(input_of(game()).pointer_position());
  clone->set_position({p.x, p.y, 0});
  // The list must not scroll while a clone is being dragged; the release turns scrolling back on.
  srct->set_enabled(false);
}

void Drag_Item::EggsUp_Func() {
  engine::Object* clone = move.get();
  // A release without a clone, such as a plain tap, ends here.
  if (!inst || !clone) return;
  const engine::Vec3 p = clone->position();
  if (clone->tag() == "neclas" && xG < p.x && p.x < xL && yG < p.y && p.y < yL) {
    inst = false;
    // The old contents go before the clone is parented, or it would be among the children
    // destroyed.
    for (engine::Object* old : obj->children()) game().world().destroy(*old);
    clone->set_parent(obj.get());
    particl->play();
    // Set after parenting, because `pos` is relative to `obj`.
    clone->set_local_position(pos);
    if (auto* sprite = clone->get_component<engine::SpriteRenderer>())
      sprite->set_sorting_order(i_layer);
    move = nullptr;
    onDrop.invoke();
    return;
  }
  MyElsePart();
}

void Drag_Item::MyElsePart() {
  // Needs `move` to be set, which EggsUp_Func has checked before calling.
  engine::Object& clone = *move;
  auto* body = clone.get_component<engine::Rigidbody>();
  if (!body) body = &clone.add_component<engine::Rigidbody>();
  // The push runs against this item's forward axis, not the clone's: an unrotated item gives (0,
  // 0, -10).
  body->add_force(forward_axis(object().rotation()) * -kFallPush);
  body->use_gravity = true;
  clone.set_local_scale({kFallScale, kFallScale, 0});
  // One visible turn: a rotate-by amount is in full turns.
  game().require<engine::Tweens>().start(clone, {.operation = engine::TweenOperation::RotateBy,
                                                 .z = kSpinTurns,
                                                 .time = kSpinTime,
                                                 .ease = engine::Ease::Linear});
  // The delay outlasts the half-second spin, and onFall is raised now, while the clone still
  // exists.
  game().world().destroy(clone, kFallLife);
  onFall.invoke();
}

void Drag_Item::register_type(engine::TypeRegistry& types) {
  types.add<Drag_Item>("Drag_Item")
      .field("srct", &Drag_Item::srct)
      .field("itemTemplate", &Drag_Item::itemTemplate)
      .field("move", &Drag_Item::move)
      .field("up", &Drag_Item::up)
      .field("down", &Drag_Item::down)
      .field("left", &Drag_Item::left)
      .field("right", &Drag_Item::right)
      .field("pos", &Drag_Item::pos)
      .field("scl", &Drag_Item::scl)
      .field("obj", &Drag_Item::obj)
      .field("xG", &Drag_Item::xG)
      .field("xL", &Drag_Item::xL)
      .field("yG", &Drag_Item::yG)
      .field("yL", &Drag_Item::yL)
      .field("particl", &Drag_Item::particl)
      .field("i_layer", &Drag_Item::i_layer)
      .field("onDrop", &Drag_Item::onDrop)
      .field("onFall", &Drag_Item::onFall)
      .op("SwipeDedection", &Drag_Item::SwipeDedection)
      .op("Drags", &Drag_Item::Drags)
      .op("EggsUp_Func", &Drag_Item::EggsUp_Func)
      .op("MyElsePart", &Drag_Item::MyElsePart);
}
