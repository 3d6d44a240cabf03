// The main menu: the rate-us panel on every fourth visit of a run, the back-key states that
// arm and open the exit popup, the buttons' links, stored privacy acceptance, clicks and quit.
#include <string>
#include <vector>

#include "ads/config/AssignAdIds_Zel.h"
#include "ads/config/BannerAds.h"
#include "engine/audio/Audio.h"
#include "engine/platform/Links.h"
#include "engine/ui/Button.h"
#include "shell/menu/Main_Page_Rok.h"
#include "tests/shell/scenes/ShellGame.h"

namespace shelltest {
namespace {

// GoogleTest builds this fixture anew for each test, so each starts with its own game, and visits
// count from that game's first load.
class Menu : public ::testing::Test {
 protected:
  // Tests call this before visit(), so the manager has to outlive the load of Main_Menu for the
  // menu to reach its links.
  AssignAdIds_Zel& add_ad_manager() {
    engine::Object& o = g.game().world().create("AdManager");
    // Kept inactive until the three links are set, so the component never becomes active with
    // empty ones.
    o.set_active(false);
    auto& ads = o.add_component<AssignAdIds_Zel>();
    ads.moreGames = "https://example.com/more";
    ads.ratesusAndroid = "https://example.com/rate";
    ads.privacypolicy = "https://example.com/privacy";
    o.set_active(true);
    return ads;
  }
  // Opens the menu `visits` times in a row, as returning from other screens does.
  void visit(int visits = 1) {
    for (int i = 0; i < visits; ++i) {
      g.load("Main_Menu");
      g.step();
    }
  }
  // The popup's state is read from its scale: 0 is closed, 1 is fully open, and values between are
  // the tween under way.
  float exit_scale() { return g.find("/Canvas/Exit")->local_scale().x; }
  bool privacy_enabled() {
    return g.find("/Canvas/Privacy")->get_component<engine::Button>()->enabled();
  }
  bool rate_us_shown() { return g.find("/Canvas/RateUs")->active_self(); }
  int clicks() {
    int n = 0;
    for (const auto& p : g.game().subsystem<engine::Audio>()->plays())
      n += p.clip == "sounds/click.wav";
    return n;
  }
  // "back" presses the back key; any other name is sent as a message to /Menu, where exactly one
  // receiver must take it. A failed ASSERT here leaves only this helper, so the calling test runs
  // on.
  void press(const std::string& op) {
    if (op == "back")
      g.key_back();
    else
      ASSERT_EQ(g.find("/Menu")->send_message(op), 1) << op;
    g.advance(1.1);  // past the popup's 1 s tween
  }

  ShellGame g;
};

TEST_F(Menu, ShowsTheRateUsPanelOnEveryFourthVisitOfARun) {
  for (int v = 1; v <= 9; ++v) {
    visit();
    EXPECT_EQ(rate_us_shown(), v % 4 == 0) << "visit " << v;
  }
  // Nine visits are two full rounds of four plus one, so the counter ends at 1, not 9.
  EXPECT_EQ(Main_Page_Rok::popup_value.get(), 1);
}

struct BackKeyCase {
  const char* name;
  int visits;
  std::vector<std::string> presses;
  float exit_scale;
  bool privacy_enabled;
};

// Menu already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BackKey : public Menu, public ::testing::WithParamInterface<BackKeyCase> {};

TEST_P(BackKey, OpensTheExitPopupOnlyOnceArmed) {
  const BackKeyCase& c = GetParam();
  visit(c.visits);
  for (const auto& p : c.presses) press(p);
  EXPECT_NEAR(exit_scale(), c.exit_scale, 1e-4);
  EXPECT_EQ(privacy_enabled(), c.privacy_enabled);
  EXPECT_TRUE(g.errors.empty()) << g.errors.front();
}

// A fourth visit is what brings up the rate-us panel. In NoLeavesItArmed the scale goes 0, 1 on
// the first back, 0 on No, then 1 again, with no second accept.
INSTANTIATE_TEST_SUITE_P(
    Menu, BackKey,
    ::testing::Values(
        BackKeyCase{"FirstVisitIgnoresIt", 1, {"back"}, 0, true},
        BackKeyCase{"AcceptArmsIt", 1, {"OnclickAccept", "back"}, 1, false},
        BackKeyCase{"VisitWebsiteArmsIt", 1, {"Vist_Web", "back"}, 1, false},
        BackKeyCase{"RateUsPanelUpIgnoresIt", 4, {"back"}, 0, true},
        BackKeyCase{"LaterArmsIt", 4, {"OnclickLater", "back"}, 1, false},
        BackKeyCase{"RateUsLinkDoesNotArmIt", 4, {"OnClickRate_Us", "back"}, 0, true},
        BackKeyCase{"NoShrinksThePopupAndFreesThePrivacyButton",
                    1,
                    {"OnclickAccept", "back", "OnClickNo"},
                    0,
                    true},
        BackKeyCase{
            "NoLeavesItArmed", 1, {"OnclickAccept", "back", "OnClickNo", "back"}, 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Menu, TheExitPopupGrowsOverOneSecond) {
  visit();
  press("OnclickAccept");
  // Sent directly because press() would advance 1.1 s and miss the tween's middle.
  g.key_back();
  g.advance(0.5);
  // The wide bounds prove only that the popup is partway at 0.5 s, so the easing curve may change;
  // the next check comes at 1.05 s.
  EXPECT_GT(exit_scale(), 0.3f);
  EXPECT_LT(exit_scale(), 0.99f);
  g.advance(0.55);
  EXPECT_NEAR(exit_scale(), 1, 1e-4);
}

TEST_F(Menu, LaterHidesTheRateUsPanel) {
  visit(4);
  ASSERT_TRUE(rate_us_shown());
  press("OnclickLater");
  EXPECT_FALSE(rate_us_shown());
}

TEST_F(Menu, PlayOpensTheSelectionWithAClick) {
  visit();
  g.find("/Menu")->send_message("OnClickPlaybtn");
  g.step();
  EXPECT_EQ(g.scene(), "Selection");
  EXPECT_EQ(clicks(), 1);
}

// The op doubles as the test's name, so it must be unique. A privacy_policy of 0 also matches a
// setting that was never stored.
struct ButtonCase {
  const char* op;
  std::vector<std::string> opened;
  int clicks;
  int privacy_policy;
  bool quits;
};

class MenuButtons : public Menu, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(MenuButtons, OpenTheirLinkStoreAcceptanceAndClick) {
  const ButtonCase& c = GetParam();
  add_ad_manager();
  visit();
  ASSERT_EQ(g.find("/Menu")->send_message(c.op), 1);
  g.step();
  EXPECT_EQ(g.game().links().opened(), c.opened);
  EXPECT_EQ(clicks(), c.clicks);
  EXPECT_EQ(g.setting("PrivacyPolicy"), c.privacy_policy);
  EXPECT_EQ(g.game().quit_requested(), c.quits);
}

// Two ops open the privacy link, but only Vist_Web also stores acceptance and clicks.
INSTANTIATE_TEST_SUITE_P(
    Menu, MenuButtons,
    ::testing::Values(ButtonCase{"OnClickMore_Game", {"https://example.com/more"}, 1, 0, false},
                      ButtonCase{"OnClickRate_Us", {"https://example.com/rate"}, 1, 0, false},
                      ButtonCase{"Vist_Web", {"https://example.com/privacy"}, 1, 1, false},
                      ButtonCase{
                          "privacy_policyFunction", {"https://example.com/privacy"}, 0, 0, false},
                      ButtonCase{"OnclickAccept", {}, 1, 1, false},
                      ButtonCase{"ClickSound", {}, 1, 0, false},
                      ButtonCase{"OnClickyes", {}, 0, 0, true}),
    [](const auto& info) { return std::string(info.param.op); });

TEST_F(Menu, WithoutTheAdManagerTheLinksAreSkippedAndTheRestRuns) {
  visit();
  press("OnClickMore_Game");
  press("Vist_Web");
  EXPECT_TRUE(g.game().links().opened().empty());
  // One click from each press: a missing link stops neither the sound nor the stored acceptance.
  EXPECT_EQ(clicks(), 2);
  EXPECT_EQ(g.setting("PrivacyPolicy"), 1);
  EXPECT_TRUE(g.errors.empty()) << g.errors.front();
}

class RecordingBanner : public BannerAds {
 public:
  std::vector<std::string> calls;
  bool has_banner() const override { return false; }
  void RequestBanner() override { calls.push_back("Request"); }
  void ShowBanner() override { calls.push_back("Show"); }
  void HideBanner() override { calls.push_back("Hide"); }
  void DestoryBanner() override { calls.push_back("Destroy"); }
};

TEST_F(Menu, AsksForTheBannerWhenItStarts) {
  AssignAdIds_Zel& ads = add_ad_manager();
  RecordingBanner banner;
  // Set before the visit, since the request is made as the menu starts.
  ads.set_banner_ads(&banner);
  visit();
  EXPECT_EQ(banner.calls, std::vector<std::string>{"Request"});
  // The banner is a local that dies before the fixture's game, so the manager must let go of its
  // pointer first.
  ads.set_banner_ads(nullptr);
}

}  // namespace
}  // namespace shelltest
