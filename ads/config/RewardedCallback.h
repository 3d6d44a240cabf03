// RewardedCallback: the scene object that asked for the rewarded video now showing or loading
// (`WatchRewardedVideoAd_Zel::callBackObject`), and the one way an outcome reaches it. An
// outcome is delivered once and then the registration ends, so a later event of the networks
// (a background reload that fails, the close that follows an earned reward) reaches nobody.
#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Ref.h"

namespace engine {
class Game;
class Object;
}  // namespace engine

struct RewardedCallback {
  // The registered object; empty between requests.
  static engine::Ref<engine::Object> object;

  // Registers `asker` for the next outcome.
  static void set(engine::Object& asker);
  // Sends `message` ("VideoWatches", "RewardedVideoFailed") to the registered object, if it
  // still exists, and ends the registration. Returns whether an object received it.
  static bool deliver(std::string_view message);

 private:
  // Expires with the game of the registered object: a registration outliving its game (tests
  // make many) is never dereferenced.
  static std::weak_ptr<int> alive_;
};
