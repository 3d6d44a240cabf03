// With the ad manager in the game, the end of an ad break asks its interstitial caller for the
// JustStatic placement. The caller here is a recording stand-in registered under the caller's
// type name, since the manager reaches its caller by that name and operation.
#include <vector>

#include "ads/config/AdEnums.h"
#include "ads/config/AssignAdIds_Zel.h"
#include "engine/platform/SettingsStore.h"
#include "shell/tweens/Play2.h"
#include "shell/tweens/PlayGameAds.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/shell/tweens/TweensFixture.h"

namespace tweentest {
namespace {

class RecordingCaller : public engine::Component {
 public:
  std::vector<int32_t> placements;
  void CallingAdsThroughAssignIds(int32_t placement) { placements.push_back(placement); }
};

class PlayGameAdsManagerTest : public TweensGame {
 protected:
  PlayGameAdsManagerTest() {
    game.set_settings(engine::SettingsStore::open(dir / "settings.db", game.log()));
    AssignAdIds_Zel::register_type(game.types());
    game.types()
        .add<RecordingCaller>("AdsCaller_Zel")
        .op("CallingAdsThroughAssignIds", &RecordingCaller::CallingAdsThroughAssignIds);
  }
  engine::testing::TempDir dir;
};

TEST_F(PlayGameAdsManagerTest, TheBreakEndsWithAJustStaticInterstitial) {
  engine::Object& manager = make("AdManager");
  auto& caller = manager.add_component<RecordingCaller>();
  manager.add_component<AssignAdIds_Zel>().adCaller = &manager;
  ASSERT_EQ(AssignAdIds_Zel::instance, manager.get_component<AssignAdIds_Zel>());

  engine::Object& cover = make("Cover");
  auto& ads = make("Breaks").add_component<PlayGameAds>();
  ads.black = &make("Black");
  ads.Panel = &cover;
  game.step();  // PlayGameAds starts: the first break is 35 s away

  run(36);
  EXPECT_TRUE(cover.active_self());
  EXPECT_TRUE(caller.placements.empty()) << "nothing is asked for while the cover shows";
  run(1.1);
  EXPECT_FALSE(cover.active_self());
  EXPECT_EQ(caller.placements, (std::vector<int32_t>{static_cast<int32_t>(Adspref::JustStatic)}));
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// The runner's break asks the same way once the world is let go. Its robot here has no input
// component (not this test's concern): that piece is reported and the rest of the break runs.
TEST_F(PlayGameAdsManagerTest, TheRunnersBreakEndsWithAJustStaticInterstitialToo) {
  engine::Object& manager = make("AdManager");
  auto& caller = manager.add_component<RecordingCaller>();
  manager.add_component<AssignAdIds_Zel>().adCaller = &manager;

  engine::Object& cover = make("Cover");
  auto& ads = make("Breaks").add_component<Play2>();
  ads.Panel = &cover;
  ads.parent = &make("Track");
  game.step();

  run(36);
  EXPECT_TRUE(cover.active_self());
  EXPECT_TRUE(caller.placements.empty());
  run(1.1);
  EXPECT_FALSE(cover.active_self());
  EXPECT_EQ(caller.placements, (std::vector<int32_t>{static_cast<int32_t>(Adspref::JustStatic)}));
}

}  // namespace
}  // namespace tweentest
