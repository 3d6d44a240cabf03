#include "ads/config/AdsInitilizer.h"

#include "ads/config/AssignAdIds_Zel.h"
#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Network.h"
#include "engine/time/Waits.h"

engine::PerGame<bool> AdsInitilizer::PersonlizedAds{false};

namespace {

// The adapters live in later layers; they are found by their registered names, as scene data
// would name them.
void call_adapter(engine::Game& game, const char* type, const char* operation) {
  engine::Component* found = nullptr;
  game.world().for_each([&](engine::Object& o) {
    // Keeps the first match, since the walk itself doesn't stop early.
    if (!found) found = o.get_component(type);
  });
  if (!found) {
    game.log().warning(std::string("AdsInitilizer: no ") + type + " in the game");
    return;
  }
  if (const engine::OpInfo* op = found->type().find_op(operation))
    game.guard(found, operation, [&] { op->call(*found, {}); });
}

}  // namespace

void AdsInitilizer::CallAdsNow() {
  PersonlizedAds = false;
  // The privacy panel reports the acceptance at every start of the menu, and the networks must
  // start once per launch: a second initialisation would drop the loaded interstitial, reload
  // the rewarded video and restart the banner waterfall. This component survives scene changes,
  // so its flag lasts the launch.
  if (started_ || starting_.running()) return;
  starting_ = start_routine(StartAds(), "AdsInitilizer.StartAds");
}

engine::Routine<> AdsInitilizer::StartAds() {
  co_await engine::wait_realtime(kFirstWaitSeconds);
  while (!game().network().has_connection()) co_await engine::wait_realtime(kRetrySeconds);
  started_ = true;
  InitlizeAdNetworks();
}

void AdsInitilizer::InitlizeAdNetworks() {
  call_adapter(game(), "IntitializeAdmobAds_Zel", "CallAds");
  const AssignAdIds_Zel* ads = AssignAdIds_Zel::instance;
  // Low-end devices run without ironSource. If there is no ad manager to say so, the device counts
  // as a normal one.
  if (!ads || !ads->SetLowEndDevices) call_adapter(game(), "InitializeIronSource_Zel", "CallAds");
}

void AdsInitilizer::register_type(engine::TypeRegistry& types) {
  types.add<AdsInitilizer>("AdsInitilizer")
      .op("CallAdsNow", &AdsInitilizer::CallAdsNow)
      .op("InitlizeAdNetworks", &AdsInitilizer::InitlizeAdNetworks);
}
