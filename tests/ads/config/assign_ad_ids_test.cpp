// The ad manager's creation (single instance, screen awake, surviving object, stored banner
// settings, low-end switch, store link), its failure report, and its banner and interstitial
// operations against a recording banner adapter and a stand-in interstitial caller.
#include <stdlib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ads/config/AssignAdIds_Zel.h"
#include "ads/config/BannerAds.h"
#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Device.h"
#include "engine/platform/SettingsStore.h"
#include "tests/support/CaseName.h"
#include "tests/support/LogLines.h"
#include "tests/support/TempDir.h"

namespace {

using engine::Object;

// Stands in for the interstitial caller of the ad callers' module, under its registered name.
class FakeAdsCaller : public engine::Component {
 public:
  // Placement numbers in the order they arrived.
  std::vector<int32_t> placements;
  // When set, the call throws before it records anything, so a failed request leaves no entry in
  // placements.
  bool fail = false;
  // Takes the placement as a plain integer because it is called through a registered op:
  // Adspref::JustStatic arrives as 4 and Selection as 1.
  void CallingAdsThroughAssignIds(int32_t placement) {
    if (fail) throw std::runtime_error("no interstitial loaded");
    placements.push_back(placement);
  }
};

// Adapter that writes down the calls it gets, in order, and does nothing else. The calls do not
// change `held`: after Request it still reports what the test set, so a test decides alone which
// state the manager sees.
class RecordingBanner : public BannerAds {
 public:
  bool held = false;
  std::vector<std::string> calls;
  bool has_banner() const override { return held; }
  void RequestBanner() override { calls.push_back("Request"); }
  void ShowBanner() override { calls.push_back("Show"); }
  void HideBanner() override { calls.push_back("Hide"); }
  void DestoryBanner() override { calls.push_back("Destroy"); }
};

// Fixture around a bare engine::Game with no scene file. It registers just the manager and the
// fake caller, and starts without a settings store: a test opens one with open_store before
// make_manager, because the manager reads its stored values while it is being created.
class AdManager : public ::testing::Test {
 protected:
  AdManager() {
    dir_ = temp_.path();
    game_ = std::make_unique<engine::Game>();
    // Keeps expected failure reports out of the test output; the lines can still be read through
    // log().lines().
    game().log().set_stderr(false);
    AssignAdIds_Zel::register_type(game().types());
    // Registered under the real caller's name, since the manager finds the component and its op by
    // name and not by C++ type.
    game()
        .types()
        .add<FakeAdsCaller>("AdsCaller_Zel")
        .op("CallingAdsThroughAssignIds", &FakeAdsCaller::CallingAdsThroughAssignIds);
  }
  ~AdManager() override {
    game_.reset();  // closes the store before its directory goes
  }

  engine::Game& game() { return *game_; }
  // Not part of the constructor, so that a test can leave the store out and see the manager's
  // creation fail.
  void open_store() {
    game().set_settings(engine::SettingsStore::open(dir_ / "settings.db", game().log()));
  }
  // The manager's fields are set while its object is inactive, as a scene load fills them
  // before the component is created.
  AssignAdIds_Zel& make_manager(const std::function<void(AssignAdIds_Zel&)>& fields = {}) {
    Object& o = game().world().create("AdManager");
    o.set_active(false);
    auto& ads = o.add_component<AssignAdIds_Zel>();
    // Tested first because calling an empty std::function throws.
    if (fields) fields(ads);
    // Activation is what creates the manager for real: it reads the settings and the device here,
    // so whatever it depends on must be in place by now.
    o.set_active(true);
    return ads;
  }
  // Uses game_ directly because game() is not const.
  bool log_has(const std::string& text) const { return test::count_lines(game_->log(), text) > 0; }

  // Declared before game_ and therefore destroyed after it, so the directory outlasts the store
  // that lives in it.
  test::TempDir temp_{"rw-ads"};
  std::filesystem::path dir_;
  std::unique_ptr<engine::Game> game_;
};

TEST_F(AdManager, CreationSetsTheInstanceKeepsTheScreenAwakeAndSurvives) {
  open_store();
  // Set before the manager is made, because the store link is built from the package id during
  // creation.
  game().device().set_info({.memory_mb = 3000, .package_id = "com.example.robots"});
  AssignAdIds_Zel& ads = make_manager();
  EXPECT_EQ(AssignAdIds_Zel::instance, &ads);
  EXPECT_TRUE(game().device().keep_screen_awake());
  EXPECT_TRUE(ads.object().survives());
  EXPECT_EQ(ads.rates_us, "https://play.google.com/store/apps/details?id=com.example.robots");
}

// One start-up: `ints` and `strings` are written to the store first; show, type and banner are
// what the manager must hold afterwards, and `warnings` is how many complaints about stored values
// it must log.
struct StoredCase {
  const char* name;
  std::vector<std::pair<std::string, int32_t>> ints;
  std::vector<std::pair<std::string, std::string>> strings;
  ShowBannerEnum show;
  BannerType type;
  std::string banner;
  int warnings;
};

class StoredBannerSettings : public AdManager, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredBannerSettings, ReplaceTheSceneValuesWhenCreated) {
  const StoredCase& c = GetParam();
  open_store();
  for (auto& [k, v] : c.ints) game().settings().set_int(k, v);
  for (auto& [k, v] : c.strings) game().settings().set_string(k, v);
  // The scene's values differ from the ones in the StoredValuesWin row, so each comparison below
  // tells which source won.
  AssignAdIds_Zel& ads = make_manager([](AssignAdIds_Zel& a) {
    a.showBanner = ShowBannerEnum::showBanner;
    a.bannerType = BannerType::Smart_Banner;
    a.admobBanner = "scene-banner";
  });
  EXPECT_EQ(ads.showBanner, c.show);
  EXPECT_EQ(ads.bannerType, c.type);
  EXPECT_EQ(ads.admobBanner, c.banner);
  int warnings = 0;
  // find(...) == 0 counts a line only when it begins with this text, so the same words further
  // along in another message do not add to the total.
  for (const auto& l : game().log().lines()) warnings += l.find("AssignAdIds_Zel: stored") == 0;
  EXPECT_EQ(warnings, c.warnings);
}

// In StoredValuesWin 0 means hideBanner and 3 means Adaptive_Banner. In the next row 7 and 0 name
// no member of their enumerations, so both scene values stay and each adds a warning, 2 in all.
// The last row stores "0" as text: if it were converted the banner would be hidden, but it counts
// as absent, and without a warning.
INSTANTIATE_TEST_SUITE_P(AdManager, StoredBannerSettings,
                         ::testing::Values(StoredCase{"FreshInstallKeepsTheScene",
                                                      {},
                                                      {},
                                                      ShowBannerEnum::showBanner,
                                                      BannerType::Smart_Banner,
                                                      "scene-banner",
                                                      0},
                                           StoredCase{"StoredValuesWin",
                                                      {{"show_banner", 0}, {"banner_type", 3}},
                                                      {{"admobBanner", "stored-banner"}},
                                                      ShowBannerEnum::hideBanner,
                                                      BannerType::Adaptive_Banner,
                                                      "stored-banner",
                                                      0},
                                           StoredCase{"ValuesNamingNoMemberKeepTheScene",
                                                      {{"show_banner", 7}, {"banner_type", 0}},
                                                      {},
                                                      ShowBannerEnum::showBanner,
                                                      BannerType::Smart_Banner,
                                                      "scene-banner",
                                                      2},
                                           StoredCase{"AStringUnderAnIntegerKeyReadsAsAbsent",
                                                      {},
                                                      {{"show_banner", "0"}},
                                                      ShowBannerEnum::showBanner,
                                                      BannerType::Smart_Banner,
                                                      "scene-banner",
                                                      0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The device's memory, the low-end switch as the scene sets it, and the switch expected after
// creation.
struct MemoryCase {
  int memory_mb;
  bool scene_low_end;
  bool low_end_after;
};

class LowEndSwitch : public AdManager, public ::testing::WithParamInterface<MemoryCase> {};

TEST_P(LowEndSwitch, IsClearedOnDevicesWithEnoughMemory) {
  const MemoryCase& c = GetParam();
  open_store();
  // Must come before make_manager, which compares the memory while it creates the manager.
  game().device().set_info({.memory_mb = c.memory_mb});
  AssignAdIds_Zel& ads =
      make_manager([&](AssignAdIds_Zel& a) { a.SetLowEndDevices = c.scene_low_end; });
  EXPECT_EQ(ads.SetLowEndDevices, c.low_end_after);
}

// The limit lies between 2100 and 2101 MB: at 2100 the scene's switch stays on, at 2101 it is
// cleared. The 1024 MB row shows that the check works in one direction: little memory does not
// switch on what the scene left off.
INSTANTIATE_TEST_SUITE_P(AdManager, LowEndSwitch,
                         ::testing::Values(MemoryCase{2100, true, true},
                                           MemoryCase{2101, true, false},
                                           MemoryCase{8192, true, false},
                                           MemoryCase{1024, false, false}),
                         [](const auto& info) {
                           // Gives names such as 2100MbLowEndScene. GoogleTest needs them unique
                           // within the suite and made of letters, digits and underscores.
                           return std::to_string(info.param.memory_mb) + "Mb" +
                                  (info.param.scene_low_end ? "LowEndScene" : "PlainScene");
                         });

TEST_F(AdManager, AFailedCreationIsReportedAndSkipsTheRest) {
  // No settings store: step 4 fails after the instance, the screen and the survival are set.
  AssignAdIds_Zel& ads = make_manager();
  EXPECT_EQ(AssignAdIds_Zel::instance, &ads);
  EXPECT_TRUE(game().device().keep_screen_awake());
  EXPECT_TRUE(ads.object().survives());
  // The store link is set in a later step than the stored settings, so it stays empty when reading
  // them fails.
  EXPECT_TRUE(ads.rates_us.empty());
  // The failure is caught and logged inside the manager; creation ends early, but the object and
  // the game carry on.
  EXPECT_TRUE(log_has("at function not set"));
}

TEST_F(AdManager, TheMostRecentManagerIsTheInstanceUntilItGoes) {
  open_store();
  AssignAdIds_Zel& first = make_manager();
  // A second manager replaces the first as the instance without removing it, so two are alive at
  // this point.
  AssignAdIds_Zel& second = make_manager();
  EXPECT_EQ(AssignAdIds_Zel::instance, &second);
  game().world().destroy(first.object());
  game().step();
  // The first manager is gone, but the pointer was no longer its own, so its removal must not
  // clear it. Clearing without that check would leave the game with a live manager that nobody can
  // reach.
  EXPECT_EQ(AssignAdIds_Zel::instance, &second);
  game().world().destroy(second.object());
  game().step();
  EXPECT_EQ(AssignAdIds_Zel::instance, nullptr);
}

// The instance pointer is static and outlives the game. If teardown left it set, the next test in
// this process would see a pointer to a destroyed manager. The fixture's destructor resets game_
// once more, which does nothing on an empty pointer.
TEST_F(AdManager, AGameTornDownLeavesNoInstanceBehind) {
  open_store();
  make_manager();
  game_.reset();
  EXPECT_EQ(AssignAdIds_Zel::instance, nullptr);
}

// Names the manager operation a table row runs; the switch in the test turns it into the call.
enum class Op { Show, Hide, Request, ShowMine, Destroy };

// `show` is the manager's banner switch, `held` says whether the adapter already has a banner, and
// `calls` is the exact sequence the adapter must receive.
struct BannerCase {
  const char* name;
  Op op;
  ShowBannerEnum show;
  bool held;
  std::vector<std::string> calls;
};

class BannerOperations : public AdManager, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(BannerOperations, AskTheAdapterAsTheSwitchAndTheHeldBannerSay) {
  const BannerCase& c = GetParam();
  open_store();
  AssignAdIds_Zel& ads = make_manager([&](AssignAdIds_Zel& a) { a.showBanner = c.show; });
  RecordingBanner banner;
  banner.held = c.held;
  // Attached after creation, so just the operation under test can be recorded. The adapter is a
  // local variable and is gone before the fixture tears the game down, so the manager must not
  // call it while it is being destroyed.
  ads.set_banner_ads(&banner);
  switch (c.op) {
    case Op::Show:
      ads.ShowBanner();
      break;
    case Op::Hide:
      ads.HideBanner();
      break;
    case Op::Request:
      ads.RequestBanner();
      break;
    case Op::ShowMine:
      ads.ShowMyBanner();
      break;
    case Op::Destroy:
      ads.DestoryBanner();
      break;
  }
  // Compares the whole sequence, so an extra call fails the test just as a lacking one does; an
  // empty list means the adapter must be left alone.
  EXPECT_EQ(banner.calls, c.calls);
}

constexpr auto kOn = ShowBannerEnum::showBanner;
constexpr auto kOff = ShowBannerEnum::hideBanner;

// Show with the switch on requests a banner when none is held and shows the held one otherwise;
// with the switch off it destroys a held banner. Hide follows the switch too: on hides, off
// destroys. Request does nothing while the switch is off, whereas ShowMyBanner requests even then.
// Hiding or destroying with no banner held makes no call.
INSTANTIATE_TEST_SUITE_P(
    AdManager, BannerOperations,
    ::testing::Values(BannerCase{"ShowOnNoneRequests", Op::Show, kOn, false, {"Request"}},
                      BannerCase{"ShowOffNoneDoesNothing", Op::Show, kOff, false, {}},
                      BannerCase{"ShowOnHeldShows", Op::Show, kOn, true, {"Show"}},
                      BannerCase{"ShowOffHeldDestroys", Op::Show, kOff, true, {"Destroy"}},
                      BannerCase{"HideOnHeldHides", Op::Hide, kOn, true, {"Hide"}},
                      BannerCase{"HideOffHeldDestroys", Op::Hide, kOff, true, {"Destroy"}},
                      BannerCase{"HideNoneDoesNothing", Op::Hide, kOn, false, {}},
                      BannerCase{"RequestOnNoneRequests", Op::Request, kOn, false, {"Request"}},
                      BannerCase{"RequestOnHeldShows", Op::Request, kOn, true, {"Show"}},
                      BannerCase{"RequestOffDoesNothing", Op::Request, kOff, false, {}},
                      BannerCase{
                          "ShowMineIgnoresTheSwitch", Op::ShowMine, kOff, false, {"Request"}},
                      BannerCase{"DestroyHeldDestroys", Op::Destroy, kOn, true, {"Destroy"}},
                      BannerCase{"DestroyNoneDoesNothing", Op::Destroy, kOn, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdManager, WithoutAnAdapterEveryBannerOperationDoesNothing) {
  open_store();
  AssignAdIds_Zel& ads = make_manager();
  // Counted after creation, so that what the manager logs while starting is not taken for output
  // of the operations.
  const auto lines = game().log().lines().size();
  // Sent by name, the way scene data reaches them. The result 1 shows that the manager did take
  // the message, so the silence below is not due to an unknown name.
  for (const char* op :
       {"ShowBanner", "HideBanner", "RequestBanner", "ShowMyBanner", "DestoryBanner"})
    EXPECT_EQ(ads.object().send_message(op), 1) << op;
  EXPECT_EQ(game().log().lines().size(), lines);
}

TEST_F(AdManager, InterstitialsGoToTheCallerOnAdCaller) {
  open_store();
  Object& caller_object = game().world().create("AdsCaller");
  auto& caller = caller_object.add_component<FakeAdsCaller>();
  // The manager reaches the caller through this object reference and looks the component up on it.
  AssignAdIds_Zel& ads = make_manager([&](AssignAdIds_Zel& a) { a.adCaller = &caller_object; });
  ads.CallInterstitialAd(Adspref::JustStatic, false);
  ads.CallInterstitialAd(Adspref::Selection, true);
  // JustStatic is 4 and Selection is 1. The fake's op has no second parameter, so the flag, false
  // and then true, leaves no trace here.
  EXPECT_EQ(caller.placements, (std::vector<int32_t>{4, 1}));
}

TEST_F(AdManager, InterstitialsWithoutACallerAreSkippedQuietly) {
  open_store();
  Object& plain = game().world().create("NoCaller");
  Object& doomed = game().world().create("GoneCaller");
  // This object does have a caller, so when its turn comes its destruction is the one reason to
  // skip the ad.
  doomed.add_component<FakeAdsCaller>();
  AssignAdIds_Zel& ads = make_manager();
  const auto lines = game().log().lines().size();
  ads.CallInterstitialAd(Adspref::Menu, false);  // adCaller not set
  ads.adCaller = &plain;
  ads.CallInterstitialAd(Adspref::Menu, false);  // no AdsCaller_Zel there
  ads.adCaller = &doomed;
  game().world().destroy(doomed);
  // The step completes the removal, so the manager's reference now points to an object that is
  // gone.
  game().step();
  ads.CallInterstitialAd(Adspref::Menu, false);  // destroyed
  // A game without a caller is a normal state, so none of the three requests may add a log line.
  EXPECT_EQ(game().log().lines().size(), lines);
}

TEST_F(AdManager, AFailingCallerIsReportedAndDropped) {
  open_store();
  Object& caller_object = game().world().create("AdsCaller");
  caller_object.add_component<FakeAdsCaller>().fail = true;
  AssignAdIds_Zel& ads = make_manager([&](AssignAdIds_Zel& a) { a.adCaller = &caller_object; });
  // The fake throws in here. The exception must stay inside the manager: if it came out, it would
  // fail the test before the log is checked, and in the game it would reach whatever asked for the
  // ad.
  ads.CallInterstitialAd(Adspref::GamePause, false);
  // The report joins the exception's own text with the place that caught it.
  EXPECT_TRUE(log_has("no interstitial loaded at AssignAdIds_Zel : CallInterstitialAd()"));
}

}  // namespace
