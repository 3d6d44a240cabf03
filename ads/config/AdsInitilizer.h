// AdsInitilizer: starts the two ad networks (AdMob, then ironSource unless the device is in
// low-end mode) once the device reports a network, polling every 30 s of real time until it
// does. CallAdsNow is bound in scene data to the privacy acceptance: no network starts before,
// and once started they are not started again in the same launch.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/PerGame.h"
#include "engine/time/Routine.h"

namespace engine {
class TypeRegistry;
}

class AdsInitilizer : public engine::Component {
 public:
  static constexpr double kFirstWaitSeconds = 1;
  static constexpr double kRetrySeconds = 30;

  // Personalised ads asked for ("npa" "0", consent given) when true.
  static engine::PerGame<bool> PersonlizedAds;

  void CallAdsNow();
  void InitlizeAdNetworks();

  static void register_type(engine::TypeRegistry& types);

 private:
  engine::Routine<> StartAds();
  engine::RoutineHandle starting_;
  bool started_ = false;
};
