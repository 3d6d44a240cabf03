// Demo_Play: the short attract sequence of the demo scene. The player jumps four times, each
// time with its jump animation and a burst of fire shown for a second, rises once more, and
// after 15.5 s of game time in all the "Demo_Selection" scene opens.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

namespace engine {
class Animator;
class Object;
class TypeRegistry;
}  // namespace engine

class Demo_Play : public engine::Component {
 public:
  static constexpr float kFirstWait = 0.5f;
  static constexpr int kJumps = 4;
  static constexpr float kJumpSpacing = 3;
  static constexpr float kFireShown = 1;
  static constexpr float kJumpHeight = 1.71f;
  static constexpr const char* kJumpTrigger = "IsJump";
  static constexpr const char* kNextScene = "Demo_Selection";

  engine::Ref<engine::Object> Player;
  engine::Ref<engine::Animator> characterHAndler;
  engine::Ref<engine::Object> Fire;

  void start() override;
  // Hides Fire; scheduled one second after each jump.
  void Wait();

  static void register_type(engine::TypeRegistry& types);

 private:
  engine::Routine<> play();
  void rise();
};
