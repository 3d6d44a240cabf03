// RunMain_Controller: the runner's run flag, the section spawner and the pause. It lives on the
// scene object "Main Camera", where the touch area and the robot look it up every step. The
// section timer runs on game time for the whole scene: after the run ends it only stops cloning.
// While the section template's mover is off (an ad break holds the track) the timer stands still
// too, so sections stay `timeload` seconds of track apart whatever holds the track.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class BoxCollider2D;
class Game;
class Object;
class TypeRegistry;
}  // namespace engine

class RunMain_Controller : public engine::Component {
 public:
  // Where a new section enters, well right of the screen.
  static constexpr float kSpawnX = 40;

  engine::Ref<engine::Object> container;
  float timeload = 2;
  bool IsContainer = false;
  engine::Ref<engine::Object> GamePause;
  engine::Ref<engine::Object> panel;
  engine::Ref<engine::BoxCollider2D> btndown;
  engine::Ref<engine::Object> parent;

  void start() override;
  void update() override;
  // Clones `container` at (kSpawnX, 0, 0) under `parent` while the run is on; then again after
  // `timeload` seconds of game time, whether or not the run is still on.
  void CreateContainer();
  void OnclickPause();
  void OnclicRun();

  // The controller on "Main Camera"; throws MissingReference naming what is missing.
  static RunMain_Controller& of(engine::Game& game);

  static void register_type(engine::TypeRegistry& types);

 private:
  // The section template's mover is off: new sections would stand still, so none is due.
  bool track_held() const;
  // Asks for the next section `delay` seconds of track time from now.
  void schedule_next(double delay);

  bool held_ = false;
  double next_due_ = 0;  // game time of the pending CreateContainer
  double left_ = 0;      // what was left of the wait when the track was held
};
