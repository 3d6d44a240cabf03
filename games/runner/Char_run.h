// Char_run: the landing reaction. When the "Player" object comes down on this object's collider
// during a run, the robot's animator goes back to running from its first state, with its sound.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class AudioSource;
class Object;
class TypeRegistry;
}  // namespace engine

class Char_run : public engine::Component {
 public:
  engine::Ref<engine::Animator> RobotHandLer;
  engine::Ref<engine::AudioSource> run;
  engine::Ref<engine::AudioSource> fly;

  void on_collision_enter_2d(engine::Object& other) override;

  static void register_type(engine::TypeRegistry& types);
};
