// Drag_Item on a rig built in code: a list item on a canvas that answers to one swipe direction,
// a template tagged "neclas" or not, a drop frame with its rectangle. Pointer gestures go through
// the engine's input in screen pixels (1280 x 720, 72 pixels a world unit, origin at the centre).
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "app/SceneStart.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Game.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ObjectSwitch.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "games/swipelist/Drag_Item.h"
#include "tests/support/LogLines.h"
#include "tests/support/TestGame.h"

namespace {

using Direction = Drag_Item::Direction;
// The shorter side is 720, so the swipe threshold on this screen is 720 / 8 = 90 pixels.
constexpr engine::Vec2 kScreen{1280, 720};
// Tolerance for positions and scales that have been through float arithmetic; in world units it is
// under a tenth of a pixel.
constexpr float kNear = 1e-3f;

// ---------------------------------------------------------------- the rule, as a table

struct SwipeCase {
  // Doubles as the test's name suffix, so it must be unique in the table and hold only characters
  // gtest accepts in a name.
  const char* name;
  Direction direction;
  engine::Vec2 swipe;  // pixels, y up
  bool counts;
};
// gtest finds this overload by argument lookup and prints the case's name in a failure instead of
// the struct's raw bytes.
void PrintTo(const SwipeCase& c, std::ostream* os) {
  *os << c.name;
}

class Swipes : public ::testing::TestWithParam<SwipeCase> {};

TEST_P(Swipes, NeedAnEighthOfTheShorterSideAlongTheirOwnDirection) {
  // Pins the number the table is built around: 90 counts and 89 does not, so the threshold itself
  // is included.
  EXPECT_EQ(Drag_Item::swipe_distance(kScreen), 90);
  EXPECT_EQ(Drag_Item::is_swipe(GetParam().direction, GetParam().swipe, kScreen),
            GetParam().counts);
}

// The slant limit is bracketed, not pinned: for 90 px down or left, 40 px sideways still counts
// and 60 does not. Right has no such limit, so {90, 200} counts there, while {0, 200} fails for
// having no rightward part.
INSTANTIATE_TEST_SUITE_P(
    Table, Swipes,
    ::testing::Values(SwipeCase{"DownFarEnough", Direction::Down, {0, -90}, true},
                      SwipeCase{"DownShort", Direction::Down, {0, -89}, false},
                      SwipeCase{"DownSlanted", Direction::Down, {40, -90}, true},
                      SwipeCase{"DownTooSlanted", Direction::Down, {60, -90}, false},
                      SwipeCase{"DownGoingUp", Direction::Down, {0, 200}, false},
                      SwipeCase{"UpFarEnough", Direction::Up, {0, 90}, true},
                      SwipeCase{"UpShort", Direction::Up, {0, 89}, false},
                      SwipeCase{"UpGoingDown", Direction::Up, {0, -200}, false},
                      SwipeCase{"LeftFarEnough", Direction::Left, {-90, 0}, true},
                      SwipeCase{"LeftShort", Direction::Left, {-89, 0}, false},
                      SwipeCase{"LeftSlanted", Direction::Left, {-90, 40}, true},
                      SwipeCase{"LeftTooSlanted", Direction::Left, {-90, 60}, false},
                      SwipeCase{"LeftFarButAlongY", Direction::Left, {-40, -300}, false},
                      SwipeCase{"RightFarEnough", Direction::Right, {90, 0}, true},
                      SwipeCase{"RightShort", Direction::Right, {89, 0}, false},
                      SwipeCase{"RightSteepIsStillRight", Direction::Right, {90, 200}, true},
                      SwipeCase{"RightStraightUp", Direction::Right, {0, 200}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the item in a game

struct ListRig {
  // The pointer members are unset until the body fills them, so nothing in the body may read one
  // before its assignment.
  explicit ListRig(test::TestGame& t, bool neclas = true) : t(t), w(t.game().world()) {
    engine::Object& cam = w.create("Main Camera");
    cam.set_position({0, 0, -10});
    cam.add_component<engine::Camera>();
    engine::Object& canvas = w.create("Canvas");
    canvas.add_component<engine::Canvas>();
    engine::Object& list = w.create("List", &canvas);
    // Centred 400 px right of the canvas centre, the list spans x 890 to 1190 on screen, and the
    // item sits in its middle at (1040, 360), where swipe() presses by default.
    ui_rect(list, {400, 0}, {300, 600});
    list.add_component<engine::Image>();
    scroll = &list.add_component<engine::ScrollRect>();
    engine::Object& entry = w.create("Item", &list);
    ui_rect(entry, {0, 0}, {200, 160});  // screen 940..1140 x 280..440
    entry.add_component<engine::Image>();
    item = &entry.add_component<Drag_Item>();

    // The name matters: clones() looks for "Medal(Clone)".
    auto shape = w.make_detached("Medal");
    if (neclas) shape->set_tag("neclas");
    shape->add_component<engine::SpriteRenderer>();
    // Ownership moves to the world, and the item keeps only a reference to the template.
    item->itemTemplate = &w.add_template(std::move(shape));
    frame = &w.create("Frame");
    frame->set_position({-3, 0, 0});
    sparkle = &w.create("Sparkle").add_component<engine::ParticleSystem>();
    sparkle->stop();  // it may play when it wakes; a test wants to see the drop start it
    item->srct = scroll;
    item->obj = frame;
    item->particl = sparkle;
    item->left = true;
    // The drop rectangle runs from x -5 to -1 and y -2 to 2 in world units, with the frame at (-3,
    // 0) inside it.
    item->xG = -5;
    item->xL = -1;
    item->yG = -2;
    item->yL = 2;
    // Local position a clone takes once it hangs on the frame; the scale below already applies
    // while it is dragged.
    item->pos = {0, -0.5f, 0};
    item->scl = {0.9f, 0.9f, 1};
    item->i_layer = 20;
    // One frame runs on the finished rig before a test changes a field or sends input.
    t.step();
  }
  static void ui_rect(engine::Object& o, engine::Vec2 at, engine::Vec2 size) {
    auto& r = o.add_component<engine::RectTransform>();
    r.set_anchored_position(at);
    r.set_size_delta(size);
  }
  // Presses on the item, then moves the finger to each point, one frame each.
  void swipe(std::vector<engine::Vec2> path, engine::Vec2 from = {1040, 360}) {
    // The finger stays down when this returns, so a test can look at the clone in mid-drag;
    // release() ends the gesture.
    t.input().queue_pointer_down(from);
    t.step();
    for (engine::Vec2 p : path) {
      t.input().queue_pointer_move(p);
      t.step();
    }
  }
  // The step handles the queued lift, so the outcome of the drop can be checked right after this
  // call.
  void release() {
    t.input().queue_pointer_up();
    t.step();
  }
  std::vector<engine::Object*> clones() {
    std::vector<engine::Object*> out;
    w.for_each([&](engine::Object& o) {
      // An object marked for destruction no longer counts, even if the walk still reaches it.
      if (o.name() == "Medal(Clone)" && !o.is_destroying()) out.push_back(&o);
    });
    return out;
  }
  // A left swipe from the item to the world point (x, y).
  void swipe_to(float x, float y) {
    // Pixel y grows downwards, hence the minus: world (-3, 0.5) becomes pixel (424, 324).
    const engine::Vec2 px{640 + x * 72, 360 - y * 72};
    // The second point lies 140 px left of the press and starts the swipe, so the last point may
    // be anywhere, even right of the frame.
    swipe({{1000, 360}, {900, 360}, px});
  }

  test::TestGame& t;
  engine::World& w;
  engine::ScrollRect* scroll;
  Drag_Item* item;
  engine::Object* frame;
  engine::ParticleSystem* sparkle;
  // Initialised from t, so it must stay declared after it.
  test::ErrorLines errors{t.game().log()};
};

TEST(DragItem, ASwipeClonesUnderTheFingerAndADropInsideSticks) {
  test::TestGame t;
  ListRig rig(t);
  // The first move is 40 px from the press and too short; the second makes it 100.
  rig.swipe({{1000, 360}, {940, 360}});
  ASSERT_EQ(rig.clones().size(), 1u) << "100 px to the left is a swipe";
  engine::Object& clone = *rig.clones()[0];
  EXPECT_TRUE(t.log_contains("left swipe"));
  EXPECT_NEAR(clone.position().x, (940.0f - 640) / 72, kNear) << "under the finger at once";
  EXPECT_NEAR(clone.local_scale().x, 0.9f, kNear);
  EXPECT_FALSE(rig.scroll->enabled()) << "the list holds still while a clone is dragged";
  t.input().queue_pointer_move({640 - 3 * 72, 360});
  t.step();
  EXPECT_NEAR(clone.position().x, -3, kNear);
  rig.release();
  EXPECT_EQ(clone.parent(), rig.frame);
  EXPECT_NEAR(clone.local_position().y, -0.5f, kNear);
  EXPECT_EQ(clone.get_component<engine::SpriteRenderer>()->sorting_order(), 20);
  EXPECT_TRUE(rig.sparkle->is_playing());
  EXPECT_TRUE(rig.scroll->enabled());
  EXPECT_EQ(clone.get_component<engine::Rigidbody>(), nullptr);
  // Longer than the second after which a fallen clone is gone, so a late removal would show here.
  t.advance(2);
  EXPECT_EQ(rig.clones().size(), 1u) << "a dropped clone stays";
  // The message is evaluated only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(rig.errors.empty()) << rig.errors.front();
}

TEST(DragItem, APressWithoutASwipeMakesNothing) {
  test::TestGame t;
  ListRig rig(t);
  // The finger ends 100 px away in a straight line, but only the 80 px to the left are held
  // against the threshold.
  rig.swipe({{1010, 360}, {990, 380}, {960, 420}});  // 80 px: short of 90
  EXPECT_TRUE(rig.clones().empty());
  rig.release();
  EXPECT_TRUE(rig.clones().empty());
  EXPECT_TRUE(rig.scroll->enabled());
  EXPECT_FALSE(t.log_contains("left swipe"));
}

TEST(DragItem, ADropOnARectangleBoundFallsAwayAndGoesAfterASecond) {
  test::TestGame t;
  ListRig rig(t);
  // The bound moves onto the drop point itself: -3 < -3 is false, so the clone counts as outside.
  rig.item->xG = -3;
  rig.swipe_to(-3, 0);
  ASSERT_EQ(rig.clones().size(), 1u);
  engine::Object& clone = *rig.clones()[0];
  // Tighter than kNear, because a clone slightly inside the bound would stick and the case would
  // test nothing.
  ASSERT_NEAR(clone.position().x, -3, 1e-5f);
  rig.release();
  EXPECT_EQ(clone.parent(), nullptr);
  ASSERT_NE(clone.get_component<engine::Rigidbody>(), nullptr);
  EXPECT_TRUE(clone.get_component<engine::Rigidbody>()->use_gravity);
  EXPECT_NEAR(clone.local_scale().x, Drag_Item::kFallScale, kNear);
  EXPECT_EQ(clone.local_scale().z, 0);
  const float y0 = clone.position().y;
  // A quarter second is half the spin. At 720 degrees a second one 1/60 s frame turns it 12
  // degrees, so being a frame out would already exceed the tolerance of 10.
  t.advance(0.25);
  EXPECT_LT(clone.position().y, y0) << "it falls";
  // The spin is one whole turn in 0.5 s: half way it is upside down, not back where it was.
  EXPECT_NEAR(std::fabs(clone.rotation().z), 180, 10);
  // Brings the time since the drop to 1.05 s, just past the clone's last second.
  t.advance(0.8);
  EXPECT_TRUE(rig.clones().empty());
}

TEST(DragItem, ACloneWithoutTheNecklaceTagAlwaysFallsAway) {
  test::TestGame t;
  ListRig rig(t, false);
  // The same point lies inside the rectangle, where a tagged clone would stick, so the tag alone
  // decides this fall.
  rig.swipe_to(-3, 0);
  ASSERT_EQ(rig.clones().size(), 1u);
  engine::Object& clone = *rig.clones()[0];
  rig.release();
  EXPECT_EQ(clone.parent(), nullptr);
  EXPECT_NE(clone.get_component<engine::Rigidbody>(), nullptr);
  EXPECT_FALSE(rig.sparkle->is_playing());
}

TEST(DragItem, ADropReplacesWhatTheFrameHeld) {
  test::TestGame t;
  ListRig rig(t);
  // A plain child that never was a clone, to show that the drop clears whatever hangs on the
  // frame.
  rig.w.create("Old", rig.frame);
  rig.swipe_to(-3, 0.5f);
  rig.release();
  // An extra frame lets the removal of the old child finish before the children are counted.
  t.step();
  ASSERT_EQ(rig.frame->child_count(), 1u);
  EXPECT_EQ(rig.frame->child(0)->name(), "Medal(Clone)");
  rig.swipe_to(-2, -0.5f);
  rig.release();
  t.step();
  ASSERT_EQ(rig.frame->child_count(), 1u);
  EXPECT_EQ(rig.clones().size(), 1u) << "the first medal went with the second drop";
}

// The scene hangs its sounds on these: a drop raises onDrop, a fall raises onFall, once each.
TEST(DragItem, ADropAndAFallEachRaiseTheirOwnEvent) {
  test::TestGame t;
  ListRig rig(t);
  engine::Object& dropped = rig.w.create("Dropped");
  engine::Object& fell = rig.w.create("Fell");
  dropped.add_component<engine::ObjectSwitch>();
  fell.add_component<engine::ObjectSwitch>();
  // Toggle flips the active state, so one call leaves the object inactive and a second would bring
  // it back; the checks below therefore also catch an event raised twice.
  rig.item->onDrop.bindings = {{&dropped, "ObjectSwitch", "Toggle", {}}};
  rig.item->onFall.bindings = {{&fell, "ObjectSwitch", "Toggle", {}}};
  rig.swipe_to(-3, 0.5f);
  rig.release();
  EXPECT_FALSE(dropped.active_self()) << "the drop raised onDrop";
  EXPECT_TRUE(fell.active_self());
  // At x 3 the clone is beyond xL, and since it carries the tag, its position alone makes it fall.
  rig.swipe_to(3, 0);  // outside the frame's rectangle
  rig.release();
  EXPECT_FALSE(fell.active_self()) << "the fall raised onFall";
  EXPECT_FALSE(dropped.active_self()) << "and not onDrop again";
}

TEST(DragItem, OnlyTheFirstSetDirectionCounts) {
  test::TestGame t;
  ListRig rig(t);
  // The rig has already set left, so both flags are on from here.
  rig.item->down = true;  // down comes before left
  rig.swipe({{1000, 360}, {900, 360}});
  EXPECT_TRUE(rig.clones().empty()) << "a left swipe is not a down one";
  rig.release();
  // Screen y grows downwards, so going from 360 to 470 is a swipe of 110 px down.
  rig.swipe({{1040, 400}, {1040, 470}});
  EXPECT_EQ(rig.clones().size(), 1u);
  EXPECT_TRUE(t.log_contains("down swipe"));
}

TEST(DragItem, WithoutItsListTheStepStopsWithOneLine) {
  test::TestGame t;
  ListRig rig(t);
  rig.item->srct = nullptr;
  // Several moves and a release follow the missing list, so an item that kept trying would log
  // more than one line.
  rig.swipe({{1000, 360}, {900, 360}, {800, 360}});
  rig.release();
  ASSERT_EQ(rig.errors.size(), 1u);
  EXPECT_NE(rig.errors[0].find("'srct'"), std::string::npos) << rig.errors[0];
  EXPECT_NE(rig.errors[0].find("Drag_Item"), std::string::npos) << rig.errors[0];
  // A further second of frames must not repeat the error.
  t.advance(1);
  EXPECT_EQ(rig.errors.size(), 1u);
}

}  // namespace

// ---------------------------------------------------------------- the shipped dress-up list

// Only a clone tagged "neclas" stays where it is dropped, so an item whose template lacks the tag
// follows the finger and then always falls away: every item of the list must carry it, each
// item must offer something different, and the robot's slot must lie inside the drop rectangle.
TEST(DressUpList, EveryItemClonesADifferentWearableThatCanLandOnTheRobot) {
  test::TestGame t;
  app::open_scene(t.game(), "assets/scenes/dress_up.scene.json");
  engine::Object* content = t.find("/Canvas/List/Content");
  ASSERT_NE(content, nullptr);
  // insert() reports false for a name already in the set, which is how a template offered twice is
  // caught.
  std::set<std::string> offered;
  int items = 0;
  for (engine::Object* entry : content->children()) {
    // Adds the entry's name to a failure inside the loop, which otherwise would not tell which
    // item it was.
    SCOPED_TRACE(entry->name());
    auto* item = entry->get_component<Drag_Item>();
    ASSERT_NE(item, nullptr);
    ++items;
    ASSERT_TRUE(item->itemTemplate);
    EXPECT_EQ(item->itemTemplate->tag(), "neclas");
    EXPECT_TRUE(offered.insert(item->itemTemplate->name()).second) << "offered twice";
    ASSERT_TRUE(item->obj);
    const engine::Vec3 slot = item->obj->position();
    // Strict on all four sides, like the drop itself: a slot on a bound would let a clone fall
    // away.
    EXPECT_TRUE(item->xG < slot.x && slot.x < item->xL && item->yG < slot.y && slot.y < item->yL)
        << "the slot at (" << slot.x << ", " << slot.y << ") is outside the drop rectangle";
  }
  // Without the count an empty list would pass, as the loop would check nothing; adding or
  // removing an item in the scene means changing it here.
  EXPECT_EQ(items, 5);
}
