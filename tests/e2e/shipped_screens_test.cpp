// What a child meets on the shipped screens. No button a player can press does nothing. A
// child's screen shows at most one ad surface the child did not ask for (the banner, a
// promotion, a button to the publisher's pages), and every ad a child may choose to watch (the
// coin video, the video and interstitial locks) carries the video sign. Nothing drawn as a
// button ignores a finger. Every promotion, on any screen, carries the "Ad" mark, and no list cuts
// the mark off. Screens are checked as the game opens them, with the ad manager
// of the start-up scene running, and with their popups and later pages shown too.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdk/AdNetworks.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "shell/scenes/Back_ToMainPage.h"
#include "tests/support/TestGame.h"

namespace {

using engine::Object;

// The publisher's pages, reached only through the grown-ups' corner, and the publisher's own
// ad test panel: promotions are what they are for.
const std::set<std::string> kParentsPages = {"Loading_MoreGames", "More_Games", "Featured_Apps",
                                             "Test_Ads"};
const std::set<std::string> kPromotionPages = {"Loading_MoreGames", "More_Games", "Featured_Apps"};
// Components that show the publisher's other apps.
const char* const kPromotionTypes[] = {"SelfCrossPromotionHandler", "NativeAdsHandler",
                                       "GifCrossPromotionHandler_Zel", "MoreGamesForCrossPromo_Zel",
                                       "MoreAppsHandler"};
// Entries that show an ad only when a child taps them.
const char* const kChosenAdTypes[] = {"RewardVideoAdCaller_Zel", "DestroyableRewardedAdCaller_Zel",
                                      "DestroyableInterstitialAdCaller_Zel"};
// Components that answer a press on their own (a list item dragged out onto the robot).
const char* const kPressedBy[] = {"Drag_Item", "Drag"};
// The panel behind the grown-ups' check: the menu's promotions live there, for parents.
const char* const kParentsPanel = "/Canvas/GrownUpsPanel";
// Popups and later pages of the shipped screens, shown one after the other by the checks.
const std::vector<std::pair<std::string, std::string>> kHidden = {
    {"Main_Menu", "/Canvas/GrownUpsPanel"},  {"Main_Menu", "/Canvas/PrivacyPopup"},
    {"Main_Menu", "/Canvas/MenuPanels"},     {"Selection", "/Canvas/Entries2"},
    {"Selection", "/Canvas/Entries3"},       {"Selection", "/Canvas/NotEnoughCoinPopup"},
    {"Selection", "/Canvas/CoinVideoPopup"},
};

bool has_any(const Object& o, const char* const* types, std::size_t n) {
  for (const auto& c : o.components())
    for (std::size_t i = 0; i < n; ++i)
      if (c->type_name() == types[i]) return true;
  return false;
}
bool is_promotion(const Object& o) {
  return has_any(o, kPromotionTypes, std::size(kPromotionTypes));
}
bool is_chosen_ad(const Object& o) {
  return has_any(o, kChosenAdTypes, std::size(kChosenAdTypes));
}

// A button that leads to a promotion: the publisher's store page or one of its pages.
bool leads_to_promotion(const engine::Button& b) {
  for (const auto& binding : b.on_click().bindings) {
    if (binding.method == "MoreGames" || binding.method == "OnClickMore_Game") return true;
    if (binding.method != "OnClickBackToHome" || !binding.target) continue;
    if (const auto* back = binding.target->get_component<Back_ToMainPage>())
      if (kPromotionPages.contains(back->SceneString)) return true;
  }
  return false;
}

void walk(Object& o, const std::function<void(Object&)>& visit) {
  if (!o.active_in_hierarchy()) return;
  visit(o);
  for (Object* c : o.children()) walk(*c, visit);
}
void each_shown(test::TestGame& t, const std::function<void(Object&)>& visit) {
  for (const auto& root : t.game().world().roots()) walk(*root, visit);
}
bool any_shown_in(Object& o, const std::function<bool(Object&)>& pred) {
  bool found = false;
  walk(o, [&](Object& x) { found = found || pred(x); });
  return found;
}
bool video_sign(Object& o) {
  if (o.name() == "VideoSign") return true;
  const auto* image = o.get_component<engine::Image>();
  return image && image->sprite() && image->sprite()->path.find("video") != std::string::npos;
}
std::string scene_of(test::TestGame& t) {
  return engine::SceneManager::of(t.game()).active_name();
}

// The scenes a player reaches, as the game opens them: start-up, privacy accepted, then each.
class ShippedScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    test::TestGame probe;
    for (const auto& s : engine::SceneManager::of(probe.game()).build().scenes())
      scenes_.push_back(s.name);
  }
  // Runs `check` on each scene as opened after the start-up scene, and again with each of its
  // popups and pages shown.
  using Check = std::function<void(test::TestGame&, const std::string& screen, bool parents)>;
  void for_each_screen(const Check& check) {
    for (const std::string& scene : scenes_) {
      if (scene == "Startup") continue;
      SCOPED_TRACE(scene);
      test::TestGame t;
      t.game().settings().set_int("PrivacyPolicy", 1);
      t.load("Startup");
      ASSERT_GE(t.seconds_until(10, [&] { return scene_of(t) == "Main_Menu"; }), 0);
      t.advance(5.0);  // the networks started, the banner loaded (three units tried)
      if (scene != "Main_Menu") {
        t.load(scene);
        t.advance(2.0);
      }
      check(t, scene + " as it opens", kParentsPages.contains(scene));
      for (const auto& [where, path] : kHidden) {
        if (where != scene) continue;
        Object* hidden = t.find(path);
        ASSERT_NE(hidden, nullptr) << path;
        const bool was = hidden->active_self();
        hidden->set_active(true);
        t.advance(1.0);
        check(t, scene + " with " + path, kParentsPages.contains(scene) || path == kParentsPanel);
        hidden->set_active(was);
        t.step();
      }
    }
  }
  std::vector<std::string> scenes_;
};

TEST_F(ShippedScreens, NoButtonAPlayerCanPressDoesNothing) {
  int pressable = 0;
  for_each_screen([&](test::TestGame& t, const std::string& screen, bool) {
    engine::Input& input = t.input();
    for (engine::Button* b : t.game().world().find_components<engine::Button>()) {
      Object& o = b->object();
      if (!b->is_active_and_enabled() || !b->interactable()) continue;
      // Only what a finger reaches counts: a button under a popup is the popup's business.
      const auto middle = input.locate(o);
      if (!middle || input.hit_test(*middle) != &o) continue;
      ++pressable;
      EXPECT_TRUE(!b->on_click().empty() || b->listener_count() > 0 ||
                  has_any(o, kPressedBy, std::size(kPressedBy)))
          << screen << ": " << o.path() << " has nothing to do when pressed";
    }
  });
  EXPECT_GT(pressable, 50);
}

TEST_F(ShippedScreens, AChildsScreenShowsAtMostOneAdItDidNotAskFor) {
  int banners = 0, chosen = 0;
  for_each_screen([&](test::TestGame& t, const std::string& screen, bool parents) {
    if (parents) return;
    std::vector<std::string> surfaces;
    each_shown(t, [&](Object& o) {
      const auto* b = o.get_component<engine::Button>();
      if (o.name().starts_with(engine::AdNetworks::kBannerPrefix)) {
        surfaces.push_back(o.path());
        ++banners;
      } else if (is_promotion(o) || (b && leads_to_promotion(*b))) {
        surfaces.push_back(o.path());
      }
      if (is_chosen_ad(o)) {
        ++chosen;
        EXPECT_TRUE(any_shown_in(o, video_sign)) << screen << ": " << o.path();
      }
    });
    EXPECT_LE(surfaces.size(), 1u) << screen << ": " << testing::PrintToString(surfaces);
    if (screen == "Main_Menu as it opens") {
      EXPECT_EQ(surfaces.size(), 1u) << "the banner, and nothing else of the kind";
    }
  });
  EXPECT_GT(banners, 0) << "the check saw the banner it counts";
  EXPECT_GE(chosen, 6) << "and the coin video and the video and interstitial locks";
}

TEST_F(ShippedScreens, EveryPromotionCarriesTheAdMark) {
  int promotions = 0;
  for_each_screen([&](test::TestGame& t, const std::string& screen, bool) {
    // On the publisher's own pages a way from one to the next is no promotion of its own.
    const bool promotion_page = kPromotionPages.contains(scene_of(t));
    each_shown(t, [&](Object& o) {
      const auto* b = o.get_component<engine::Button>();
      const bool promo_button = !promotion_page && b && leads_to_promotion(*b);
      if (!is_promotion(o) && !promo_button) return;
      // A panel shows something of its own or nothing at all (a prefetcher, an empty feed).
      const bool shows = any_shown_in(o, [](Object& x) {
        const auto* i = x.get_component<engine::Image>();
        const auto* r = x.get_component<engine::RawImage>();
        return (i && i->sprite()) || (r && r->texture());
      });
      if (!shows && !promo_button) return;
      ++promotions;
      // A slideshow's mark sits on the button it fills.
      Object& around = promo_button || !o.parent() ? o : *o.parent();
      EXPECT_TRUE(any_shown_in(around, [](Object& x) { return x.name() == "AdBadge"; }))
          << screen << ": " << o.path();
    });
  });
  EXPECT_GE(promotions, 4) << "the corner's two, the list, the slides";
}

TEST_F(ShippedScreens, NothingDrawnAsAButtonIgnoresAFinger) {
  int drawn = 0;
  for_each_screen([&](test::TestGame& t, const std::string& screen, bool) {
    each_shown(t, [&](Object& o) {
      const auto* image = o.get_component<engine::Image>();
      if (!image || !image->sprite() || image->sprite()->path.find("ui_btn_") == std::string::npos)
        return;
      ++drawn;
      bool pressable = false;
      for (Object* at = &o; at && !pressable; at = at->parent())
        pressable = at->get_component<engine::Button>() != nullptr;
      EXPECT_TRUE(pressable) << screen << ": " << o.path() << " looks like a button";
    });
  });
  EXPECT_GT(drawn, 50);
}

TEST_F(ShippedScreens, NoListCutsOffAnAdMark) {
  int marks = 0;
  for_each_screen([&](test::TestGame& t, const std::string& screen, bool) {
    for (engine::ScrollRect* list : t.game().world().find_components<engine::ScrollRect>()) {
      Object& shown = list->object();
      const auto* frame = shown.get_component<engine::RectTransform>();
      if (!frame || !shown.active_in_hierarchy()) continue;
      const engine::Rect area = frame->screen_rect();
      walk(shown, [&](Object& o) {
        const auto* mark = o.get_component<engine::RectTransform>();
        if (o.name() != "AdBadge" || !mark) return;
        ++marks;
        const engine::Rect r = mark->screen_rect();
        constexpr float kSlack = 0.5f;
        EXPECT_TRUE(r.x >= area.x - kSlack && r.y >= area.y - kSlack &&
                    r.x + r.w <= area.x + area.w + kSlack && r.y + r.h <= area.y + area.h + kSlack)
            << screen << ": " << o.path() << " reaches past the list it is shown in";
      });
    }
  });
  EXPECT_GE(marks, 3) << "the More Games list's rows";
}

}  // namespace
