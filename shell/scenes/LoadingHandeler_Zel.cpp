#include "shell/scenes/LoadingHandeler_Zel.h"

#include <string>

#include "ads/config/AssignAdIds_Zel.h"
#include "engine/core/Game.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Waits.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void LoadingHandeler_Zel::start() {
  if (AssignAdIds_Zel* ads = AssignAdIds_Zel::instance) ads->HideBanner();
  if (!IsForCrossPromotion) {
    slider->set_fill_amount(0);
    progress = 0;
    loadingButton = object().get_component<engine::Button>();
    loadingButton.set_field_name("loadingButton");
    // The tap-to-continue control alone can carry the tap, so a loader without a button of its
    // own is fine.
    if (loadingButton) loadingButton->set_enabled(false);
  }
  start_routine(PreLoadScene(), "PreLoadScene");
}

void LoadingHandeler_Zel::fill_step() {
  progress = sceneToLoad->progress() / kProgressDivisor;
  engine::Image& bar = *slider;
  bar.set_fill_amount(bar.fill_amount() + progress);
  sliderText->set_text(std::to_string(static_cast<int>(bar.fill_amount() * 100.0f)) + "%");
}

engine::Routine<> LoadingHandeler_Zel::PreLoadScene() {
  if (IsForCrossPromotion) co_return;
  auto& scenes = engine::SceneManager::of(game());
  sceneToLoad = by_index() ? scenes.load_async(sceneIndex) : scenes.load_async(sceneName);
  sceneToLoad->allow_scene_activation = false;

  // Paced by real time, not by frames: at 60 frames a second a 22 ms wait would end only every
  // other frame (33 ms), so every step that fell due since the last frame is taken now.
  double next_step = game().clock().real_time();
  while (slider->fill_amount() < 1.0f) {
    // A load that cannot go on (the scene manager has logged why) leaves the bar where it is;
    // stepping on would spin on a progress that never moves.
    if (sceneToLoad->failed()) co_return;
    fill_step();
    next_step += kStepSeconds;
    const double now = game().clock().real_time();
    if (now < next_step) co_await engine::wait_realtime(next_step - now);
  }

  co_await engine::wait_realtime(kFullPauseSeconds);
  if (loadingButton) loadingButton->set_enabled(true);
  loadingGameObject->set_active(false);
  TapToContinueGameObject->set_active(true);
  co_await engine::wait_realtime(kReadySeconds);
  release();
}

void LoadingHandeler_Zel::release() {
  start_routine(DeleteExtraAsset(), "DeleteExtraAsset");
}

engine::Routine<> LoadingHandeler_Zel::DeleteExtraAsset() {
  // Only a held, healthy load can be let through; a second tap while releasing changes nothing.
  if (!sceneToLoad || sceneToLoad->failed() || releasing_) co_return;
  releasing_ = true;
  auto& scenes = engine::SceneManager::of(game());
  if (by_index())
    (void)scenes.unload_async(sceneIndex);
  else
    (void)scenes.unload_async(sceneName);
  scenes.collect_garbage();
  sceneToLoad->allow_scene_activation = true;
  co_await engine::wait_for(scenes.unload_unused_assets());
}

void LoadingHandeler_Zel::LoadNextScene() {
  release();
}

void LoadingHandeler_Zel::CallToNextScene() {
  release();
}

void LoadingHandeler_Zel::register_type(engine::TypeRegistry& types) {
  register_scene_unlocking(types);
  types.add<LoadingHandeler_Zel>("LoadingHandeler_Zel")
      .field("IsForCrossPromotion", &LoadingHandeler_Zel::IsForCrossPromotion)
      .field("sceneUnloking", &LoadingHandeler_Zel::sceneUnloking)
      .field("sceneIndex", &LoadingHandeler_Zel::sceneIndex)
      .field("sceneName", &LoadingHandeler_Zel::sceneName)
      .field("slider", &LoadingHandeler_Zel::slider)
      .field("sliderText", &LoadingHandeler_Zel::sliderText)
      .field("loadingGameObject", &LoadingHandeler_Zel::loadingGameObject)
      .field("TapToContinueGameObject", &LoadingHandeler_Zel::TapToContinueGameObject)
      .op("LoadNextScene", &LoadingHandeler_Zel::LoadNextScene)
      .op("CallToNextScene", &LoadingHandeler_Zel::CallToNextScene)
      .op("PreLoadScene", &LoadingHandeler_Zel::PreLoadScene)
      .op("DeleteExtraAsset", &LoadingHandeler_Zel::DeleteExtraAsset);
}
