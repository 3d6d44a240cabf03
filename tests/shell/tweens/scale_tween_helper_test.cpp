// ScaleTweenHelper pops its object from nothing to 0.7 every time it is enabled, whether the
// component or its object is switched, and even when the previous pop was cut short.
#include "shell/tweens/ScaleTweenHelper.h"
#include "tests/shell/tweens/TweensFixture.h"
#include "tests/support/Near.h"

namespace tweentest {
namespace {

using engine::Object;
using engine::Vec3;

struct PopCase {
  const char* name;
  bool switch_object;  // deactivate the object instead of disabling the component
  double first_pop;    // seconds the first pop runs before the switch off (1 s is a full pop)
  engine::LoopType loop;
  double late_at;    // seconds after the enable of the last sample
  float late_scale;  // x and y then
};
void PrintTo(const PopCase& c, std::ostream* os) {
  *os << c.name;
}

class Pops : public TweensGame, public ::testing::WithParamInterface<PopCase> {
 protected:
  void set(bool on) {
    if (GetParam().switch_object)
      button->set_active(on);
    else
      helper->set_enabled(on);
  }
  Object* button = nullptr;
  ScaleTweenHelper* helper = nullptr;
};

TEST_P(Pops, EveryEnableGrowsFromZeroToSevenTenths) {
  const PopCase& c = GetParam();
  button = &make("Button");
  helper = &button->add_component<ScaleTweenHelper>();
  helper->time = 1;
  helper->loopType = c.loop;
  run(c.first_pop);

  for (int round = 0; round < 3; ++round) {
    const std::string at = "round " + std::to_string(round);
    set(false);
    EXPECT_TRUE(test::near(button->local_scale(), {0, 0, 0})) << at + ", switched off";
    run(0.5);
    EXPECT_TRUE(test::near(button->local_scale(), {0, 0, 0})) << at + ", stays collapsed while off";

    set(true);
    run(0.5);
    EXPECT_TRUE(test::near(button->local_scale(), {0.35f, 0.35f, 0})) << at + ", half way";
    run(c.late_at - 0.5);
    EXPECT_TRUE(test::near(button->local_scale(), {c.late_scale, c.late_scale, 0}))
        << at + ", later";
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

INSTANTIATE_TEST_SUITE_P(
    Table, Pops,
    ::testing::Values(
        PopCase{"ComponentAfterAFullPop", false, 1.5, engine::LoopType::None, 1.5, 0.7f},
        PopCase{"ObjectAfterAFullPop", true, 1.5, engine::LoopType::None, 1.5, 0.7f},
        PopCase{"ComponentCutShort", false, 0.25, engine::LoopType::None, 1, 0.7f},
        PopCase{"ObjectCutShort", true, 0.25, engine::LoopType::None, 1, 0.7f},
        // A looping pop starts each pass from nothing again.
        PopCase{"LoopingPopRestarts", false, 0.75, engine::LoopType::Loop, 1.25, 0.175f}),
    [](const auto& info) { return std::string(info.param.name); });

using ScaleTweenHelperTest = TweensGame;

TEST_F(ScaleTweenHelperTest, ScaleFromJumpsToSevenTenthsAndReturnsToTheCollapsedScale) {
  Object& badge = make("Badge");
  auto& h = badge.add_component<ScaleTweenHelper>();
  h.toTransform = ScaleTweenHelper::Direction::ScaleFrom;
  h.set_enabled(false);
  h.set_enabled(true);
  EXPECT_TRUE(test::near(badge.local_scale(), {0.7f, 0.7f, 0})) << "jumps at once";
  run(1);
  EXPECT_TRUE(test::near(badge.local_scale(), {0, 0, 0})) << "back where the disable left it";
}

}  // namespace
}  // namespace tweentest
