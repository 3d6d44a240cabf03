/*
 * Runs a ping as a polling routine and reports one verdict. Both entry points start StartPing,
 * which polls until the reply arrives or the budget is spent, then hands over to PingFinished to
 * judge, reset the shared tempTime and busy_, and call back.
 */
#include "ads/connectivity/CheckInternetConnectivity_Zel.h"

#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Network.h"
#include "engine/time/Waits.h"

void CheckInternetConnectivity_Zel::awake() {
  // A later checker does not replace a living first one.
  if (!_instance) _instance = this;
}

void CheckInternetConnectivity_Zel::CheckInternetConnection(Callback callback) {
  if (busy_) return;
  busy_ = true;
  // The platform configuration's target ("pingTarget"): no shipped build pings a public address.
  start_routine(StartPing(game().network().ping_target(), std::move(callback)),
                "CheckInternetConnectivity_Zel.StartPing");
}

void CheckInternetConnectivity_Zel::CheckPing(const std::string& ip, Callback callback) {
  start_routine(StartPing(ip, std::move(callback)), "CheckInternetConnectivity_Zel.StartPing");
}

engine::Routine<> CheckInternetConnectivity_Zel::StartPing(std::string ip, Callback callback) {
  auto ping = game().network().ping(ip);
  co_await engine::wait_realtime(kPollSeconds);
  while (!ping->is_done() && tempTime < timeOut) {
    tempTime += static_cast<float>(game().clock().delta_time());
    co_await engine::wait_realtime(kPollSeconds);
  }
  PingFinished(ping, callback);
}

void CheckInternetConnectivity_Zel::PingFinished(std::shared_ptr<engine::Ping> ping,
                                                 const Callback& callback) {
  // The state is reset before the callback runs, so the callback may start another check at once
  // without it being dropped.
  busy_ = false;
  const float used = tempTime;
  tempTime = 0;
  bool verdict = true;
  // A spent budget fails even if the reply has arrived meanwhile. Otherwise 119 ms passes, while
  // 120 ms or a negative time fails.
  if (used >= timeOut)
    verdict = false;
  else if (!ping->is_done() || ping->time() < 0 || ping->time() > kMaxReplyMs)
    verdict = false;
  if (callback) callback(verdict, ping);
}

void CheckInternetConnectivity_Zel::register_type(engine::TypeRegistry& types) {
  types.add<CheckInternetConnectivity_Zel>("CheckInternetConnectivity_Zel")
      .field("timeOut", &CheckInternetConnectivity_Zel::timeOut);
}
