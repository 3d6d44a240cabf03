// CheckInternetConnectivity_Zel: whether the internet is really reachable before an ad caller asks
// a network. It pings the configured target and calls the asker back with a verdict and the ping:
// true only when the ping answered within 119 ms and before the budget ran out. The budget grows
// by game frame time, so it stands still while the game is paused. The first checker created is
// the one everyone uses; a second request while one runs is dropped.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/ClassInstance.h"
#include "engine/core/Component.h"
#include "engine/time/Routine.h"

namespace engine {
class Ping;
class TypeRegistry;
}  // namespace engine

class CheckInternetConnectivity_Zel : public engine::Component {
 public:
  using Callback = std::function<void(bool, std::shared_ptr<engine::Ping>)>;
  // Slower replies than this count as no internet.
  static constexpr int kMaxReplyMs = 119;
  static constexpr double kPollSeconds = 0.05;

  static constexpr const char* kInstanceName = "CheckInternetConnectivity_Zel";
  static inline engine::ClassInstance<CheckInternetConnectivity_Zel> _instance;

  float timeOut = 1.0f;

  void awake() override;

  // Checks the configured target; dropped (no callback ever) while a check runs.
  void CheckInternetConnection(Callback callback);
  // Checks any address, busy or not.
  void CheckPing(const std::string& ip, Callback callback);
  engine::Routine<> StartPing(std::string ip, Callback callback);
  void PingFinished(std::shared_ptr<engine::Ping> ping, const Callback& callback);

  bool busy() const { return busy_; }
  float temp_time() const { return tempTime; }

  static void register_type(engine::TypeRegistry& types);

 private:
  float tempTime = 0;
  bool busy_ = false;
};
