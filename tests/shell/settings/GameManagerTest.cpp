// GameManager is one object per process that starts at the origin, and the key table has no
// two entries with the same text (two components would silently share a value).
#include "shell/settings/GameManager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "shell/settings/Keys.h"

namespace {

TEST(GameManagerTest, InstanceIsOneObjectStartingAtTheOrigin) {
  GameManager& first = GameManager::Instance();
  EXPECT_EQ(first.is_old_position, (engine::Vec3{0, 0, 0}));
  first.is_old_position = {1.5f, -2, 3};
  GameManager& second = GameManager::Instance();
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(second.is_old_position, (engine::Vec3{1.5f, -2, 3}));
  first.is_old_position = {};
}

TEST(SettingsKeysTest, EveryKeyIsDistinct) {
  using namespace settings_keys;
  const char* keys[] = {
      kHighsSore,      kSound,     kPrivacyPolicy,    kPrivacy,       kRateUs,     kAppRate,
      kRatePopupCount, kStartDate, kNotificationSent, kUpdateCounter, kShowBanner, kBannerType,
      kAdmobBanner,    kBannerID,  kInterstitialID,   kRewardedAdID,  kScore};
  std::set<std::string> distinct(std::begin(keys), std::end(keys));
  EXPECT_EQ(distinct.size(), std::size(keys));
}

}  // namespace
