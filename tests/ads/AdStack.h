// AdStack: the headless game with the whole advertising stack of the start-up scene in a small
// fixture scene (tests/fixtures/ads/ads.scene.json), a fast ad-network profile, and helpers to
// start the networks, read the SDK records of the state dump and close the shown ad.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/config/AssignAdIds_Zel.h"
#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/platform/SettingsStore.h"
#include "engine/sdk/AdMob.h"
#include "engine/sdk/AdNetworks.h"
#include "engine/sdk/IronSource.h"
#include "tests/support/TestGame.h"

namespace test {

class AdStack {
 public:
  static constexpr const char* kScene = "tests/fixtures/ads/ads.scene.json";

  explicit AdStack(const std::function<void(app::RunOptions&)>& configure = {})
      : game_([&](app::RunOptions& o) {
          o.config = "tests/fixtures/ads/config.json";
          if (configure) configure(o);
        }) {}

  TestGame& t() { return game_; }
  engine::Game& game() { return game_.game(); }
  engine::AdNetworks& networks() { return *engine::AdNetworks::of(game()); }
  AssignAdIds_Zel& manager() { return *AssignAdIds_Zel::instance; }

  // Loads the fixture; `before` runs on the stored settings first (they are read at creation).
  void load(const std::function<void(engine::SettingsStore&)>& before = {}) {
    if (before) before(game().settings());
    game_.load(kScene);
  }
  // The privacy acceptance: CallAdsNow, then time for both SDKs to start and load.
  void start_networks(double settle = 1.8) {
    call("/AdManager/AdsInitilizer", "AdsInitilizer", "CallAdsNow");
    game_.advance(settle);
  }
  void call(const std::string& path, const std::string& type, const std::string& op,
            const engine::Value& arg = {}) {
    engine::Component* c = game_.at(path).get_component(type);
    if (!c) throw std::runtime_error("AdStack: no " + type + " at " + path);
    c->type().find_op(op)->call(*c, arg);
  }
  // Taps the full-screen ad's close button once it shows (false when there is none yet).
  bool close_ad() {
    if (!networks().close_button_visible()) return false;
    game_.tap(std::string("/") + engine::AdNetworks::kOverlayName + "/" +
              engine::AdNetworks::kCloseName);
    game_.advance(0.1);
    return true;
  }
  // SDK records with `key` equal to `value` ("call": "load", "overlay": "shown", ...).
  std::vector<nlohmann::json> records(const std::string& key, const std::string& value) {
    std::vector<nlohmann::json> out;
    for (const auto& r : networks().records())
      if (r.contains(key) && r[key] == value) out.push_back(r);
    return out;
  }
  int toasts(const std::string& text) {
    int n = 0;
    const auto state = game_.state();
    for (const auto& toast : state["toasts"]) n += toast["text"] == text;
    return n;
  }
  int log_count(const std::string& text) {
    int n = 0;
    for (const auto& l : game().log().lines()) n += l.find(text) != std::string::npos;
    return n;
  }
  int coins() { return game().settings().get_int("HighsSore", 0); }

 private:
  TestGame game_;
};

}  // namespace test
