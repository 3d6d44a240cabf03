/*
 * Leaves the current scene in two steps: the click handler schedules load_wait() by name, and that
 * call later opens the target scene.
 */
#include "shell/scenes/Back_ToMainPage.h"

#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/scene/SceneManager.h"
#include "shell/sound/SoundManager.h"

void Back_ToMainPage::OnClickBackToHome() {
  shell::play_click(game());
  game().log().info("OnClickBackToHome");
  // This has to happen whenever the runner is the active scene: the delay below counts game time,
  // which the runner's pause stops, so without resuming the load would never come due.
  if (engine::SceneManager::of(game()).active_name() == kRunnerScene) resume_runner();
  invoke("load_wait", kDelay);
}

void Back_ToMainPage::resume_runner() {
  // The runner's controller is reached by its registered names, as scene bindings reach it.
  engine::Object* camera = game().world().find("Main Camera");
  // Each lookup passes a null on to the next, so a missing camera, component or operation all end
  // in the one warning below, and the caller still schedules the load.
  engine::Component* runner = camera ? camera->get_component("RunMain_Controller") : nullptr;
  const engine::OpInfo* resume = runner ? runner->type().find_op("OnclicRun") : nullptr;
  if (!resume) {
    game().log().warning("Back_ToMainPage: no RunMain_Controller.OnclicRun on \"Main Camera\"");
    return;
  }
  resume->call(*runner, {});
}

void Back_ToMainPage::load_wait() {
  game().log().info("loadded");
  engine::SceneManager::of(game()).load(SceneString);
}

void Back_ToMainPage::register_type(engine::TypeRegistry& types) {
  types.add<Back_ToMainPage>("Back_ToMainPage")
      .field("SceneString", &Back_ToMainPage::SceneString)
      .op("OnClickBackToHome", &Back_ToMainPage::OnClickBackToHome)
      .op("load_wait", &Back_ToMainPage::load_wait);
}
