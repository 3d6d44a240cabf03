// GameManager is one object per process that starts at the origin, and the key table has no
// two entries with the same text (two components would silently share a value) and lists every
// key it defines in kAllKeys.
#include "shell/settings/GameManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "common/Keys.h"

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
  const auto& keys = settings_keys::kAllKeys;
  std::set<std::string> distinct(keys.begin(), keys.end());
  EXPECT_EQ(distinct.size(), keys.size());
}

TEST(SettingsKeysTest, TheListHoldsEveryKeyTheTableDefines) {
  std::ifstream file(std::string(RW_SOURCE_DIR) + "/common/Keys.h");
  ASSERT_TRUE(file) << "common/Keys.h not found under " << RW_SOURCE_DIR;
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::regex key(R"re(constexpr const char\* k\w+ = "([^"]*)")re");
  std::set<std::string> defined;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), key); it != std::sregex_iterator();
       ++it)
    defined.insert((*it)[1]);
  const auto& keys = settings_keys::kAllKeys;
  EXPECT_EQ(defined, std::set<std::string>(keys.begin(), keys.end()));
}

}  // namespace
