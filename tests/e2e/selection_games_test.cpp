// The selection screen opens every game through its own loading screen: a free card at once, a
// locked one once its lock is bought; the tap-to-continue control then lets the game in.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/SceneManager.h"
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
      {"Build", "Loading_Assembler", "Assembler", false, "Inter_Build"},
      {"ArmorUp", "Loading_Armor", "Armor", true},
      {"Paint", "Loading_Colouring", "Colouring", true},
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
