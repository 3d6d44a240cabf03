// SpritePose: where a sprite's object stands in the world for one frame, the part of the object
// that drawing reads. The draw order reads it once a frame with its depth key and hands it to
// the draw, so a frame visits each object once.
#pragma once

#include "engine/core/Math.h"

namespace engine {

class Object;

struct SpritePose {
  Vec3 position;
  Vec3 scale;  // lossy scale
  float angle_z = 0;
  static SpritePose of(const Object& o);
};

}  // namespace engine
