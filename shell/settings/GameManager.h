// The one process-wide object of the game shell: where a drag remembers the position it started
// from, so the dropped object can jump back. Lives until the process ends; never persisted.
#pragma once

#include "engine/core/Math.h"

class GameManager {
 public:
  // Created on the first call; every later call returns the same object.
  static GameManager& Instance();

  GameManager(const GameManager&) = delete;
  GameManager& operator=(const GameManager&) = delete;

  // World position of the object most recently picked up by a drag.
  engine::Vec3 is_old_position{0, 0, 0};

 private:
  GameManager() = default;
};
