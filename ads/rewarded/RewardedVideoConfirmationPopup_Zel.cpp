/*
 * Stands between a caller's tap and the video request: ask_for_video activates the popup, and its
 * button calls ShowRewardedAd, which passes the request to the dispatcher.
 */
#include "ads/rewarded/RewardedVideoConfirmationPopup_Zel.h"

#include <exception>

#include "ads/config/ExceptionReport.h"
#include "ads/rewarded/WatchRewardedVideoAd_Zel.h"
#include "engine/core/Game.h"
#include "engine/core/Reflection.h"

void RewardedVideoConfirmationPopup_Zel::start() {
  game().log().info("Going to Deactive Object");
  object().set_active(false);
}

void RewardedVideoConfirmationPopup_Zel::ShowRewardedAd() {
  try {
    // The dispatcher is looked up on the first press and kept; the search runs again only if the
    // Ref no longer yields an object.
    if (!watchVideoScript.get()) {
      auto found = game().world().find_components<WatchRewardedVideoAd_Zel>();
      if (!found.empty()) watchVideoScript = found.front();
    }
    // The receiver of the outcome was already set by ask_for_video before the popup opened, so
    // none is registered here.
    watchVideoScript->CallRewardedAd();
  } catch (const std::exception& e) {
    report_exception(game(), e.what(), "RewardedVideoConfirmationPopup_Zel : ShowRewardedAd()");
  }
}

void RewardedVideoConfirmationPopup_Zel::register_type(engine::TypeRegistry& types) {
  types.add<RewardedVideoConfirmationPopup_Zel>("RewardedVideoConfirmationPopup_Zel")
      .op("ShowRewardedAd", &RewardedVideoConfirmationPopup_Zel::ShowRewardedAd);
}
