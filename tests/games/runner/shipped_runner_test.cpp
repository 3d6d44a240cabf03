// The shipped runner scene: what its course pays a child who does nothing, and the game-over
// panel that comes up under a finger still flying the robot.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Game.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/SceneManager.h"
#include "games/runner/InputDownController.h"
#include "tests/support/Files.h"
#include "tests/support/TestGame.h"

namespace {

using nlohmann::json;

// The robot standing on the road: its box reaches this high (world units).
constexpr double kStandingTop = -2.76;
constexpr double kCoinHalf = 0.25;

// Every coin of the scene file with its world y: sections are spawned at y 0, so local and
// world heights agree inside the template as on the starting track.
void coins_in(const json& o, double parent_y, std::vector<std::pair<std::string, double>>& out) {
  const double y = parent_y + (o.contains("position") ? o["position"][1].get<double>() : 0.0);
  if (o.value("tag", "") == "Finish") out.emplace_back(o.value("name", "?"), y);
  for (const json& c : o.value("children", json::array())) coins_in(c, y, out);
}

TEST(ShippedRunner, NoCoinLiesWhereARobotThatNeverFliesPicksItUp) {
  const json scene = json::parse(test::read_fixture("assets/scenes/runner.scene.json"));
  std::vector<std::pair<std::string, double>> coins;
  for (const json& o : scene["objects"]) coins_in(o, 0, coins);
  for (const json& o : scene["templates"]) coins_in(o, 0, coins);
  ASSERT_GT(coins.size(), 20u);
  for (const auto& [name, y] : coins)
    EXPECT_GT(y - kCoinHalf, kStandingTop + 0.2) << name << " at y " << y;
}

TEST(ShippedRunner, ARunLeftAloneEndsWithoutACoin) {
  test::TestGame t;
  t.load("Robot_Runner");
  const double took = t.seconds_until(120, [&] {
    engine::Object* over = t.find("/Canvas/GameOver");
    return over && over->active_self();
  });
  ASSERT_GT(took, 0) << "the hurdles end an idle run";
  EXPECT_EQ(t.game().settings().get_int("HighsSore", 0), 0);
}

TEST(ShippedRunner, GameOverUnderAFlyingFingerTakesNoTapForAMoment) {
  test::TestGame t;
  t.load("Robot_Runner");
  t.advance(1);
  t.down("/TouchArea");
  // The fifth hurdle comes while the finger is down.
  auto* robot = t.find("/Robot")->get_component<InputDownController>();
  engine::Object* hurdle = nullptr;
  for (engine::Object* h : t.game().world().find_all_with_tag("hurdle"))
    if (h->active_in_hierarchy()) hurdle = h;
  ASSERT_NE(hurdle, nullptr);
  robot->LifeCount = 4;
  t.game().guard(robot, "contact", [&] { robot->on_trigger_enter_2d(*hurdle); });
  t.step();
  ASSERT_TRUE(t.find("/Canvas/GameOver")->active_self());
  t.up();
  t.advance(0.15);
  t.tap("/Canvas/GameOver/Panel/Home");
  t.advance(1.2);
  EXPECT_EQ(engine::SceneManager::of(t.game()).active_name(), "Robot_Runner")
      << "the tap that was meant for flying does not go home";
  t.tap("/Canvas/GameOver/Panel/Home");
  t.advance(1.2);
  EXPECT_EQ(engine::SceneManager::of(t.game()).active_name(), "Selection");
}

}  // namespace
