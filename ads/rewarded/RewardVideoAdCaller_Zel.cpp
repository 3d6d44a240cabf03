/*
 * Turns a tap into a video request and an earned reward into coins. CallRewardedVideo registers
 * this object with the dispatcher, and VideoWatches or RewardedVideoFailed is called on it later.
 * The balance lives in the settings store, and the labels are refreshed from the newly stored
 * total.
 */
#include "ads/rewarded/RewardVideoAdCaller_Zel.h"

#include <exception>

#include "ads/config/ExceptionReport.h"
#include "ads/rewarded/WatchRewardedVideoAd_Zel.h"
#include "common/CoinDisplay.h"
#include "common/Keys.h"
#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Network.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toasts.h"

void RewardVideoAdCaller_Zel::CallRewardedVideo() {
  try {
    if (game().network().has_connection()) {
      WatchRewardedVideoAd_Zel::ask_for_video(object(), showPopup, confirmationPopup);
    } else {
      game().require<engine::Toasts>().show(kNoNetwork, true);
      // Without a network this object is not registered for an outcome, so the failure event has
      // to be fired here.
      OnWatchVideoFailed.invoke();
    }
  } catch (const std::exception& e) {
    report_exception(game(), e.what(), "function not set");
  }
}

void RewardVideoAdCaller_Zel::VideoWatches() {
  try {
    // Fired before the coins are added, so a handler that reads the stored balance still sees the
    // old one. It fires whatever RewardInteger is; a value other than 0 leaves the reward entirely
    // to these handlers.
    OnWatchVideoSuccess.invoke();
    if (RewardInteger == 0) {
      engine::SettingsStore& store = game().settings();
      // A missing balance counts as 0: a first reward gives 100, and a stored 250 becomes 350.
      const int32_t total = store.get_int(settings_keys::kHighsSore, 0) + kCoinReward;
      store.set_int(settings_keys::kHighsSore, total);
      // Every coin counter on the screen shows the new balance, not only this button's label.
      for (CoinDisplay* display : game().world().find_components<CoinDisplay>())
        display->show_coins(total);
      if (engine::Text* label = RewardText.get()) label->set_text(std::to_string(total));
    }
    // With showPopup set, confirmationPopup must be set as well, as it is used here without a
    // test.
    if (showPopup) confirmationPopup->set_active(false);
  } catch (const std::exception& e) {
    report_exception(game(), e.what(), "function not set");
  }
}

void RewardVideoAdCaller_Zel::RewardedVideoFailed() {
  OnWatchVideoFailed.invoke();
}

void RewardVideoAdCaller_Zel::register_type(engine::TypeRegistry& types) {
  types.add<RewardVideoAdCaller_Zel>("RewardVideoAdCaller_Zel")
      .field("showPopup", &RewardVideoAdCaller_Zel::showPopup)
      .field("confirmationPopup", &RewardVideoAdCaller_Zel::confirmationPopup)
      .field("RewardInteger", &RewardVideoAdCaller_Zel::RewardInteger)
      .field("OnWatchVideoSuccess", &RewardVideoAdCaller_Zel::OnWatchVideoSuccess)
      .field("OnWatchVideoFailed", &RewardVideoAdCaller_Zel::OnWatchVideoFailed)
      .field("RewardText", &RewardVideoAdCaller_Zel::RewardText)
      .op("CallRewardedVideo", &RewardVideoAdCaller_Zel::CallRewardedVideo)
      .op("CallRewardedVideoLovin", &RewardVideoAdCaller_Zel::CallRewardedVideoLovin)
      .op("VideoWatches", &RewardVideoAdCaller_Zel::VideoWatches)
      .op("RewardedVideoFailed", &RewardVideoAdCaller_Zel::RewardedVideoFailed);
}
