// Translate scrolls along its object's own x axis at Speed world units per second of game time,
// whatever the scales above it, and removes the object 20 s of game time after it starts.
#include "shell/tweens/Translate.h"
#include "tests/shell/tweens/TweensFixture.h"
#include "tests/support/Near.h"

namespace tweentest {
namespace {

using engine::Object;
using engine::Vec3;

// Checks scrolling against real frames of a game: each test puts a Translate on an object, steps
// once, then measures from that point with timed runs. The table-driven cases compare displacement
// under turned, scaled and mirrored transforms. The remaining tests follow the object's lifetime
// through a pause and with the component disabled.
struct ScrollCase {
  const char* name;
  float speed;
  Vec3 parent_rotation, parent_scale;
  Vec3 rotation, scale;
  Vec3 moved;  // world displacement after 1 s
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in ScrollCase's namespace;
// failures then show the case name.
void PrintTo(const ScrollCase& c, std::ostream* os) {
  *os << c.name;
}

class Scrolls : public TweensGame, public ::testing::WithParamInterface<ScrollCase> {};

// The start position is read after the first step, so neither the parent's offset nor that frame's
// movement counts towards the expected displacement.
TEST_P(Scrolls, MoveBySpeedTimesTimeAlongTheirOwnX) {
  const ScrollCase& c = GetParam();
  Object& parent = make("Ground", {5, 5, 0});
  parent.set_local_rotation(c.parent_rotation);
  parent.set_local_scale(c.parent_scale);
  Object& cloud = make("Cloud", {1, 0, 0}, &parent);
  cloud.set_local_rotation(c.rotation);
  cloud.set_local_scale(c.scale);
  cloud.add_component<Translate>().Speed = c.speed;
  game.step();
  const Vec3 from = cloud.position();
  run(1);
  EXPECT_TRUE(test::near(cloud.position() - from, c.moved));
}

// ParentScaledUp expects 3 world units, which is only 1.5 in the parent's doubled space. The names
// become test name suffixes, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Table, Scrolls,
    ::testing::Values(
        ScrollCase{"Plain", 3, {}, {1, 1, 1}, {}, {1, 1, 1}, {3, 0, 0}},
        ScrollCase{"Backwards", -3, {}, {1, 1, 1}, {}, {1, 1, 1}, {-3, 0, 0}},
        ScrollCase{"TurnedAQuarter", 3, {}, {1, 1, 1}, {0, 0, 90}, {1, 1, 1}, {0, 3, 0}},
        ScrollCase{"ParentTurned", 3, {0, 0, 90}, {1, 1, 1}, {}, {1, 1, 1}, {0, 3, 0}},
        ScrollCase{"ParentScaledUp", 3, {}, {2, 2, 1}, {}, {1, 1, 1}, {3, 0, 0}},
        ScrollCase{"Mirrored", 3, {}, {1, 1, 1}, {}, {-1, 1, 1}, {3, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

using TranslateTest = TweensGame;

// The 5 s run at scale 0 must not count: 5 + 14.9 gives 19.9 s, and the last 0.2 s crosses 20.
TEST_F(TranslateTest, TheObjectGoesTwentySecondsOfGameTimeAfterItStarts) {
  Object& cloud = make("Cloud");
  cloud.add_component<Translate>().Speed = 1;
  game.step();
  run(5);
  game.clock().set_time_scale(0);
  const Vec3 held = cloud.position();
  run(5);
  EXPECT_TRUE(test::near(cloud.position(), held)) << "no scrolling at time scale 0";
  game.clock().set_time_scale(1);
  run(14.9);
  ASSERT_NE(game.world().find("Cloud"), nullptr) << "alive at 19.9 s of game time";
  run(0.2);
  EXPECT_EQ(game.world().find("Cloud"), nullptr);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// Disabling comes after the first step, so the component has already started; enabled, it would
// cover about 79.6 units in 19.9 s.
TEST_F(TranslateTest, ADisabledScrollerStandsStillAndStillGoesAtTwentySeconds) {
  Object& cloud = make("Cloud", {2, 0, 0});
  auto& scroll = cloud.add_component<Translate>();
  scroll.Speed = 4;
  game.step();
  scroll.set_enabled(false);
  const Vec3 held = cloud.position();
  run(19.9);
  EXPECT_TRUE(test::near(cloud.position(), held));
  ASSERT_NE(game.world().find("Cloud"), nullptr);
  run(0.2);
  EXPECT_EQ(game.world().find("Cloud"), nullptr);
}

}  // namespace
}  // namespace tweentest
