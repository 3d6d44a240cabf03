// DestroyableRewardedAdCaller_Zel: a lock on an item (the lock is the item's child) that opens
// after a rewarded video: for this visit (TempUnlock), for good (PremanentUnlock), or once N
// videos have been watched (VideoCountUnlock, progress shown as "k/N"). Progress is stored under
// the lock object's own name.
#pragma once

#include <cstdint>

#include "ads/config/AdEnums.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
class TypeRegistry;
}  // namespace engine

class DestroyableRewardedAdCaller_Zel : public engine::Component {
 public:
  static constexpr const char* kNoNetwork = "No, Network Available";
  static constexpr const char* kFailed = "Rewarded Video Ad Failed";

  bool showPopup = false;
  engine::Ref<engine::Object> confirmationPopup;
  RewardedVideoType rewardedVideoType = RewardedVideoType::TempUnlock;
  int32_t unLockOnVideoCount = 1;
  engine::Ref<engine::Text> textToShowCount;

  void on_enable() override;

  void CallRewardedVideo();
  void VideoWatches();
  void RewardedVideoFailed();

  static void register_type(engine::TypeRegistry& types);

 private:
  void lock();
  void unlock_and_go();
  void show_count(int32_t count);
  template <class F>
  void guarded(F&& fn);
  // A reward that has opened the lock already (the object goes at the end of the frame).
  bool opened_ = false;
};
