// LoadingHandeler_Zel: the loading screen. It loads its target in the background with the
// activation held, fills a bar by at most one point per 22 ms of real time while the load
// advances, pauses 3 s on a full bar, then offers tap-to-continue for 10 s; a tap, or the end of
// those 10 s, frees memory and lets the target replace this screen. Real-time waits throughout:
// a time scale of 0 left by a paused scene does not hold it up.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "shell/scenes/SceneUnlocking.h"

namespace engine {
class Button;
class Image;
class Object;
class SceneLoadOperation;
class Text;
class TypeRegistry;
}  // namespace engine

class LoadingHandeler_Zel : public engine::Component {
 public:
  static constexpr double kStepSeconds = 0.022;
  static constexpr double kFullPauseSeconds = 3;
  static constexpr double kReadySeconds = 10;
  // The engine's progress stops at 0.9 while activation is held; 1/90 of it is one step.
  static constexpr float kProgressDivisor = 90;

  bool IsForCrossPromotion = false;
  SceneUnlocking sceneUnloking = SceneUnlocking::FromSceneIndex;
  int32_t sceneIndex = 0;
  std::string sceneName;
  engine::Ref<engine::Image> slider;
  engine::Ref<engine::Text> sliderText;
  engine::Ref<engine::Object> loadingGameObject;
  engine::Ref<engine::Object> TapToContinueGameObject;

  // Run-time state.
  engine::Ref<engine::Button> loadingButton;
  std::shared_ptr<engine::SceneLoadOperation> sceneToLoad;
  float progress = 0;

  void start() override;

  // Both are bound to the loader's own button and the tap-to-continue control.
  void LoadNextScene();
  void CallToNextScene();

  engine::Routine<> PreLoadScene();
  engine::Routine<> DeleteExtraAsset();

  static void register_type(engine::TypeRegistry& types);

 private:
  bool by_index() const { return sceneUnloking == SceneUnlocking::FromSceneIndex; }
  // One step of the bar: reads the load's progress and shows the new percentage.
  void fill_step();
  void release();
  bool releasing_ = false;
};
