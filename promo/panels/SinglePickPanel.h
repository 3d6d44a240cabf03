// SinglePickPanel: the self cross-promotion panel and the native-ad card share their start-up
// (advertising allowed by the remote "showAds" value or the ad manager's testing mode) and the
// random pick of one app whose picture and store link they show. Each is a subclass with its
// feed and its display routine.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "engine/core/Ref.h"
#include "promo/descriptor/PromoFeedHandler.h"

namespace engine {
class Button;
class Image;
class Sprite;
}  // namespace engine

namespace promo {

class SinglePickPanel : public PromoFeedHandler {
 public:
  engine::Ref<engine::Image> PromoImage;
  engine::Ref<engine::Button> PlayBtn;
  int32_t randomNumberofApps = 0;
  std::string id;

  void start() override;

 protected:
  explicit SinglePickPanel(const FeedNames& feed) : PromoFeedHandler(feed) {}
  // The configured descriptor address of this feed.
  virtual const std::string& configured_address() = 0;
  // Chooses an app at random, shows its picture (or hides the panel for the running app's own
  // entry or an empty list) and points every button at its store page.
  void show_random_app(std::initializer_list<engine::Button*> buttons);
  // The picture of entry `index` through the feed's path class.
  virtual std::shared_ptr<engine::Sprite> sprite_of(int index) = 0;

  template <class T>
  static void register_panel_fields(engine::TypeBuilder<T>& b) {
    register_feed_fields(b);
    b.template field<engine::Ref<engine::Image>>("PromoImage", &T::PromoImage)
        .template field<engine::Ref<engine::Button>>("PlayBtn", &T::PlayBtn)
        .template op<void>("checkForUpdates", &T::checkForUpdates)
        .template op<void>("loadConfig", &T::loadConfig);
  }
};

// Advertising allowed: the remote "showAds" value, or the ad manager in its testing mode.
bool promotions_allowed(engine::Game& game);

}  // namespace promo
