// RewardVideoAdCaller_Zel: the coin button. It asks the dispatcher for a rewarded video (through
// the confirmation popup when set); an earned reward adds 100 coins (RewardInteger 0) and shows
// the new total; scene events hear of success and failure.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneEvent.h"

namespace engine {
class Text;
class TypeRegistry;
}  // namespace engine

class RewardVideoAdCaller_Zel : public engine::Component {
 public:
  static constexpr int32_t kCoinReward = 100;
  static constexpr const char* kNoNetwork = "No, Network Available";

  bool showPopup = false;
  engine::Ref<engine::Object> confirmationPopup;
  int32_t RewardInteger = 0;
  engine::SceneEvent OnWatchVideoSuccess;
  engine::SceneEvent OnWatchVideoFailed;
  engine::Ref<engine::Text> RewardText;

  void CallRewardedVideo();
  void CallRewardedVideoLovin() { CallRewardedVideo(); }
  void VideoWatches();
  void RewardedVideoFailed();

  static void register_type(engine::TypeRegistry& types);
};
