// Coin locks on the selection screen: paying with enough coins (the price exactly is enough),
// refusing with too few, the purchase kept across launches and shared by locks of one name,
// the coin text as it was when the screen started, a purchase the store refuses that changes
// nothing, prices and balances that cannot wrap, and a game on a read-only store or a data
// directory that another copy holds.
#include <stdlib.h>

#include <climits>
#include <filesystem>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toasts.h"
#include "shell/selection/Level_Lock.h"
#include "shell/selection/Selection11.h"
#include "tests/engine/platform/Forked.h"
#include "tests/engine/platform/Sql.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/shell/scenes/ShellGame.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace shelltest {
namespace {

// Reads what the player sees, not the stored balance, so a test can tell a stale screen from a
// wrong store. The pointers from find and get_component are used unchecked, so the scene must be
// loaded and the object present.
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

// One tap on one lock. The flag picks between two complete outcomes, since a purchase must change
// the balance, the lock, the button and the text together, and a refusal none of them.
struct LockCase {
  const char* name;
  int balance;
  const char* lock;  // path of the lock tapped
  int balance_after;
  bool unlocked;
};

class CoinLock : public ::testing::TestWithParam<LockCase> {};

TEST_P(CoinLock, TakesThePriceOrRefusesWithThePopupAndTheToast) {
  const LockCase& c = GetParam();
  ShellGame g;
  // Stored before the load, because the screen takes its coin text from the setting when it
  // starts.
  g.game().settings().set_int("HighsSore", c.balance);
  g.load("Selection");
  g.step();
  const std::string lock = c.lock;
  // The object's name doubles as the setting key of the unlock: "/Canvas/EntryA/Lock_A" splits
  // into the entry "/Canvas/EntryA", which holds the button, and the key "Lock_A".
  const std::string entry = lock.substr(0, lock.rfind('/'));
  const std::string name = lock.substr(lock.rfind('/') + 1);
  // A button enabled from the start would let the check after the tap pass with nothing bought.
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
  // The refusal goes to the log as well, but not as an error: the next check wants no errors in
  // either outcome.
  EXPECT_EQ(g.log_contains("Not Enough Coin"), !c.unlocked);
  EXPECT_TRUE(g.errors.empty()) << g.errors.front();
}

// The rows put Lock_A at 100 and Lock_B at 40: 100 - 100 = 0, 250 - 40 = 210. The largest balance
// would wrap if anything were added to it, and -5 would look huge if compared as unsigned.
INSTANTIATE_TEST_SUITE_P(
    Selection, CoinLock,
    ::testing::Values(
        // The mend: with no colouring controller anywhere the purchase is still recorded and
        // the selection screen's own coin text shows the new balance.
        LockCase{"PriceExactlyIsEnough", 100, "/Canvas/EntryA/Lock_A", 0, true},
        LockCase{"OneShort", 99, "/Canvas/EntryA/Lock_A", 99, false},
        LockCase{"CheaperLock", 250, "/Canvas/EntryB/Lock_B", 210, true},
        LockCase{"FreshInstallHasNoCoins", 0, "/Canvas/EntryB/Lock_B", 0, false},
        LockCase{"TheLargestBalance", INT32_MAX, "/Canvas/EntryB/Lock_B", INT32_MAX - 40, true},
        LockCase{"ADebtIsNotEnough", -5, "/Canvas/EntryB/Lock_B", -5, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Selection, ALockWithoutAPopupSaysItInAToast) {
  ShellGame g;
  g.load("Selection");
  g.step();
  // No balance was set, so a fresh store has too little for the price of 40. With the reference
  // cleared the toast has to come without the popup, and the popup object, still in the scene, has
  // to stay hidden.
  g.find("/Canvas/EntryB/Lock_B")->get_component<Level_Lock>()->Popup = {};
  g.tap("/Canvas/EntryB/Lock_B");
  g.step();
  EXPECT_EQ(toasts(g), std::vector<std::string>{"Not Enough Coin"});
  EXPECT_FALSE(g.find("/Canvas/NotEnough")->active_self());
  EXPECT_NE(g.find("/Canvas/EntryB/Lock_B"), nullptr);
}

TEST(Selection, ShowsTheBalanceAsItWasWhenTheScreenStarted) {
  ShellGame g;
  g.game().settings().set_int("HighsSore", 70);
  g.load("Selection");
  g.step();
  EXPECT_EQ(coin_text(g), "70");
  // Changes the store behind the screen. A text that polled the setting would show 500 after the
  // second of frames that follows.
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
  // Charging again would leave 200 - 100 = 100.
  EXPECT_EQ(g.setting("HighsSore"), 200);
  EXPECT_EQ(g.find("/Canvas/EntryC/Lock_A"), nullptr);
  EXPECT_TRUE(button_enabled(g, "/Canvas/EntryC"));
}

TEST(Selection, ABoughtLockStaysOpenAfterARelaunchWithItsTwin) {
  const test::TempDir dir("rw-locks");
  const std::filesystem::path data = dir.path();
  {
    // The block ends this game before the next one opens the directory, so the second can know of
    // the purchase only from the files.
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
    // This lock was not tapped in either run; it goes because it shares the key Lock_A. Lock_B
    // below is the control: a relaunch must not open everything.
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
  // Calls the handler by name, without going through a tap. The price here is 10: 15 - 10 = 5.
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
  // The failed refresh must not cut the purchase short: coins, unlock, lock removal and button are
  // all checked above, and the failure itself leaves one error.
  EXPECT_EQ(g.errors.size(), 1u) << "the display's failure is logged once";
}

// Runs SQL on the game's settings file through a second connection, as another program would.
void run_sql(ShellGame& g, const std::string& sql) {
  // ASSERT_EQ returns from this helper only, so a failed statement is reported but the calling
  // test runs on.
  ASSERT_EQ(engine::testing::sql_error(g.data_dir() / "settings.db", sql), "");
}

TEST(Selection, APurchaseTheStoreRefusesShowsNothingBoughtAndKeepsTheCoins) {
  ShellGame g;
  g.game().settings().set_int("HighsSore", 150);
  g.load("Selection");
  g.step();
  // The unlock would be stored, the coins not: the purchase must not happen by halves.
  run_sql(g,
          "CREATE TRIGGER refuse BEFORE INSERT ON settings WHEN NEW.key = 'HighsSore' "
          "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
  // The trigger aborts only inserts of the balance; one of Lock_A would go through. Nothing may
  // remain of either, so the two must stand or fall together.
  g.tap("/Canvas/EntryA/Lock_A");
  g.step();
  EXPECT_NE(g.find("/Canvas/EntryA/Lock_A"), nullptr) << "no unlock shown";
  EXPECT_FALSE(button_enabled(g, "/Canvas/EntryA"));
  EXPECT_EQ(g.setting("HighsSore"), 150);
  // Asks for the key itself, since a stored 0 would also be a trace of the failed purchase.
  EXPECT_FALSE(g.game().settings().has_key("Lock_A"));
  EXPECT_EQ(coin_text(g), "150");
  // The store's own message comes first and carries the text raised by the trigger; the lock's
  // follows.
  EXPECT_EQ(toasts(g), (std::vector<std::string>{"Progress cannot be saved: disk full",
                                                 Level_Lock::kNotSaved}));
  EXPECT_FALSE(g.find("/Canvas/NotEnough")->active_self());

  // Room again: the same tap buys it.
  run_sql(g, "DROP TRIGGER refuse");
  // The failed try must leave the lock usable: now 150 - 100 = 50.
  g.tap("/Canvas/EntryA/Lock_A");
  g.step();
  EXPECT_EQ(g.find("/Canvas/EntryA/Lock_A"), nullptr);
  EXPECT_EQ(g.setting("HighsSore"), 50);
  EXPECT_EQ(g.setting("Lock_A"), 1);
}

TEST(Selection, ANegativePriceNeverGivesCoins) {
  ShellGame g;
  g.game().settings().set_int("HighsSore", 10);
  g.load("Selection");
  // Taken at face value this price passes a plain check, 10 >= -50, and the subtraction pays out:
  // 10 - (-50) = 60.
  g.find("/Canvas/EntryB/Lock_B")->get_component<Level_Lock>()->_CoinToUnlock = -50;
  g.step();
  g.tap("/Canvas/EntryB/Lock_B");
  g.step();
  g.tap("/Canvas/EntryB/Lock_B");
  g.step();
  EXPECT_EQ(g.setting("HighsSore"), 10);
  EXPECT_NE(g.find("/Canvas/EntryB/Lock_B"), nullptr);
  EXPECT_FALSE(button_enabled(g, "/Canvas/EntryB"));
  ASSERT_EQ(g.errors.size(), 1u) << "said once";
  EXPECT_NE(g.errors[0].find("/Canvas/EntryB/Lock_B"), std::string::npos) << g.errors[0];
  EXPECT_NE(g.errors[0].find("_CoinToUnlock -50"), std::string::npos) << g.errors[0];
}

TEST(Selection, AReadOnlyStoreKeepsTheChildsCoinsAndSaysSo) {
  namespace fs = std::filesystem;
  using engine::testing::ForkedResult;
  test::TempDir temp("rw-locks");
  engine::testing::open_to_unprivileged(temp.path());
  const fs::path data = temp.path() / "data";
  {
    ShellGame first({.data_dir = data});
    first.game().settings().set_int("HighsSore", 150);
  }
  const fs::path file = data / "settings.db";
  const std::string before = engine::testing::read_file(file);
  // Done only after the first game has closed, as it had to write the balance. The log is opened
  // to all below, so that the settings file is the one that refuses writes.
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  engine::testing::give_to_child(data);
  fs::permissions(data / "log.txt", fs::perms::all);

  // A child that is not root, since root writes to a read-only file anyway.
  const ForkedResult result = engine::testing::run_forked({.unprivileged = true}, [&] {
    // Runs in the forked child, where a failed expectation would not reach the parent's gtest. It
    // returns what it saw as text, and the parent compares it.
    ShellGame g({.data_dir = data});
    g.load("Selection");
    g.step();
    std::string out = "coins=" + coin_text(g);
    g.tap("/Canvas/EntryA/Lock_A");
    g.step();
    out += " locked=" + std::to_string(g.find("/Canvas/EntryA/Lock_A") != nullptr) +
           " balance=" + std::to_string(g.setting("HighsSore"));
    for (const std::string& t : toasts(g)) out += "\n" + t;
    return out;
  });
  if (result.skipped()) GTEST_SKIP() << result.kWhySkipped;
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out,
            "coins=150 locked=1 balance=150\n"
            "Progress cannot be saved: the file is read-only\n" +
                std::string(Level_Lock::kNotSaved));
  // Compared as a bool so that a failure does not print two binary database files.
  EXPECT_TRUE(engine::testing::read_file(file) == before) << "the store is not touched";
  // Unwritable is not damaged: the file must not be set aside under such a name.
  EXPECT_FALSE(fs::exists(data / "settings.db.damaged-1"));
}

TEST(Selection, ASecondCopyOnTheSameDataDirectoryIsRefused) {
  ShellGame g;
  g.game().settings().set_int("HighsSore", 80);
  const auto log_before = engine::testing::read_file(g.data_dir() / "log.txt");
  // The first game stays open across this call and so holds the directory. The short run time ends
  // the child soon should it start after all.
  const auto r = test::run_child(RW_APP_BINARY,
                                 {"--headless", "--config", "config/test.json", "--data-dir",
                                  g.data_dir().string(), "--seconds", "0.1"},
                                 {.cwd = RW_SOURCE_DIR, .env = {}});
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_NE(r.err.find("another copy of the game is running"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(g.data_dir().string()), std::string::npos) << r.err;
  EXPECT_EQ(engine::testing::read_file(g.data_dir() / "log.txt"), log_before)
      << "the second copy writes nothing to the first one's files";
  EXPECT_EQ(g.setting("HighsSore"), 80);
}

}  // namespace
}  // namespace shelltest
