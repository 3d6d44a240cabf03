/*
 * Holds a single asker, replaced by each new set, with a token that tells whether its game still
 * runs.
 */
#include "ads/config/RewardedCallback.h"

#include "engine/core/Game.h"
#include "engine/core/Object.h"
#include "engine/sdk/AdNetworks.h"

engine::Ref<engine::Object> RewardedCallback::object;
std::weak_ptr<int> RewardedCallback::alive_;

void RewardedCallback::set(engine::Object& asker) {
  object = &asker;
  engine::AdNetworks* networks = engine::AdNetworks::of(asker.game());
  alive_ = networks ? networks->alive() : std::weak_ptr<int>();
}

bool RewardedCallback::deliver(std::string_view message) {
  engine::Object* target = alive_.expired() ? nullptr : object.get();
  // Cleared before the send, so a handler that registers a new request keeps it.
  object = nullptr;
  alive_.reset();
  if (!target || target->is_destroying()) return false;
  target->send_message(message);
  return true;
}
