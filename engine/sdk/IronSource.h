// IronSource: the stand-in for the ironSource network's SDK, with the surface the game's adapter
// uses: consent, initialisation with an app key, interstitial load/ready/show, rewarded video
// availability/show (the SDK loads rewarded videos by itself once started), a smart banner at
// the top or bottom, and one handler per event. Answers come from the simulated network
// (AdNetworks); every event arrives between frames on the main thread.
#pragma once

#include <functional>
#include <string>

namespace engine {

class AdNetworks;

struct IronSourceError {
  int code = 0;
  std::string description;
};

struct IronSourcePlacement {
  std::string placement_name = "DefaultRewardedVideo";
  std::string reward_name = "Coins";
  int reward_amount = 1;
};

enum class IronSourceBannerPosition { Top, Bottom };

struct IronSourceEvents {
  std::function<void(bool)> rewarded_video_availability_changed;
  std::function<void()> rewarded_video_opened;
  std::function<void()> rewarded_video_closed;
  std::function<void()> rewarded_video_started;
  std::function<void()> rewarded_video_ended;
  std::function<void(const IronSourcePlacement&)> rewarded_video_rewarded;
  std::function<void(const IronSourceError&)> rewarded_video_show_failed;
  std::function<void(const IronSourcePlacement&)> rewarded_video_clicked;
  std::function<void()> interstitial_ready;
  std::function<void(const IronSourceError&)> interstitial_load_failed;
  std::function<void()> interstitial_show_succeeded;
  std::function<void(const IronSourceError&)> interstitial_show_failed;
  std::function<void()> interstitial_clicked;
  std::function<void()> interstitial_opened;
  std::function<void()> interstitial_closed;
  std::function<void()> banner_loaded;
  std::function<void(const IronSourceError&)> banner_load_failed;
  std::function<void()> banner_clicked;
  std::function<void()> banner_screen_presented;
  std::function<void()> banner_screen_dismissed;
  std::function<void()> banner_left_application;
};

class IronSource {
 public:
  // How long the SDK waits before it tries again to load a rewarded video that did not fill.
  static constexpr double kRewardedRetrySeconds = 30;

  explicit IronSource(AdNetworks& networks) : networks_(networks) {}

  // Handlers; setting one replaces the one before, so registering twice never doubles events.
  IronSourceEvents events;

  void set_consent(bool consent);
  bool consent() const { return consent_; }
  // The network's key-value settings, given before init; "is_child_directed" "true" tells it the
  // audience is children.
  void set_meta_data(const std::string& key, const std::string& value);
  static constexpr const char* kChildDirectedKey = "is_child_directed";
  // Starts the SDK with the app key; later calls are recorded and change nothing.
  void init(const std::string& app_key);
  bool initialized() const { return initialized_; }

  void load_interstitial();
  bool is_interstitial_ready() const { return interstitial_ready_; }
  void show_interstitial();

  bool is_rewarded_video_available() const { return rewarded_available_; }
  void show_rewarded_video();

  void load_banner(IronSourceBannerPosition position);
  void display_banner();
  void hide_banner();
  void destroy_banner();
  bool banner_visible() const;

 private:
  void load_rewarded();
  void set_rewarded_available(bool available);
  // An event between frames, dropped when the game is gone.
  void deliver(std::function<void()> event, double delay = 0);

  AdNetworks& networks_;
  std::string app_key_;
  bool consent_ = false;
  bool child_directed_ = false;
  bool initialized_ = false;
  bool interstitial_loading_ = false;
  bool interstitial_ready_ = false;
  bool rewarded_loading_ = false;
  bool rewarded_available_ = false;
  int banner_ = 0;
};

}  // namespace engine
