// DestroyableInterstitialAdCaller_Zel: a lock on an item that opens after an interstitial, for
// this visit (TempUnlock) or for good (PermanentUnlock, stored under the lock object's name).
// The unlock itself (AdWatched) is bound in scene data.
#pragma once

#include "ads/config/AdEnums.h"
#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
}

class DestroyableInterstitialAdCaller_Zel : public engine::Component {
 public:
  static constexpr const char* kNoNetwork = "No, Network Available";

  InterstitialAdType interstitialAdType = InterstitialAdType::TempUnlock;

  void on_enable() override;
  void CallInterstiatialAdForReward();
  void AdWatched();

  static void register_type(engine::TypeRegistry& types);
};
