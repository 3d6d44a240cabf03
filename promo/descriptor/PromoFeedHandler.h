// PromoFeedHandler: what the self cross-promotion panel, the more-apps page and the native-ad
// card share: the cached descriptor, the once-per-process update check, the descriptor and
// picture downloads and the version rule that decides whether a download replaces the cache.
// Each panel is a subclass with its feed's names and its own display routine `updateUI`.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/time/Routine.h"
#include "promo/descriptor/CrossPromoDescriptor.h"

namespace promo {

class PromoFeedHandler : public engine::Component {
 public:
  bool SplashLoadCrossPromotion = false;
  bool logOn = false;
  // The current descriptor; null when none was loaded or the cached one does not parse.
  std::shared_ptr<CrossPromoDescriptor> _currentDesc;

  // Reads the settings file into `_currentDesc` (null when it does not parse).
  void loadConfig();
  // loadConfig() and the display routine; a settings file that no longer parses is replaced
  // by the next download, as if there were none.
  void open_cache();
  // Sets the class's `_updatesChecked` and starts DownloadJsonDescriptor().
  void checkForUpdates();
  engine::Routine<> DownloadJsonDescriptor();
  // Fetches entry `index`'s picture into its picture file; true on success.
  engine::Routine<bool> downloadImage(int32_t index);
  // Opens the store page of `id`; each call makes its own action.
  std::function<void()> getBtnAction(const std::string& id);
  // The display routine; `forceReplace` downloads every picture again.
  virtual engine::Routine<> updateUI(bool forceReplace) = 0;

  const FeedNames& feed() const { return feed_; }
  const std::string& descriptor_address() const { return configFileUrl; }
  std::string settings_file() const;
  std::string picture_file(int index) const;
  bool settings_exist() const;

 protected:
  explicit PromoFeedHandler(const FeedNames& feed) : feed_(feed) {}
  // The class-wide flag of the concrete panel.
  virtual bool& updates_checked() = 0;
  // Applies a downloaded descriptor (the feed's `updateMoreAppsPage` or `updateNativeAds`).
  engine::Routine<> apply_descriptor(std::string responseJson);
  // The checked bytes of `item`'s picture (a PNG or JPEG within the caps); nothing, with the
  // reason logged, when there are none.
  engine::Routine<std::optional<std::string>> download_picture(AppItem item);
  // Downloads picture `index` through a RoutineWithResult; logs "<prefix>: Failded to load
  // image" and gives false on failure.
  engine::Routine<bool> fetch_picture(int index);
  // Every picture missing from the cache, or all of them with `forceReplace`, one at a time.
  engine::Routine<> picture_pass(bool forceReplace);
  const std::string& own_package_id() const;
  void log_info(const std::string& line) const;
  void log_error(const std::string& line) const;
  std::string prefixed(const char* text) const { return std::string(feed_.prefix) + text; }

  // Private to the feed in scene terms; set when the component starts.
  std::string configFileUrl;

  template <class T>
  static void register_feed_fields(engine::TypeBuilder<T>& b) {
    b.template field<bool>("SplashLoadCrossPromotion", &T::SplashLoadCrossPromotion)
        .template field<bool>("logOn", &T::logOn);
  }

 private:
  const FeedNames& feed_;
};

}  // namespace promo
