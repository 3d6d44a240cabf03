// Coin locks on the selection screen: paying with enough coins (the price exactly is enough),
// refusing with too few, the purchase kept across launches and shared by locks of one name,
// the coin text as it was when the screen started, and a purchase that always ends unlocked.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toasts.h"
#include "shell/selection/Selection11.h"
#include "tests/shell/scenes/ShellGame.h"

namespace shelltest {
namespace {

std::string coin_text(ShellGame& g) {
  return g.find("/Canvas/Coins")->get_component<engine::Text>()->text();
}
bool button_enabled(ShellGame& g, const std::string& path) {
  return g.find(path)->get_component<engine::Button>()->enabled();
}
std::vector<std::string> toasts(ShellGame& g) {
  std::vector<std::string> out;
  for (const auto& t : g.game().subsystem<engine::Toasts>()->shown()) out.push_back(t.text);
  return out;
}

struct LockCase {
  const char* name;
  int balance;
  const char* lock;  // path of the lock tapped
  int balance_after;
  bool unlocked;
};

class CoinLock : public ::testing::TestWithParam<LockCase> {};

TEST_P(CoinLock, TakesThePriceOrRefusesWithThePopupAndAToast) {
  const LockCase& c = GetParam();
  ShellGame g;
  g.game().settings().set_int("HighsSore", c.balance);
  g.load("Selection");
  g.step();
  const std::string lock = c.lock;
  const std::string entry = lock.substr(0, lock.rfind('/'));
  const std::string name = lock.substr(lock.rfind('/') + 1);
  ASSERT_FALSE(button_enabled(g, entry));
  g.tap(lock);
  g.step();
  EXPECT_EQ(g.setting("HighsSore"), c.balance_after);
  EXPECT_EQ(g.find(lock) == nullptr, c.unlocked);
  EXPECT_EQ(g.setting(name), c.unlocked ? 1 : 0);
  EXPECT_EQ(button_enabled(g, entry), c.unlocked);
  EXPECT_EQ(coin_text(g), std::to_string(c.balance_after));
  EXPECT_EQ(g.find("/Canvas/NotEnough")->active_self(), !c.unlocked);
  EXPECT_EQ(toasts(g),
            c.unlocked ? std::vector<std::string>{} : std::vector<std::string>{"Not Enough Coin"});
  EXPECT_EQ(g.log_contains("Not Enough Coin"), !c.unlocked);
  EXPECT_TRUE(g.errors.empty()) << g.errors.front();
}

INSTANTIATE_TEST_SUITE_P(
    Selection, CoinLock,
    ::testing::Values(
        // The mend: with no colouring controller anywhere the purchase is still recorded and
        // the selection screen's own coin text shows the new balance.
        LockCase{"PriceExactlyIsEnough", 100, "/Canvas/EntryA/Lock_A", 0, true},
        LockCase{"OneShort", 99, "/Canvas/EntryA/Lock_A", 99, false},
        LockCase{"CheaperLock", 250, "/Canvas/EntryB/Lock_B", 210, true},
        LockCase{"FreshInstallHasNoCoins", 0, "/Canvas/EntryB/Lock_B", 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Selection, ShowsTheBalanceAsItWasWhenTheScreenStarted) {
  ShellGame g;
  g.game().settings().set_int("HighsSore", 70);
  g.load("Selection");
  g.step();
  EXPECT_EQ(coin_text(g), "70");
  g.game().settings().set_int("HighsSore", 500);
  g.advance(1);
  EXPECT_EQ(coin_text(g), "70");
}

TEST(Selection, LocksOfOneNameOpenTogetherAndAreNotPaidTwice) {
  ShellGame g;
  g.game().settings().set_int("HighsSore", 300);
  g.load("Selection");
  g.step();
  g.tap("/Canvas/EntryA/Lock_A");
  g.step();
  ASSERT_EQ(g.setting("HighsSore"), 200);
  // The other lock of the same name is still on this screen; tapping it opens it for free.
  ASSERT_NE(g.find("/Canvas/EntryC/Lock_A"), nullptr);
  g.tap("/Canvas/EntryC/Lock_A");
  g.step();
  EXPECT_EQ(g.setting("HighsSore"), 200);
  EXPECT_EQ(g.find("/Canvas/EntryC/Lock_A"), nullptr);
  EXPECT_TRUE(button_enabled(g, "/Canvas/EntryC"));
}

TEST(Selection, ABoughtLockStaysOpenAfterARelaunchWithItsTwin) {
  std::string pattern = (std::filesystem::temp_directory_path() / "rw-locks-XXXXXX").string();
  ASSERT_TRUE(mkdtemp(pattern.data()));
  const std::filesystem::path data = pattern;
  {
    ShellGame first({.data_dir = data});
    first.game().settings().set_int("HighsSore", 100);
    first.load("Selection");
    first.step();
    first.tap("/Canvas/EntryA/Lock_A");
    first.step();
  }
  {
    ShellGame again({.data_dir = data});
    again.load("Selection");
    again.step();
    EXPECT_EQ(again.find("/Canvas/EntryA/Lock_A"), nullptr);
    EXPECT_EQ(again.find("/Canvas/EntryC/Lock_A"), nullptr);
    EXPECT_TRUE(button_enabled(again, "/Canvas/EntryA"));
    EXPECT_TRUE(button_enabled(again, "/Canvas/EntryC"));
    EXPECT_NE(again.find("/Canvas/EntryB/Lock_B"), nullptr);
    EXPECT_FALSE(button_enabled(again, "/Canvas/EntryB"));
    EXPECT_EQ(again.setting("HighsSore"), 0);
  }
  std::filesystem::remove_all(data);
}

TEST(Selection, ALockWithoutAButtonUnderItStillRecordsAndGoes) {
  ShellGame g;
  g.game().settings().set_int("HighsSore", 15);
  g.load("Selection");
  g.step();
  g.find("/Canvas/Bare/Lock_Bare")->send_message("OnClick_Lock");
  g.step();
  EXPECT_EQ(g.setting("HighsSore"), 5);
  EXPECT_EQ(g.setting("Lock_Bare"), 1);
  EXPECT_EQ(g.find("/Canvas/Bare/Lock_Bare"), nullptr);
}

TEST(Selection, APurchaseIsRecordedEvenWhenTheCoinTextCannotBeShown) {
  ShellGame g;
  g.game().settings().set_int("HighsSore", 100);
  g.load("Selection");
  g.step();
  g.game().world().destroy(*g.find("/Canvas/Coins"));  // the text the screen refreshes is gone
  g.step();
  g.tap("/Canvas/EntryA/Lock_A");
  g.step();
  EXPECT_EQ(g.setting("HighsSore"), 0);
  EXPECT_EQ(g.setting("Lock_A"), 1);
  EXPECT_EQ(g.find("/Canvas/EntryA/Lock_A"), nullptr);
  EXPECT_TRUE(button_enabled(g, "/Canvas/EntryA"));
  EXPECT_EQ(g.errors.size(), 1u) << "the display's failure is logged once";
}

}  // namespace
}  // namespace shelltest
