// RewardedVideoConfirmationPopup_Zel: the "watch a video?" popup in front of a rewarded video.
// It hides itself when it starts; its watch button asks the dispatcher for the video that the
// caller who opened it has registered for.
#pragma once

#include "ads/rewarded/WatchRewardedVideoAd_Zel.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class TypeRegistry;
}

class RewardedVideoConfirmationPopup_Zel : public engine::Component {
 public:
  void start() override;
  void ShowRewardedAd();
  static void register_type(engine::TypeRegistry& types);

 private:
  engine::Ref<WatchRewardedVideoAd_Zel> watchVideoScript{nullptr, "watchVideoScript"};
};
