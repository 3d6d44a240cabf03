// AdsCaller_Zel: shows an interstitial at a placement, when its object is enabled (unless it is
// a splash caller or the ad manager skips the first ad) or when game code asks through the ad
// manager. It checks the connection first, then picks the network: ironSource first only for a
// fast, allowed, non-static placement; AdMob otherwise. Nothing ready means no ad.
#pragma once

#include <memory>

#include "ads/config/AdEnums.h"
#include "engine/core/Component.h"

namespace engine {
class Ping;
class TypeRegistry;
}  // namespace engine

// Shows the ironSource interstitial when it is ready, else the AdMob one when it is available;
// each query starts a load when it finds nothing. Shared with the interstitial lock.
void show_interstitial_ironsource_first();
// The AdMob interstitial when it is available.
void show_admob_interstitial();

class AdsCaller_Zel : public engine::Component {
 public:
  Adspref AdsType = Adspref::Menu;
  bool isSplash = false;

  void on_enable() override;

  void CallingAdsThroughAssignIds(Adspref adspref, bool tempOneToOne);
  // The scene-binding form: the placement as its integer value.
  void CallingAdsThroughAssignIdsByValue(int32_t adspref);
  void InternetResponce(bool resp, std::shared_ptr<engine::Ping> p);
  void IronSourceAd();
  void StaticAd();

  static void register_type(engine::TypeRegistry& types);

 private:
  void check_connection();
};
