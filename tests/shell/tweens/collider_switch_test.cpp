// offall switches the listed pieces' 2D box colliders off while it is enabled and back on when
// it is disabled; offOncollder switches the first box collider of the open scene on when it is
// disabled. Both leave everything else alone.
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "shell/tweens/offOncollder.h"
#include "shell/tweens/offall.h"
#include "tests/shell/tweens/TweensFixture.h"

namespace tweentest {
namespace {

using engine::BoxCollider2D;
using engine::CircleCollider2D;
using engine::Object;

// Builds small sets of objects with colliders, switches a component or its panel on and off, and
// checks which colliders follow. The offall test walks one panel through a series of states, while
// the offOncollder tests look at a single disable, with and without a box collider to find.
// Objects that must stay untouched sit beside the ones that must change.
class ColliderSwitchTest : public TweensGame {};

TEST_F(ColliderSwitchTest, OffallHoldsTheListedBoxCollidersOffWhileEnabled) {
  Object& wheel = make("Wheel");
  auto& wheel_box = wheel.add_component<BoxCollider2D>();
  Object& bolt = make("Bolt");
  auto& bolt_box = bolt.add_component<BoxCollider2D>();
  Object& ball = make("Ball");
  auto& ball_circle = ball.add_component<CircleCollider2D>();
  Object& plain = make("Plain");
  Object& gone = make("Gone");
  gone.add_component<BoxCollider2D>();
  Object& other = make("NotListed");
  auto& other_box = other.add_component<BoxCollider2D>();

  Object& panel = make("Panel");
  // The panel is inactive while offall is added and its list filled, so the first enable, in the
  // loop below, already sees the whole list.
  panel.set_active(false);
  auto& off = panel.add_component<offall>();
  // The list mixes in entries with nothing to switch: a circle only, no collider at all, an object
  // destroyed on the next line, and a null.
  off.dragable = {&wheel, &bolt, &ball, &plain, &gone, nullptr};
  game.world().destroy(gone);
  game.step();

  struct Expect {
    const char* when;
    bool panel_active;
    bool component_enabled;
    bool boxes_on;
  };
  // The rows run in order on the same panel, each starting from the state the previous one left.
  // Boxes are off just when the panel is active and the component enabled.
  for (const Expect& e :
       {Expect{"panel opened", true, true, false}, Expect{"panel closed", false, true, true},
        Expect{"panel opened again", true, true, false},
        Expect{"component disabled", true, false, true},
        Expect{"component enabled", true, true, false}}) {
    panel.set_active(e.panel_active);
    off.set_enabled(e.component_enabled);
    game.step();
    EXPECT_EQ(wheel_box.enabled(), e.boxes_on) << e.when;
    EXPECT_EQ(bolt_box.enabled(), e.boxes_on) << e.when;
    EXPECT_TRUE(ball_circle.enabled()) << e.when << ": only box colliders are switched";
    EXPECT_TRUE(other_box.enabled()) << e.when << ": only listed objects are switched";
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ColliderSwitchTest, OffOncollderSwitchesOnTheFirstBoxOfTheActiveObjectsWhenDisabled) {
  Object& hidden = make("Hidden");
  auto& hidden_box = hidden.add_component<BoxCollider2D>();
  hidden_box.set_enabled(false);
  // Hidden is created first and its box is off too, so a search that included inactive objects
  // could pick it instead of First.
  hidden.set_active(false);
  Object& first = make("First");
  auto& first_box = first.add_component<BoxCollider2D>();
  first_box.set_enabled(false);
  Object& second = make("Second");
  auto& second_box = second.add_component<BoxCollider2D>();
  second_box.set_enabled(false);
  Object& panel = make("Panel");
  auto& on = panel.add_component<offOncollder>();
  game.step();
  EXPECT_FALSE(first_box.enabled()) << "nothing happens on enable, start or per frame";

  on.set_enabled(false);
  // No step in between: the collider is switched within the set_enabled call itself.
  EXPECT_TRUE(first_box.enabled());
  EXPECT_FALSE(second_box.enabled());
  EXPECT_FALSE(hidden_box.enabled()) << "inactive objects are not searched";
}

TEST_F(ColliderSwitchTest, OffOncollderWithoutAnyBoxColliderDoesNothing) {
  Object& panel = make("Panel");
  panel.add_component<offOncollder>();
  game.step();
  // Here the component is disabled through its object rather than by set_enabled.
  panel.set_active(false);
  game.step();
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace tweentest
