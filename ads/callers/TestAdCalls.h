// TestAdCalls: the test panel whose buttons trigger each kind of ad by hand, keep the test
// counter "Score", and share a screenshot.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

namespace engine {
class Text;
class TypeRegistry;
}  // namespace engine

class TestAdCalls : public engine::Component {
 public:
  static constexpr const char* kShareFile = "shared img.png";

  engine::Ref<engine::Text> RewardedText;

  void start() override;

  void ShowBanner();
  void HideBanner();
  void ShowPromotion();
  void VideoAdLovin();
  void InterStitial();
  void GamePause();
  void GameEnd();
  void Selection();
  void VideoAd();
  void AddReward();
  void TakeScreenShotAndShare();

  static void register_type(engine::TypeRegistry& types);

 private:
  engine::Routine<> ScreenShotAndShare();
  void toast(const char* text, bool long_duration);
};
