// The main menu's template popups: the rate-us schedule across starts, the star panel's two
// paths and its thanks in game time, the privacy panel and the ad start it reports, the back key
// over the consent and rate-us flags, the first-run date, and failures reported and survived.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/platform/DateBinary.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Button.h"
#include "services/popups/MainMenuButtons_Zel.h"
#include "services/popups/PopupHandler_Zel.h"
#include "services/popups/PrivacyPanel_Zel.h"
#include "services/popups/RateUsCheckObj.h"
#include "tests/services/popups/PopupsGame.h"

namespace popupstest {
namespace {

// Starts the popup scene in a PopupsGame, after writing the settings that a player's history would
// have left, and then acts through the components, the back key or messages. The stored values
// decide what a start shows, so they are set before start_menu. Panels are judged by whether they
// are visible, links by the list of opened addresses, and the ad start by the recorder on the ad
// manager. One game may start the menu several times: its settings and its ad manager outlive the
// scene. The last test uses a scene with missing references to check that errors are logged and
// frames go on.
constexpr const char* kRatePanel = "/RateUsPopup";
constexpr const char* kStoreLink = "https://play.google.com/store/apps/details?id=";

TEST(RateUsSchedule, ShowsOnEveryThirdStartUntilThePlayerRates) {
  PopupsGame g;
  // Marks the consent as given, so the consent panel plays no part in these starts.
  g.set("privacy", 1);
  for (int start = 1; start <= 9; ++start) {
    g.start_menu();
    // The count is read as 1 on the first start and raised after the check, so starts 3, 6 and 9
    // find a multiple of three. Start 3 therefore leaves 4 behind.
    EXPECT_EQ(g.shown(kRatePanel), start % 3 == 0) << "start " << start;
    if (start == 3) {
      EXPECT_EQ(g.setting("ratePopupCount"), 4);
    }
  }
  g.set("AppRate", 1);
  for (int start = 10; start <= 12; ++start) {
    g.start_menu();
    EXPECT_FALSE(g.shown(kRatePanel)) << "start " << start;
  }
  // Nine counted starts take the value from 1 to 10, and the three starts after the rating add
  // nothing.
  EXPECT_EQ(g.setting("ratePopupCount"), 10) << "not counted once rated";
}

// `star` counts from 0, so 3 and 4 are the top two. The two flags say which way the panel goes:
// the suggestion box or the store.
struct StarCase {
  int star;
  bool suggestion_box;
  bool opens_store;
};

class Stars : public ::testing::TestWithParam<StarCase> {};

TEST_P(Stars, EveryStarRatesAndOnlyTheTopTwoOpenTheStore) {
  const StarCase c = GetParam();
  PopupsGame g;
  // A stored count of 3 makes the very first start show the panel, without two starts before it.
  g.set("ratePopupCount", 3);
  g.start_menu();
  ASSERT_TRUE(g.shown(kRatePanel));
  g.find(kRatePanel)->get_component<RateUsCheckObj>()->StarClick(c.star);

  EXPECT_EQ(g.setting("AppRate"), 1);
  // The stars up to the chosen one light up: a choice of 2 lights 0, 1 and 2. The buttons of the
  // whole row are locked, so a second tap cannot rate again.
  for (int i = 0; i < 5; ++i) {
    const std::string star = std::string(kRatePanel) + "/Star" + std::to_string(i);
    EXPECT_FALSE(g.find(star)->get_component<engine::Button>()->interactable()) << star;
    EXPECT_EQ(g.find(star + "/Lit")->active_self(), i <= c.star) << star;
  }
  EXPECT_EQ(g.shown("/RateUsPopup/SuggestionBox"), c.suggestion_box);
  EXPECT_EQ(g.shown("/RateUsPopup/ThankYou"), !c.suggestion_box);
  if (c.opens_store) {
    EXPECT_EQ(g.opened(), std::vector<std::string>{g.ads->rates_us});
    // rfind with position 0 can match only at the start of the text, so this checks that the link
    // begins with the store address.
    EXPECT_EQ(g.ads->rates_us.rfind(kStoreLink, 0), 0u);
    EXPECT_TRUE(g.log_contains("RatesUs Link"));
  } else {
    EXPECT_TRUE(g.opened().empty());
  }

  // Checks both sides of the one-second thanks: still open at 0.95 s and closed at 1.05 s, unless
  // the suggestion box is waiting.
  g.advance(0.95);
  EXPECT_TRUE(g.shown(kRatePanel));
  g.advance(0.1);
  // The store path closes itself; a suggestion waits for the box's own buttons.
  EXPECT_EQ(g.shown(kRatePanel), c.suggestion_box);

  // Rated either way: the third start from here shows nothing.
  g.set("ratePopupCount", 3);
  g.start_menu();
  EXPECT_FALSE(g.shown(kRatePanel));
}

// Stars 0 and 2 are the ends of the low group and 3 and 4 make up the high one, so the border
// between 2 and 3 is tested from both sides.
INSTANTIATE_TEST_SUITE_P(Popups, Stars,
                         ::testing::Values(StarCase{0, true, false}, StarCase{2, true, false},
                                           StarCase{3, false, true}, StarCase{4, false, true}),
                         [](const auto& info) { return "Star" + std::to_string(info.param.star); });

TEST(StarPanel, TheSuggestionBoxThanksAndClosesTheResetPanelOneSecondOfGameTimeLater) {
  for (const char* op : {"PostClick", "CrossRAteUSClick"}) {
    // A fresh game for each of the two ways out, because the first would leave the player rated
    // and the panel would not show again.
    PopupsGame g;
    g.set("ratePopupCount", 3);
    g.start_menu();
    auto& panel = *g.find(kRatePanel)->get_component<RateUsCheckObj>();
    panel.StarClick(1);
    g.step();
    ASSERT_EQ(g.find(kRatePanel)->send_message(op), 1) << op;
    EXPECT_FALSE(g.shown("/RateUsPopup/SuggestionBox")) << op;
    EXPECT_TRUE(g.shown("/RateUsPopup/ThankYou")) << op;

    g.game().clock().set_time_scale(0.5f);  // a second of game time is two of real time
    // At half speed 1.9 s of real time are 0.95 s of game time, so the panel is still there. The
    // next 0.15 s bring the game time to 1.025 s, past the second.
    g.advance(1.9);
    EXPECT_TRUE(g.shown(kRatePanel)) << op;
    g.advance(0.15);
    EXPECT_FALSE(g.shown(kRatePanel)) << op;
    // active_self is asked because the panel above is already closed: a check of visibility would
    // be false even if the thanks had been left switched on.
    EXPECT_FALSE(g.find("/RateUsPopup/ThankYou")->active_self()) << op;
    EXPECT_TRUE(g.opened().empty()) << op;
  }
}

TEST(StarPanel, ClosedDuringTheThanksItOpensAgainWithTappableStars) {
  PopupsGame g;
  g.set("ratePopupCount", 3);
  g.set("privacy", 1);
  g.start_menu();
  g.find(kRatePanel)->get_component<RateUsCheckObj>()->StarClick(4);
  g.key_back();  // the back key closes the panel before its second is up
  ASSERT_FALSE(g.shown(kRatePanel));
  // Runs past the moment at which the thanks would have closed the panel, so whatever is left of
  // that wait has had its chance to act before the panel opens again.
  g.advance(1.5);
  // Rated now, so the back key offers the way out; the panel is opened again as a scheduled
  // popup would open it.
  g.key_back();
  EXPECT_TRUE(g.shown("/ExitPanel"));
  g.key_back();
  g.find(kRatePanel)->set_active(true);
  ASSERT_TRUE(g.shown(kRatePanel));
  // The earlier choice of star 4 had locked and lit the whole row, so the five stars must be seen
  // to be reset.
  for (int i = 0; i < 5; ++i) {
    const std::string star = std::string(kRatePanel) + "/Star" + std::to_string(i);
    EXPECT_TRUE(g.find(star)->get_component<engine::Button>()->interactable()) << star;
    EXPECT_FALSE(g.find(star + "/Lit")->active_self()) << star;
  }
  EXPECT_FALSE(g.shown("/RateUsPopup/ThankYou"));
}

TEST(Privacy, AcceptedOnceItNeverShowsAndReportsTheAcceptanceAtEveryCreation) {
  PopupsGame g;
  g.set("PrivacyPolicy", 1);
  for (int start = 1; start <= 3; ++start) {
    g.start_menu();
    EXPECT_FALSE(g.shown("/PrivacyPopup")) << "start " << start;
    // The game and its ad manager stay the same over the three starts, so the recorder adds up:
    // one call per start, three in the end.
    EXPECT_EQ(g.recorder->calls, start);
  }
  // The consent panel is the same popup: closed with the acceptance, it stays closed too.
  EXPECT_EQ(g.setting("privacy"), 1);
}

TEST(Privacy, AcceptingStoresItAndStartsTheNetworksOnce) {
  PopupsGame g;
  g.start_menu();
  ASSERT_TRUE(g.shown("/PrivacyPopup"));
  // Showing the panel alone must not start the networks; the call comes with the acceptance.
  EXPECT_EQ(g.recorder->calls, 0);
  auto& panel = g.services<PrivacyPanel_Zel>();
  panel.AcceptOurPrivacyPolicy();
  panel.AcceptOurPrivacyPolicy();  // a second tap before the panel has gone
  EXPECT_EQ(g.recorder->calls, 1);
  EXPECT_EQ(g.setting("PrivacyPolicy"), 1);
  EXPECT_FALSE(g.shown("/PrivacyPopup"));
  panel.VisitWebsite();
  EXPECT_EQ(g.opened(), std::vector<std::string>{"https://example.com/privacy"});
}

TEST(Privacy, WithoutTheAdInitialiserTheAcceptanceIsAWarningAndTheMenuGoesOn) {
  // A plain TestGame, so there is no ad manager and no recorder for the call to reach.
  test::TestGame g;
  g.game().settings().set_int("PrivacyPolicy", 1);
  g.load("tests/fixtures/services/popups.scene.json");
  g.step();
  EXPECT_TRUE(
      g.log_contains("NamedObjectCall: no AdsStartRecorder.CallAdsNow on 'AdManager' in this run"));
  EXPECT_FALSE(g.find("/PrivacyPopup")->active_self());
}

// Back-key releases in a row; each expects what is on the screen after it.
enum class Shows { Nothing, RateUs, Exit };

// `rateus` and `app_rate` fill two different stored keys, and either one leads to the exit panel.
// `app_rate` stands last with a default, so that only the case that needs it has to name it.
struct BackKeyCase {
  const char* name;
  int privacy;
  int rateus;
  int rate_popup_count;
  bool close_consent_first;
  std::vector<Shows> after_each_release;
  int app_rate = 0;
};

class BackKey : public ::testing::TestWithParam<BackKeyCase> {};

TEST_P(BackKey, ClosesTheOpenPanelOrOpensTheRateUsOrExitPanel) {
  const BackKeyCase& c = GetParam();
  PopupsGame g;
  // The four values are written before the start, since the scheduler and the consent panel look
  // at them when the menu comes up.
  g.set("privacy", c.privacy);
  g.set("rateus", c.rateus);
  g.set("ratePopupCount", c.rate_popup_count);
  g.set("AppRate", c.app_rate);
  g.start_menu();
  if (c.close_consent_first) {
    ASSERT_TRUE(g.shown("/PrivacyPopup"));
    g.services<MainMenuButtons_Zel>().CloseGDPRPanel();
    EXPECT_EQ(g.setting("privacy"), 1);
    EXPECT_FALSE(g.shown("/PrivacyPopup"));
  }
  for (std::size_t i = 0; i < c.after_each_release.size(); ++i) {
    // One release per entry. Both panels are checked each time, so opening one while the other
    // stays up would also fail.
    g.key_back();
    EXPECT_EQ(g.shown(kRatePanel), c.after_each_release[i] == Shows::RateUs) << "release " << i;
    EXPECT_EQ(g.shown("/ExitPanel"), c.after_each_release[i] == Shows::Exit) << "release " << i;
  }
}

// A ratePopupCount of 1 keeps the scheduler's popup away, while 3 puts it on the screen before the
// first release. A `rateus` of 7 leads to the exit panel just as 1 does.
INSTANTIATE_TEST_SUITE_P(
    Popups, BackKey,
    ::testing::Values(
        // The consent panel leaves `ispanel` set: the first release closes nothing visible.
        BackKeyCase{"ConsentJustClosed", 0, 0, 1, true, {Shows::Nothing, Shows::RateUs}},
        BackKeyCase{
            "RateUsToggles", 1, 0, 1, false, {Shows::RateUs, Shows::Nothing, Shows::RateUs}},
        BackKeyCase{"RateusStoredOpensTheExitPanel", 1, 1, 1, false, {Shows::Exit, Shows::Nothing}},
        BackKeyCase{"ConsentThenExit", 0, 7, 1, true, {Shows::Nothing, Shows::Exit}},
        // Nothing writes "rateus": a player who has rated is offered the exit panel.
        BackKeyCase{
            "RatedPlayerGetsTheExitPanel", 1, 0, 1, false, {Shows::Exit, Shows::Nothing}, 1},
        // A rate-us popup of the scheduler closes on the first release.
        BackKeyCase{"ScheduledPopupCloses", 1, 0, 3, false, {Shows::Nothing, Shows::RateUs}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ServiceButtons, OpenTheAdManagersLinksAndQuit) {
  PopupsGame g;
  g.set("privacy", 1);
  g.start_menu();
  auto& buttons = g.services<MainMenuButtons_Zel>();
  buttons.MoreGames();
  buttons.RateUsLink();
  buttons.PrivacyPolicyLink();
  // The list is compared as a whole, so the order of the three calls counts and an extra link
  // would fail too.
  EXPECT_EQ(g.opened(), (std::vector<std::string>{"https://example.com/more", g.ads->rates_us,
                                                  "https://example.com/privacy"}));
  EXPECT_FALSE(g.game().quit_requested());
  // Quitting only sets a request that the game reports, so the test can go on and read it.
  buttons.ExitApplication();
  EXPECT_TRUE(g.game().quit_requested());
}

TEST(RateUsButton, OpensTheStorePageForTheDesktopAndStopsTheSchedule) {
  PopupsGame g;
  g.start_menu();
  g.services<PopupHandler_Zel>().RateUs();
  EXPECT_EQ(g.opened(), std::vector<std::string>{g.ads->rates_us});
  // This is the value that stops the rate-us schedule, so a tap on this button counts as a rating.
  EXPECT_EQ(g.setting("AppRate"), 1);
}

TEST(StartDate, WrittenOnceAsLocalTimeAndLoggedAsDaysSinceTheFirstRun) {
  PopupsGame g;
  g.start_menu();
  const std::string first = g.game().settings().get_string("StartDate");
  ASSERT_FALSE(first.empty());
  // The date is stored as a signed decimal number in text form, so a set sign bit shows as a
  // leading minus.
  EXPECT_EQ(first[0], '-') << "local time sets the sign bit";
  const auto when = engine::decode_date_text(first);
  ASSERT_TRUE(when.has_value());
  // The difference is taken as an absolute value, so the check holds whichever of the two times is
  // the later one.
  EXPECT_LT(std::chrono::abs(g.game().wall_clock().now() - *when), std::chrono::seconds(5));
  EXPECT_TRUE(g.log_contains("oldDate: "));
  EXPECT_TRUE(g.log_contains("Date : "));
  // The last digit of the seconds is left open, so the check allows up to nine seconds between the
  // writing and the reading.
  EXPECT_TRUE(g.log_contains("Difference: 00:00:0"));
  EXPECT_TRUE(g.log_contains(" : Days : 0"));

  // A first run three days and an hour ago.
  const auto earlier = g.game().wall_clock().now() - std::chrono::hours(73);
  g.game().settings().set_string("StartDate", engine::encode_local_date_text(earlier));
  g.start_menu();
  EXPECT_TRUE(g.log_contains("Difference: 3.01:00:0"));
  EXPECT_TRUE(g.log_contains(" : Days : 3"));
  // The start must leave the stored date alone; writing it again would reset the day count at each
  // launch.
  EXPECT_EQ(g.game().settings().get_string("StartDate"), engine::encode_local_date_text(earlier));
}

TEST(StartDate, AStoredValueThatIsNotADateIsKeptAndNamed) {
  PopupsGame g;
  g.game().settings().set_string("StartDate", "yesterday");
  g.start_menu();
  EXPECT_EQ(g.game().settings().get_string("StartDate"), "yesterday");
  EXPECT_TRUE(g.log_contains("stored StartDate \"yesterday\" is not a date"));
  // The count went from 1 to 2, so the unreadable date did not keep the rest of the start from
  // running.
  EXPECT_EQ(g.setting("ratePopupCount"), 2) << "the schedule goes on";
}

TEST(StartDate, TimeSpansReadAsDaysHoursMinutesSeconds) {
  using namespace std::chrono;
  const engine::SystemTime t0{};
  // The day part appears only when there is one: no difference gives just the clock part, while 26
  // hours become 1 day and 2 hours. When the second time is the earlier one, a single minus stands
  // in front of the whole text.
  EXPECT_EQ(PopupHandler_Zel::time_span_text(t0, t0), "00:00:00");
  EXPECT_EQ(PopupHandler_Zel::time_span_text(t0, t0 + hours(26) + minutes(3) + seconds(4)),
            "1.02:03:04");
  EXPECT_EQ(PopupHandler_Zel::time_span_text(t0 + seconds(5), t0), "-00:00:05");
}

TEST(Failures, AreReportedWithTheirPlaceAndTheMenuGoesOn) {
  // No ad manager is created here, so taking the rates_us link from it has to fail.
  test::TestGame g;
  g.game().settings().set_int("ratePopupCount", 3);
  g.load("tests/fixtures/services/broken_popups.scene.json");
  g.step();
  engine::Object& services = *g.find("/Services");
  services.get_component<PopupHandler_Zel>()->RateUs();  // the desktop's link needs the manager
  // The stars run from 0 to 4, so 7 must be refused before anything is stored or lit.
  services.get_component<RateUsCheckObj>()->StarClick(7);
  services.get_component<MainMenuButtons_Zel>()->ClosePanel();
  for (const char* line : {
           "Exception: missing reference: 'rateUsPopUp' is not set or its target was destroyed "
           "at PopupHandler_Zel : Start()",
           "Exception: missing reference: 'GDPRPanel' is not set or its target was destroyed at "
           "function not set",
           "Exception: no AssignAdIds_Zel to take the rates_us link from at PopupHandler_Zel : "
           "RateUs()",
           "Exception: star 7 is not one of 0 to 4 at RateUsCheckObj : StarClick()",
           "Exception: missing reference: 'RateUs' is not set or its target was destroyed at "
           "function not set",
       })
    EXPECT_TRUE(g.log_contains(line)) << line;
  EXPECT_EQ(g.game().settings().get_int("ratePopupCount"), 4) << "counted before the failure";
  // Neither the failed RateUs nor the refused star may mark the player as rated, or the popup
  // would never be offered again.
  EXPECT_EQ(g.game().settings().get_int("AppRate"), 0);
  g.step();  // frames go on
}

}  // namespace
}  // namespace popupstest
