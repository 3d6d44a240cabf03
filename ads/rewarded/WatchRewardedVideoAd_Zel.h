// WatchRewardedVideoAd_Zel: the one dispatcher of rewarded videos. It checks the connection,
// picks the network (ironSource first when the ping is fast and ads are allowed, else AdMob) and
// shows a video; the outcome reaches `callBackObject` as "VideoWatches" or
// "RewardedVideoFailed". Failures it finds itself come with a long toast.
#pragma once

#include <memory>

#include "ads/config/RewardedCallback.h"
#include "engine/core/ClassInstance.h"
#include "engine/core/Component.h"

namespace engine {
class Ping;
class TypeRegistry;
}  // namespace engine

class WatchRewardedVideoAd_Zel : public engine::Component {
 public:
  static constexpr const char* kNoInternet = "Sorry,No Internet Connection";
  static constexpr const char* kNoVideo = "Sorry,No Video Available";

  // The object that asked for the video; one outcome reaches it, then it is cleared.
  static inline engine::Ref<engine::Object>& callBackObject = RewardedCallback::object;
  static constexpr const char* kInstanceName = "WatchRewardedVideoAd_Zel";
  static inline engine::ClassInstance<WatchRewardedVideoAd_Zel> instance;

  void start() override;

  void CallRewardedAd();
  void InternetResponce(bool resp, std::shared_ptr<engine::Ping> p);
  void CallRewardedAdPerLovin();
  void AdmobAd();
  void CallToRewardedAd();

  // What every rewarded caller does on a tap once the device has a network: register `asker`
  // for the outcome, then open the confirmation popup or ask for the video at once.
  static void ask_for_video(engine::Object& asker, bool show_popup,
                            const engine::Ref<engine::Object>& popup);

  static void register_type(engine::TypeRegistry& types);

 private:
  void fail(const char* toast);
  template <class F>
  void guarded(F&& fn);
};
