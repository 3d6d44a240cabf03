// InterstitialBasedItemsUnlocking_Zel: shows the interstitial that an interstitial lock asks
// for: AdMob only for a child-directed app with "showAds" off, else ironSource first. The first
// one created serves; later ones remove themselves.
#pragma once

#include <memory>

#include "engine/core/ClassInstance.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Ping;
class TypeRegistry;
}  // namespace engine

class InterstitialBasedItemsUnlocking_Zel : public engine::Component {
 public:
  static constexpr const char* kInstanceName = "InterstitialBasedItemsUnlocking_Zel";
  static inline engine::ClassInstance<InterstitialBasedItemsUnlocking_Zel> instance;
  // The lock that asked last.
  static engine::Ref<engine::Object> callBackObjectForInter;

  ~InterstitialBasedItemsUnlocking_Zel() override;
  void awake() override;

  void CallAdToUnockItem();
  void InternetResponce(bool resp, std::shared_ptr<engine::Ping> p);
  void ApplovinAd();

  static void register_type(engine::TypeRegistry& types);
};
