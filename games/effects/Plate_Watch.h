// Plate_Watch: watches a food picture being bitten away by sprite masks. Each bite that takes
// some of it raises `onBite` (the robot munches); once no more than `leftShare` of it is left,
// `onEaten` is raised once (the celebration, and the crumbs go). Works from the masks alone,
// drawn frame or not, so a headless run celebrates at the same moment as a window.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneEvent.h"

namespace engine {
class SpriteRenderer;
class TypeRegistry;
}  // namespace engine

class Plate_Watch : public engine::Component {
 public:
  engine::Ref<engine::SpriteRenderer> food;
  float leftShare = 0.1f;
  engine::SceneEvent onBite;
  engine::SceneEvent onEaten;

  void update() override;

  bool eaten() const { return eaten_; }
  float share() const { return share_; }

  static void register_type(engine::TypeRegistry& types);

 private:
  float share_ = 1;
  bool eaten_ = false;
};
