/*
 * Keeps an item locked until enough rewarded videos have been watched. on_enable turns the stored
 * number into a locked or open state; a tap goes through CallRewardedVideo to the dispatcher, and
 * the outcome comes back later as VideoWatches or RewardedVideoFailed. The settings value under
 * the object's name carries the state between visits, so two locks with the same name share it.
 */
#include "ads/rewarded/DestroyableRewardedAdCaller_Zel.h"

#include <exception>

#include "ads/config/ExceptionReport.h"
#include "ads/rewarded/LockTarget.h"
#include "ads/rewarded/WatchRewardedVideoAd_Zel.h"
#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Network.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toasts.h"

// Runs fn and turns a std::exception into a report, so a failing step skips the rest of fn without
// the exception reaching the caller.
template <class F>
void DestroyableRewardedAdCaller_Zel::guarded(F&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    report_exception(game(), e.what(), "function not set");
  }
}

void DestroyableRewardedAdCaller_Zel::on_enable() {
  guarded([&] {
    const int32_t s = game().settings().get_int(object().name(), 0);
    if (s != 0 && rewardedVideoType == RewardedVideoType::VideoCountUnlock) {
      show_count(s);
      // With unLockOnVideoCount 3, a stored 2 shows "2/3" and stays locked, while a stored 3 opens
      // at once.
      if (s < unLockOnVideoCount)
        lock();
      else
        unlock_and_go();
    } else if (s != 0) {
      unlock_and_go();
    } else {
      // A stored 0 means no reward yet and locks the item whatever the type, even if
      // unLockOnVideoCount is 0.
      lock();
      if (textToShowCount.get()) show_count(0);
    }
  });
}

void DestroyableRewardedAdCaller_Zel::show_count(int32_t count) {
  if (engine::Text* label = textToShowCount.get())
    label->set_text(std::to_string(count) + "/" + std::to_string(unLockOnVideoCount));
}

void DestroyableRewardedAdCaller_Zel::lock() {
  set_locked_item_target(object(), false);
}

void DestroyableRewardedAdCaller_Zel::unlock_and_go() {
  opened_ = true;
  set_locked_item_target(object(), true);
  game().world().destroy(object());
}

void DestroyableRewardedAdCaller_Zel::CallRewardedVideo() {
  guarded([&] {
    if (!game().network().has_connection()) {
      game().require<engine::Toasts>().show(kNoNetwork, true);
      return;
    }
    WatchRewardedVideoAd_Zel::ask_for_video(object(), showPopup, confirmationPopup);
  });
}

void DestroyableRewardedAdCaller_Zel::VideoWatches() {
  guarded([&] {
    // An open lock is already on its way out; a second reward must not count a video again.
    if (opened_) return;
    game().log().info("Rewarded Ad Showed Give Reward");
    switch (rewardedVideoType) {
      case RewardedVideoType::TempUnlock:
        unlock_and_go();
        break;
      case RewardedVideoType::PremanentUnlock:
        game().settings().set_int(object().name(), 1);
        unlock_and_go();
        break;
      case RewardedVideoType::VideoCountUnlock: {
        const int32_t count = game().settings().get_int(object().name(), 0) + 1;
        // Stored before the comparison, so the progress is kept either way. With a target of 3, a
        // stored 1 becomes 2 and the label shows "2/3"; the next reward stores 3 and opens the
        // lock.
        game().settings().set_int(object().name(), count);
        if (count >= unLockOnVideoCount) {
          unlock_and_go();
        } else {
          show_count(count);
          lock();
        }
        break;
      }
    }
    // Also reached after unlock_and_go, which works because the object lives until the end of the
    // frame. A lock with showPopup set needs confirmationPopup set too.
    if (showPopup) confirmationPopup->set_active(false);
  });
}

void DestroyableRewardedAdCaller_Zel::RewardedVideoFailed() {
  game().require<engine::Toasts>().show(kFailed, true);
}

void DestroyableRewardedAdCaller_Zel::register_type(engine::TypeRegistry& types) {
  types.add<DestroyableRewardedAdCaller_Zel>("DestroyableRewardedAdCaller_Zel")
      .field("showPopup", &DestroyableRewardedAdCaller_Zel::showPopup)
      .field("confirmationPopup", &DestroyableRewardedAdCaller_Zel::confirmationPopup)
      .field("rewardedVideoType", &DestroyableRewardedAdCaller_Zel::rewardedVideoType)
      .field("unLockOnVideoCount", &DestroyableRewardedAdCaller_Zel::unLockOnVideoCount)
      .field("textToShowCount", &DestroyableRewardedAdCaller_Zel::textToShowCount)
      .op("CallRewardedVideo", &DestroyableRewardedAdCaller_Zel::CallRewardedVideo)
      .op("VideoWatches", &DestroyableRewardedAdCaller_Zel::VideoWatches)
      .op("RewardedVideoFailed", &DestroyableRewardedAdCaller_Zel::RewardedVideoFailed);
}
