// APICheck: classifies the device by its model name and the operating system's API level under a
// numbered scenario, and keeps the last answer in `IsChinaMobile`. Scene bindings may call it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/ClassInstance.h"
#include "engine/core/Component.h"
#include "engine/core/PerGame.h"

namespace engine {
class TypeRegistry;
}

class APICheck : public engine::Component {
 public:
  // The level reported when the operating-system text carries none.
  static constexpr int kFallbackLevel = 29;

  static constexpr const char* kInstanceName = "APICheck";
  static inline engine::ClassInstance<APICheck> instance;
  static engine::PerGame<bool> IsChinaMobile;

  std::vector<std::string> DeviceNames;

  void awake() override;

  bool CheckChinaMobile(int AdsScnario);
  int GetSDKLevel();
  // The scenario table on its own, for the device check and its tests.
  static bool scenario_result(int scenario, int api_level, bool name_matches);

  static void register_type(engine::TypeRegistry& types);

 private:
  bool name_matches() const;
};
