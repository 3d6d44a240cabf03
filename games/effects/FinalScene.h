// FinalScene: stamps a bite. AddMask(x, y) clones the scene object "DepthMask" (a SpriteMask that
// cuts its shape out of the food) at that world point and plays "eatingsound", but only strictly
// inside the plate's rectangle; every call logs where it starts and ends. EatScript owns one that
// belongs to no scene object.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Game;
class TypeRegistry;
}  // namespace engine

class FinalScene : public engine::Component {
 public:
  // The rectangle a bite may land in, bounds excluded.
  static constexpr float kMinX = -2.4f, kMaxX = 2.4f, kMinY = -1.91f, kMaxY = 0;

  FinalScene() = default;
  // One that belongs to no scene object, working in `game`.
  explicit FinalScene(engine::Game& game) : game_(&game) {}

  void AddMask(float x, float y);

  static bool inside(float x, float y) { return kMinY < y && y < kMaxY && kMinX < x && x < kMaxX; }

  static void register_type(engine::TypeRegistry& types);

 private:
  engine::Game& world_game() const { return game_ ? *game_ : game(); }

  engine::Game* game_ = nullptr;
};
