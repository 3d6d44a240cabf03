// SendAnalyticsDetails: reports a tap on a rewarded-video button as the analytics event
// "RewardedAd", with the button's place as the parameter's key and the reason the video is
// offered as its value. Its listener runs beside whatever the scene wires to the same button.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class TypeRegistry;
}  // namespace engine

enum class EventType : int32_t { RewardedAd = 0 };

class SendAnalyticsDetails : public engine::Component {
 public:
  static constexpr const char* kRewardedAdEvent = "RewardedAd";

  EventType eventType = EventType::RewardedAd;
  std::string SceneName = "MainMenu";
  std::string ReasonForCallingAd = "Get Coins";

  void start() override;
  void ReportClickedEvent();

  static void register_type(engine::TypeRegistry& types);

 private:
  engine::Ref<engine::Button> CurrentButton;
};
