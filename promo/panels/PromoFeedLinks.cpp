#include "promo/panels/PromoFeedLinks.h"

#include "engine/core/Game.h"
#include "engine/core/Subsystem.h"
#include "engine/platform/Http.h"
#include "engine/platform/JsonReader.h"

namespace promo {

namespace {

// The links live as long as their game, as a subsystem that takes no part in the frame.
class FeedLinksOfGame final : public engine::Subsystem {
 public:
  static constexpr engine::ServiceInfo kService{"promo::PromoFeedLinks",
                                                "promo::PromoFeedLinks::of(game)"};
  PromoFeedLinks links;
};

// What the HTTP client would request: the configuration says so at load, not at the first fetch.
void read_link(const engine::JsonValue& v, std::string& out) {
  if (!v->is_string()) v.fail("expected a string");
  std::string link = v->get<std::string>();
  if (!link.empty() && !engine::Http::allowed(link))
    v.fail("expected an http:// or https:// address, or \"\" for none");
  out = std::move(link);
}

}  // namespace

engine::ConfigKeyReaders PromoFeedLinks::config_keys() {
  engine::ConfigKeyReaders keys;
  for (auto [key, member] :
       {std::pair{"selfCrossPromoLink", &self_cross_promo}, std::pair{"moreAppsLink", &more_apps},
        std::pair{"nativeAdsLink", &native_ads}, std::pair{"gifAdsDropboxLink", &gif_ads}})
    keys.emplace(key, [out = member](const engine::JsonValue& v) { read_link(v, *out); });
  return keys;
}

PromoFeedLinks& PromoFeedLinks::of(engine::Game& game) {
  if (auto* held = game.subsystem<FeedLinksOfGame>()) return held->links;
  return game.add_subsystem<FeedLinksOfGame>().links;
}

}  // namespace promo
