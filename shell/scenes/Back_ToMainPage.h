// Back_ToMainPage: a scene's back button. It clicks, resumes the runner when leaving
// "Robot_Runner" (whose pause stops game time), and 0.8 s of game time later opens the scene
// named `SceneString`; leaving the scene before then drops the pending load with it.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
}

class Back_ToMainPage : public engine::Component {
 public:
  static constexpr double kDelay = 0.8;
  static constexpr const char* kRunnerScene = "Robot_Runner";

  std::string SceneString;

  void OnClickBackToHome();
  // The delayed second half: the load itself.
  void load_wait();

  static void register_type(engine::TypeRegistry& types);

 private:
  void resume_runner();
};
