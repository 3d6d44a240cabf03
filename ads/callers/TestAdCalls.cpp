/*
 * Backs the buttons of a test panel with calls into the ad manager, the interstitial caller and
 * ironSource, so that different routes to an ad can be tried by hand. Most ad buttons do nothing
 * when the ad manager is absent. The score lives in the settings and the label just mirrors it,
 * while sharing runs as a routine because it has to wait for a frame to finish.
 */
#include "ads/callers/TestAdCalls.h"

#include <filesystem>

#include "ads/callers/AdsCaller_Zel.h"
#include "ads/config/AssignAdIds_Zel.h"
#include "ads/ironsource/InitializeIronSource_Zel.h"
#include "common/Keys.h"
#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/platform/DataDirs.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/ShareSheet.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/RenderSystem.h"
#include "engine/time/Waits.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toasts.h"

void TestAdCalls::toast(const char* text, bool long_duration) {
  game().require<engine::Toasts>().show(text, long_duration);
}

void TestAdCalls::start() {
  RewardedText->set_text(std::to_string(game().settings().get_int(settings_keys::kScore, 0)));
}

void TestAdCalls::ShowBanner() {
  game().log().info("Calling Banner");
  if (AssignAdIds_Zel* ads = AssignAdIds_Zel::instance) {
    ads->ShowBanner();
    toast("Calling banner ", true);
  }
}

void TestAdCalls::HideBanner() {
  game().log().info("Calling Banner");
  if (AssignAdIds_Zel* ads = AssignAdIds_Zel::instance) ads->HideBanner();
}

void TestAdCalls::ShowPromotion() {
  // The cross-promotion panel comes with its own module; until a scene holds one this is quiet.
  bool shown = false;
  // The panel is found by its registered name, so this code needs no header of that module. The
  // walk visits the remaining objects too, and shown turns those visits into no-ops, so one panel
  // opens even when several exist. A panel without the operation leaves shown false and the search
  // goes on.
  game().world().for_each([&](engine::Object& o) {
    engine::Component* panel = shown ? nullptr : o.get_component("ShowCrossPromotion_Zel");
    if (!panel) return;
    if (const engine::OpInfo* op = panel->type().find_op("ShowCrossPromo")) {
      op->call(*panel, {});
      shown = true;
    }
  });
  if (!shown) game().log().info("TestAdCalls: no cross-promotion panel in this scene");
}

// Tries ironSource alone, with no AdMob fallback, so the toast tells the tester about that network
// and not about whichever one had an ad.
void TestAdCalls::VideoAdLovin() {
  InitializeIronSource_Zel* iron = InitializeIronSource_Zel::instance;
  if (iron && iron->HasIronSourceInter())
    iron->ShowIronInter();
  else
    toast("Not loaded", false);
}

// JustStatic makes AdsCaller_Zel choose StaticAd whatever the ping says, so this button exercises
// the AdMob interstitial.
void TestAdCalls::InterStitial() {
  if (AssignAdIds_Zel* ads = AssignAdIds_Zel::instance)
    ads->CallInterstitialAd(Adspref::JustStatic, false);
}

void TestAdCalls::GamePause() {
  if (AssignAdIds_Zel* ads = AssignAdIds_Zel::instance)
    ads->CallInterstitialAd(Adspref::GamePause, false);
}

void TestAdCalls::GameEnd() {
  if (AssignAdIds_Zel* ads = AssignAdIds_Zel::instance)
    ads->CallInterstitialAd(Adspref::GameEnd, false);
}

void TestAdCalls::Selection() {
  if (AssignAdIds_Zel* ads = AssignAdIds_Zel::instance)
    ads->CallInterstitialAd(Adspref::Selection, false);
}

// Goes straight to the caller component instead of through CallInterstitialAd. The manager's
// adCaller must be set; an object without an AdsCaller_Zel is passed over.
void TestAdCalls::VideoAd() {
  AssignAdIds_Zel* ads = AssignAdIds_Zel::instance;
  if (!ads) return;
  if (auto* caller = ads->adCaller->get_component<AdsCaller_Zel>())
    caller->CallingAdsThroughAssignIds(Adspref::Menu, false);
}

// The stored value is read again at each tap, so a missing score goes to 300, then 600.
void TestAdCalls::AddReward() {
  const int32_t score = game().settings().get_int(settings_keys::kScore, 0) + 300;
  game().settings().set_int(settings_keys::kScore, score);
  RewardedText->set_text(std::to_string(score));
}

void TestAdCalls::TakeScreenShotAndShare() {
  start_routine(ScreenShotAndShare(), "TestAdCalls.TakeScreenShotAndShare");
}

engine::Routine<> TestAdCalls::ScreenShotAndShare() {
  // Capturing waits for the end of the frame, so the picture holds a finished frame and not a
  // partly drawn one.
  co_await engine::end_of_frame();
  std::vector<uint8_t> png = engine::encode_png(*game().require<engine::RenderSystem>().capture());
  const std::filesystem::path dir = game().data_dirs().cache();
  // The error_code form keeps a directory failure from throwing; ec is not read because a missing
  // directory shows up as a failed write below, which logs and ends before the share sheet opens.
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const std::filesystem::path file = dir / kShareFile;
  if (!engine::write_file(file, png)) {
    game().log().error("TestAdCalls: cannot write " + file.string());
    co_return;
  }
  png.clear();
  game().shares().open(
      {.text = "Check My Progress", .subject = "Subject goes here", .files = {file.string()}});
}

void TestAdCalls::register_type(engine::TypeRegistry& types) {
  types.add<TestAdCalls>("TestAdCalls")
      .field("RewardedText", &TestAdCalls::RewardedText)
      .op("ShowBanner", &TestAdCalls::ShowBanner)
      .op("HideBanner", &TestAdCalls::HideBanner)
      .op("ShowPromotion", &TestAdCalls::ShowPromotion)
      .op("VideoAdLovin", &TestAdCalls::VideoAdLovin)
      .op("InterStitial", &TestAdCalls::InterStitial)
      .op("GamePause", &TestAdCalls::GamePause)
      .op("GameEnd", &TestAdCalls::GameEnd)
      .op("Selection", &TestAdCalls::Selection)
      .op("VideoAd", &TestAdCalls::VideoAd)
      .op("AddReward", &TestAdCalls::AddReward)
      .op("TakeScreenShotAndShare", &TestAdCalls::TakeScreenShotAndShare);
}
