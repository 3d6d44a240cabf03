// The selection screen opens every game through its own loading screen: a free card at once, a
// locked one once its lock is bought; the tap-to-continue control then lets the game in.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/SettingsStore.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toasts.h"
#include "engine/ui/UiSystem.h"
#include "shell/selection/Level_Lock.h"
#include "shell/selection/SelectionPages.h"
#include "tests/support/ScreenBounds.h"
#include "tests/support/TestGame.h"

namespace {

struct Card {
  const char* entry;    // object name under /Canvas/Entries
  const char* loading;  // the loading screen the card opens
  const char* game;     // the scene the loading screen lets in
  bool locked;
  // An ad lock opened on an earlier visit (its stored key), or null.
  const char* ad_unlocked = nullptr;
};

std::string active(test::TestGame& t) {
  return engine::SceneManager::of(t.game()).active_name();
}

TEST(SelectionGames, EveryCardOpensItsGameThroughItsLoadingScreen) {
  const Card cards[] = {
      {"Build", "Loading_Assembler", "Assembler", false},
      {"ArmorUp", "Loading_Armor", "Armor", true},
      {"Paint", "Loading_Colouring", "Colouring", false},
      {"RobotShow", "Loading_Screen", "Demo", false, "Video_RobotShow"},
  };
  for (const Card& c : cards) {
    SCOPED_TRACE(c.entry);
    test::TestGame t;
    t.game().settings().set_int("HighsSore", 500);
    if (c.ad_unlocked) t.game().settings().set_int(c.ad_unlocked, 3);
    t.load("Selection");
    t.advance(1.5);  // the cards have popped in
    const std::string card = std::string("/Canvas/Entries/") + c.entry;
    if (c.locked) {
      t.tap(card + "/Lock_" + c.entry);
      t.advance(0.2);
      ASSERT_EQ(t.find(card + "/Lock_" + c.entry), nullptr) << "the lock was bought";
    }
    t.tap(card);
    t.advance(1.0);  // the back button's 0.8 s, then the loading screen
    ASSERT_EQ(active(t), c.loading);
    t.advance(6.0);  // bar filled (about 2.2 s) and the 3 s pause: tap-to-continue shows
    t.tap("/Canvas/TapToContinue");
    t.advance(0.5);
    EXPECT_EQ(active(t), c.game);
    EXPECT_FALSE(t.log_contains("Exception"));
  }
}

}  // namespace

// The assembler's way on to the armor scene is the selection's armor lock under another roof:
// a lock object of the same name, so the armor is never open for free from there.
TEST(SelectionGames, TheAssemblersArmorButtonSharesTheArmorCardsLock) {
  test::TestGame t;
  t.load("Assembler");
  t.find("/Canvas/WayOn")->set_active(true);  // the finished robot's stage
  t.advance(1.5);
  const std::string lock = "/Canvas/WayOn/ArmorButton/Lock_ArmorUp";
  t.tap(lock);
  t.advance(0.2);
  EXPECT_NE(t.find(lock), nullptr) << "no coins, still locked";
  EXPECT_TRUE(t.log_contains("Not Enough Coin"));
  t.game().settings().set_int("HighsSore", 60);
  t.tap(lock);
  t.advance(0.2);
  EXPECT_EQ(t.find(lock), nullptr);
  EXPECT_EQ(t.game().settings().get_int("HighsSore"), 10);
  EXPECT_EQ(t.game().settings().get_int("Lock_ArmorUp"), 1);
}

namespace {

// A tap on a card's name pill is a tap on the card, whatever lies over the card: its coin lock,
// its interstitial or video lock, or nothing. Checked on the shipped selection and show screens.
TEST(SelectionGames, APillReachesWhatTheMiddleOfItsCardReaches) {
  struct Page {
    const char* scene;
    const char* more;  // the button that turns to this page, or null
    const char* entries;
  };
  for (const Page& p : {Page{"Selection", nullptr, "/Canvas/Entries"},
                        Page{"Selection", "/Canvas/Entries/MoreButton", "/Canvas/Entries2"},
                        Page{"Selection", nullptr, "/Canvas/Entries3"},
                        Page{"Demo_Selection", nullptr, "/Canvas/Entries"}}) {
    SCOPED_TRACE(p.entries);
    test::TestGame t;
    t.load(p.scene);
    if (std::string(p.entries) == "/Canvas/Entries3") {
      t.find("/Canvas/Entries")->set_active(false);
      t.find("/Canvas/Entries3")->set_active(true);
    }
    t.advance(1.5);
    if (p.more) {
      t.tap(p.more);
      t.advance(1.5);
    }
    auto* ui = t.game().subsystem<engine::UiSystem>();
    int pills = 0;
    for (engine::Object* card : t.find(p.entries)->children()) {
      engine::Object* pill = card->find_child("Title");
      if (!pill) continue;
      ++pills;
      SCOPED_TRACE(card->name());
      const auto at_pill = ui->locate(*pill), at_card = ui->locate(*card);
      ASSERT_TRUE(at_pill && at_card);
      engine::Object* expected = ui->hit_test(*at_card);
      ASSERT_NE(expected, nullptr);
      EXPECT_EQ(ui->hit_test(*at_pill), expected) << expected->path();
    }
    EXPECT_GE(pills, 2);
  }
}

TEST(SelectionGames, ATapOnAPillOpensItsCard) {
  struct Case {
    const char* scene;
    const char* turn;  // the page turn before the tap, or null
    const char* pill;
    const char* opens;
  };
  for (const Case& c : {
           Case{"Selection", "/Canvas/Entries/MoreButton", "/Canvas/Entries2/Runner/Title",
                "Loading_Runner"},
           Case{"Demo_Selection", nullptr, "/Canvas/Entries/WatchAgain/Title", "Loading_Screen"},
           // More shows is one more show, not the selection screen again.
           Case{"Demo_Selection", nullptr, "/Canvas/Entries/MoreShows/Title", "Robot_Face"},
       }) {
    SCOPED_TRACE(c.pill);
    test::TestGame t;
    t.load(c.scene);
    t.advance(1.5);
    if (c.turn) {
      t.tap(c.turn);
      t.advance(1.5);
    }
    t.tap(c.pill);
    t.advance(1.0);
    EXPECT_EQ(active(t), c.opens);
  }
}

TEST(SelectionGames, ALockedCardsPillRefusesOrSellsAsTheLockDoes) {
  test::TestGame t;
  t.game().settings().set_int("HighsSore", 20);
  t.load("Selection");
  t.advance(1.5);
  const std::string pill = "/Canvas/Entries/ArmorUp/Title";
  t.tap(pill);
  t.advance(0.5);
  EXPECT_TRUE(t.find("/Canvas/NotEnoughCoinPopup")->active_self()) << "20 coins, price 50";
  EXPECT_NE(t.find("/Canvas/Entries/ArmorUp/Lock_ArmorUp"), nullptr);
  EXPECT_EQ(active(t), "Selection");
  t.tap("/Canvas/NotEnoughCoinPopup/Panel/CloseButton");
  t.advance(0.5);

  t.game().settings().set_int("HighsSore", 60);
  t.tap(pill);
  t.advance(0.2);
  EXPECT_EQ(t.find("/Canvas/Entries/ArmorUp/Lock_ArmorUp"), nullptr) << "bought from its pill";
  EXPECT_EQ(t.game().settings().get_int("HighsSore"), 10);
  t.tap(pill);
  t.advance(1.0);
  EXPECT_EQ(active(t), "Loading_Armor");
}

// Back from a game, the child sees the cards it picked from; Home and Play start on page 1.
TEST(SelectionGames, ComingBackShowsThePageTheCardWasPickedFrom) {
  test::TestGame t;
  t.game().settings().set_int("PrivacyPolicy", 1);
  t.load("Selection");
  t.advance(1.5);
  t.tap("/Canvas/Entries/MoreButton");
  t.advance(1.0);
  t.tap("/Canvas/Entries2/Runner");
  t.advance(1.0);
  ASSERT_EQ(active(t), "Loading_Runner");
  t.load("Selection");  // as the game's back button does
  t.advance(1.0);
  EXPECT_TRUE(t.find("/Canvas/Entries2")->active_self());
  EXPECT_FALSE(t.find("/Canvas/Entries")->active_self());
  t.tap("/Canvas/Entries2/BackPage");
  t.advance(0.5);
  EXPECT_TRUE(t.find("/Canvas/Entries")->active_self());
  t.tap("/Canvas/Entries/MoreButton");
  t.advance(0.5);
  t.tap("/Canvas/BackButton");
  t.advance(1.0);
  ASSERT_EQ(active(t), "Main_Menu");
  t.tap("/Canvas/PlayButton");
  t.advance(1.0);
  ASSERT_EQ(active(t), "Selection");
  EXPECT_TRUE(t.find("/Canvas/Entries")->active_self());
  EXPECT_FALSE(t.find("/Canvas/Entries2")->active_self());
}

}  // namespace

namespace {

// A refused coin lock shows its popup and the short toast together; the toast covers none of
// the popup's buttons and nothing else a child can tap.
TEST(SelectionGames, TheNotEnoughCoinToastCoversNoButtonOfThePopupOrTheScreen) {
  test::TestGame t;
  t.load("Selection");
  t.advance(0.5);
  Level_Lock* lock = nullptr;
  for (Level_Lock* l : t.game().world().find_components<Level_Lock>())
    if (!lock && l->_CoinToUnlock > 0 && l->object().active_in_hierarchy()) lock = l;
  ASSERT_NE(lock, nullptr) << "the shipped selection has a coin lock";
  t.tap(lock->object().path());
  t.advance(0.4);  // the popup has scaled in
  engine::Object* popup = lock->Popup.get();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->active_in_hierarchy());

  auto& ui = t.game().require<engine::UiSystem>();
  const engine::Vec2 screen = t.game().require<engine::RenderSystem>().screen_size();
  const auto toast = t.game().require<engine::Toasts>().current_box(screen, ui.text_renderer());
  ASSERT_TRUE(toast) << "the toast shows with the popup";
  int popup_buttons = 0;
  for (engine::Button* b : t.game().world().find_components<engine::Button>()) {
    const engine::Object& o = b->object();
    if (!o.active_in_hierarchy() || !b->enabled()) continue;
    const auto* rect = o.get_component<engine::RectTransform>();
    if (!rect) continue;
    popup_buttons += o.path().rfind(popup->path() + "/", 0) == 0;
    EXPECT_FALSE(test::overlap(*toast, rect->screen_rect())) << o.path() << " lies under the toast";
  }
  EXPECT_GT(popup_buttons, 0) << "the popup's own buttons were checked";
}

}  // namespace
