/*
 * Turns a click on the Button beside it into one analytics call. start() looks the button up and
 * registers a listener, which calls ReportClickedEvent() to pass the texts to the ad manager's
 * instance. Without a button or an ad manager the result is a warning and no event.
 */
#include "services/analytics/SendAnalyticsDetails.h"

#include "ads/config/AssignAdIds_Zel.h"
#include "engine/core/Game.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"

void SendAnalyticsDetails::start() {
  CurrentButton = object().get_component<engine::Button>();
  if (!CurrentButton) {
    game().log().warning("SendAnalyticsDetails: '" + object().path() +
                         "' has no Button, so no tap is reported");
    return;
  }
  // The button may outlive this component (removed on its own): the listener checks first.
  engine::Ref<SendAnalyticsDetails> self(this);
  CurrentButton->add_listener([self] {
    if (SendAnalyticsDetails* c = self.get()) c->ReportClickedEvent();
  });
}

void SendAnalyticsDetails::ReportClickedEvent() {
  // RewardedAd is the only enumerator, so this test matters once another is added: it sends
  // nothing until it gets its own branch here.
  if (eventType != EventType::RewardedAd) return;
  // Looked up at each click, not kept from start(), so an ad manager created later is still found.
  if (AssignAdIds_Zel* ads = AssignAdIds_Zel::instance)
    ads->SendAnalytics(kRewardedAdEvent, SceneName, ReasonForCallingAd);
  else
    game().log().warning("SendAnalyticsDetails: no AssignAdIds_Zel, so no RewardedAd event");
}

void SendAnalyticsDetails::register_type(engine::TypeRegistry& types) {
  types.enumeration<EventType>("EventType", {{"RewardedAd", 0}});
  types.add<SendAnalyticsDetails>("SendAnalyticsDetails")
      .field("eventType", &SendAnalyticsDetails::eventType)
      .field("SceneName", &SendAnalyticsDetails::SceneName)
      .field("ReasonForCallingAd", &SendAnalyticsDetails::ReasonForCallingAd)
      .op("ReportClickedEvent", &SendAnalyticsDetails::ReportClickedEvent);
}
