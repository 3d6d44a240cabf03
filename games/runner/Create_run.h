// Create_run: the runner's touch area. While the run is on, a finger held on it is the fly input
// (`isrun`) that the robot reads every frame; a touch also starts the robot's jump animation.
#pragma once

#include "engine/core/ClassInstance.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class AudioSource;
class TypeRegistry;
}  // namespace engine

class Create_run : public engine::Component {
 public:
  // The touch area of the current scene: set when it starts, cleared when it goes.
  static constexpr const char* kInstanceName = "Create_run";
  static inline engine::ClassInstance<Create_run> instance;

  engine::Ref<engine::Animator> RobotHandler;
  bool isrun = false;
  engine::Ref<engine::AudioSource> run;
  engine::Ref<engine::AudioSource> fly;

  void start() override;
  void on_pointer_down() override;
  void on_pointer_up() override;

  // The started touch area; throws MissingReference when the scene has none.
  static Create_run& current();

  static void register_type(engine::TypeRegistry& types);
};
