// PlayGameAds: an ad break every 35 s of game time, the first 35 s after the scene starts.
// A break shows Panel (a "get ready" cover) and replays the fade on `black`; 2 s later the
// cover goes and the ad manager is asked for a JustStatic interstitial. Game time drives it,
// so a paused game (time scale 0) gets no break.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
class TypeRegistry;
}  // namespace engine

class PlayGameAds : public engine::Component {
 public:
  static constexpr float kInterval = 35;
  static constexpr float kCoverTime = 2;

  engine::Ref<engine::Object> black;
  engine::Ref<engine::Object> Panel;

  void start() override;
  // Starts a break; repeated every kInterval seconds.
  void PlayAds();
  // Ends a break with the interstitial; scheduled kCoverTime after PlayAds.
  void PlayNow();

  static void register_type(engine::TypeRegistry& types);
};
