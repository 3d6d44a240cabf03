// Drag_Item: an item of a scrolling list that, swiped in its direction, makes a clone of
// `itemTemplate` under the finger. The clone follows the finger; on release it drops into `obj`
// (only a clone tagged "neclas", released strictly inside the drop rectangle, replacing what `obj`
// held) or falls away: a 3D body with gravity, one push, a shrink and a turn, gone after 1 s.
//
// A swipe counts once the finger has travelled, along the swipe's own direction, at least
// kSwipeFraction of the screen's shorter side; then its normalised direction must fit the cone.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneEvent.h"

namespace engine {
class Object;
class ParticleSystem;
class ScrollRect;
class TypeRegistry;
}  // namespace engine

class Drag_Item : public engine::Component {
 public:
  // The shortest travel that is a swipe: the screen's shorter side divided by this.
  static constexpr int kSwipeFraction = 8;
  static constexpr float kFallPush = 10;
  static constexpr float kFallLife = 1;
  static constexpr float kFallScale = 0.3f;
  static constexpr float kSpinTime = 0.5f;
  // Full turns of the fall-away spin over kSpinTime.
  static constexpr float kSpinTurns = 1;

  engine::Ref<engine::ScrollRect> srct;
  engine::Ref<engine::Object> itemTemplate;
  engine::Ref<engine::Object> move;
  bool up = false;
  bool down = false;
  bool left = false;
  bool right = false;
  engine::Vec3 pos;
  engine::Vec3 scl{1, 1, 1};
  engine::Ref<engine::Object> obj;
  float xG = 0, xL = 0, yG = 0, yL = 0;
  engine::Ref<engine::ParticleSystem> particl;
  int i_layer = 0;
  // Raised after a clone settles in the frame, and after one starts to fall away: the scene gives
  // them their sounds and the robot's answer.
  engine::SceneEvent onDrop;
  engine::SceneEvent onFall;

  void start() override;
  void update() override;
  void on_pointer_down() override;
  void on_pointer_drag() override {}
  void on_pointer_up() override;

  void SwipeDedection();
  void Drags();
  void EggsUp_Func();
  void MyElsePart();

  // The least travel, in screen pixels, that counts as a swipe on a screen of that size.
  static int swipe_distance(engine::Vec2 screen);
  // Whether the raw swipe (screen pixels, y up) is one in that direction.
  enum class Direction { Down, Up, Left, Right };
  static bool is_swipe(Direction d, engine::Vec2 swipe, engine::Vec2 screen);
  // The distance rule alone, and the direction rule alone on a unit vector.
  static bool far_enough(Direction d, engine::Vec2 swipe, engine::Vec2 screen);
  static bool points(Direction d, engine::Vec2 unit);

  static void register_type(engine::TypeRegistry& types);

 private:
  // The pointer in screen pixels with y growing upwards, and the screen's size.
  engine::Vec2 pointer_up_y() const;
  engine::Vec2 screen() const;
  // The first direction flag set, in the order down, up, left, right.
  bool pick(Direction& d) const;
  static float travel(Direction d, engine::Vec2 swipe);
  static engine::Vec2 unit(engine::Vec2 v);
  // Runs a step; a missing reference stops it and is reported once per press, not every frame.
  void once(const char* operation, const std::function<void()>& step);

  engine::Vec2 firstPressPos;
  engine::Vec2 secondPressPos;
  engine::Vec2 currentSwip;
  bool objDrag = false;
  bool inst = false;
  bool objGen = false;
  bool reported_ = false;
};
