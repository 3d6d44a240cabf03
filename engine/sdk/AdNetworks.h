// AdNetworks: the local simulated ad network behind both SDK stand-ins. It decides every load
// from the profile (fill, real-time delay, error), queues SDK events and hands them to the game
// between frames on the main thread, shows full-screen ads and banners as overlays built from
// the engine's UI pieces, and records every SDK call and event for the state dump's "ads".
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Subsystem.h"
#include "engine/sdk/AdProfile.h"

namespace engine {

class AdMob;
class Game;
class IronSource;
class Object;

// Where a banner sits and how big it is, in the canvas's reference units (1280 x 720).
struct BannerPlacement {
  enum class Anchor { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
  Anchor anchor = Anchor::Bottom;
  float width = 640;  // 0: the full width of the screen
  float height = 100;
  std::string size_name = "BANNER";
};

// One full-screen ad to show.
struct FullScreenAd {
  std::string network;
  AdFormat format = AdFormat::Interstitial;
  std::string unit;
  double close_seconds = 2;
  double watch_seconds = 0;  // rewarded: the video runs this long before the reward
  // Called between frames: when the reward is earned (rewarded only), and when the ad closes
  // (`rewarded` tells whether the reward had been earned).
  std::function<void()> on_reward{};
  std::function<void(bool rewarded)> on_closed{};
};

class AdNetworks final : public Subsystem {
 public:
  static constexpr ServiceInfo kService{"engine::AdNetworks", "engine::install_sdk(game, profile)"};

  AdNetworks(Game& game, AdProfile profile);
  ~AdNetworks() override;

  static AdNetworks* of(Game& game);

  AdMob& admob() { return *admob_; }
  IronSource& ironsource() { return *ironsource_; }
  const AdProfile& profile() const { return profile_; }
  Game& game() { return game_; }

  // A load's outcome as the profile decides it; counts the unit's loads for "after:N".
  struct LoadOutcome {
    bool filled = true;
    double delay = 0;
    int error_code = 0;
    std::string error_message;
    const FillRule* rule = nullptr;
  };
  LoadOutcome decide_load(const std::string& network, const std::string& unit, AdFormat format);

  // Runs `event` between frames once `delay` seconds of real time have passed.
  void post(double delay, std::function<void()> event);
  // One entry of the "ads" section; "at" (real time) is added.
  void record(nlohmann::json entry);
  const std::vector<nlohmann::json>& records() const { return records_; }

  // Full-screen ads: one at a time. False (and nothing shown) when one is already up.
  bool show_full_screen(FullScreenAd ad);
  bool full_screen_showing() const { return showing_ != nullptr; }
  // The close button: closes the ad once its close button is showing; false otherwise.
  bool close_full_screen();
  bool close_button_visible() const;

  // Banners by an id the SDK chooses; showing one again moves it.
  int create_banner(const std::string& network, const std::string& unit, BannerPlacement place);
  void set_banner_visible(int id, bool visible);
  void destroy_banner(int id);
  bool banner_visible(int id) const;

  // A token that SDK objects outliving this game check before touching it.
  std::weak_ptr<int> alive() const { return alive_; }

  void late_update() override;
  void end_of_frame() override;
  void write_state(nlohmann::json& root) const override;

  // Object names of the overlays, for scripts and tests.
  static constexpr const char* kOverlayName = "AdOverlay";
  static constexpr const char* kCloseName = "Close";
  static constexpr const char* kBannerPrefix = "AdBanner";

 private:
  struct Pending {
    double due = 0;
    uint64_t order = 0;
    std::function<void()> event;
  };
  struct Showing;
  struct Banner {
    std::string network;
    std::string unit;
    BannerPlacement place;
    Ref<Object> view;
  };

  void build_overlay(Showing& s);
  void finish_full_screen();
  Object& build_banner_view(int id, const Banner& b);

  Game& game_;
  AdProfile profile_;
  std::unique_ptr<AdMob> admob_;
  std::unique_ptr<IronSource> ironsource_;
  std::vector<Pending> pending_;
  uint64_t next_order_ = 0;
  std::vector<nlohmann::json> records_;
  std::map<std::string, int> loads_;  // "network|unit|format" -> loads asked so far
  std::unique_ptr<Showing> showing_;
  std::map<int, Banner> banners_;
  int next_banner_ = 1;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace engine
