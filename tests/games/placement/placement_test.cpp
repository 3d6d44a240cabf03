// The placement rules over the fixture scene, driven by real drags through input and physics:
// the pick-up look and the jump back, the name match, each slot type's wiring, a slot that
// fires once, the companion tint, the follow effect and the whitening body.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Game.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "games/placement/BackBody.h"
#include "games/placement/Drag.h"
#include "shell/settings/GameManager.h"
#include "tests/games/placement/PlacementFixture.h"
#include "tests/support/Near.h"

namespace {

using placementtest::PlacementFixture;
using AMC = Assembler_MainController;
using ArmC = Armor_MainController;

// `counter` indexes counters() below.
struct Wiring {
  // Also the name of the loose part and the stem of the finished pieces: "Part1" stands for
  // /Slots/Part1, /Loose/Part1 and /Finished/Part1A.
  const char* slot;
  const char* type;
  int counter;
  bool hides_hint;
};

// The armor rows are not in counter order: Armor_Trigger1 raises _partsCount3, at index 7, while
// Armor_Trigger2 to 4 raise the ones at 4, 5 and 6. Only the first row hides the hint.
const std::vector<Wiring> kWirings = {
    {"Part1", "Trigger_Item", 0, true},    {"Part2", "Trigger_Item1", 1, false},
    {"Part3", "Trigger_Item2", 2, false},  {"Part4", "Trigger_Item3", 3, false},
    {"Part5", "Armor_Trigger1", 7, false}, {"Part6", "Armor_Trigger2", 4, false},
    {"Part7", "Armor_Trigger3", 5, false}, {"Part8", "Armor_Trigger4", 6, false},
};

// Every counter of both controllers: the assembler's four, then the armor's four.
std::vector<int32_t> counters() {
  // Both instances must be alive. SetUp asserts that, and the test that destroys a controller does
  // not call this.
  const AMC& a = *AMC::instance;
  const ArmC& b = *ArmC::instance;
  return {a._partsCount, a._partsCount1, a._partsCount2, a._partsCount3,
          b._partsCount, b._partsCount1, b._partsCount2, b._partsCount3};
}

class Placement : public PlacementFixture {};

// At rest a part has sorting order 1500 and scale 96; held, it has 2000 and 120, a quarter larger.
// All of this must be undone by the release, in the same call that lifts the pointer.
TEST_F(Placement, HeldPartIsEnlargedOnTopAndJumpsBackWhenDroppedOffItsSlot) {
  const std::string part = "/Loose/Part2";
  const engine::Vec3 home = at(part).position();
  t.down(part);
  // Queued input takes effect in the step that follows, so the checks come after it.
  t.input().queue_pointer_move({700, 300});
  t.step();
  EXPECT_EQ(sprite(part).sorting_order(), 2000);
  EXPECT_TRUE(test::near(at(part).local_scale(), {120, 120, 120}));
  EXPECT_TRUE(test::near(GameManager::Instance().is_old_position, home)) << "the pick-up point";
  EXPECT_GT(at(part).position().y, home.y + 1) << "the part follows the finger";

  engine::Object& effect = *AMC::instance->Follow_effect;
  EXPECT_TRUE(effect.active_self());
  EXPECT_EQ(effect.parent(), &at(part));
  EXPECT_TRUE(test::near(effect.local_position(), {0, 0, 0}));
  EXPECT_TRUE(test::near(effect.local_scale(), {2.5f, 2.5f, 2.5f}));

  t.up();
  EXPECT_TRUE(test::near(at(part).position(), home)) << "back at once, no tween";
  EXPECT_EQ(sprite(part).sorting_order(), 1500);
  EXPECT_TRUE(test::near(at(part).local_scale(), {96, 96, 96}));
  EXPECT_TRUE(t.input().cursor_visible());
  // Covers both controllers: a drop away from the slot must leave all eight counters at zero.
  EXPECT_EQ(counters(), std::vector<int32_t>(8, 0));
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(Placement, DragKeepsTheFingersOffsetAndRaisesItsNotifications) {
  const std::string part = "/Loose/Part1";
  Drag& drag = *at(part).get_component<Drag>();
  std::vector<std::string> heard;
  drag.ActionDownEvent.add([&] { heard.push_back("down"); });
  const auto token = drag.ActionMoveEvent.add([&] { heard.push_back("move"); });
  drag.ActionUpEvent.add([&] { heard.push_back("up"); });

  engine::Camera& camera = *engine::Camera::main(t.game());
  const engine::Vec3 home = at(part).position();
  // Grips the part 12 and 9 pixels off its centre. If the part snapped its centre to the finger,
  // its final position would be off by that much.
  const engine::Vec2 grip = camera.world_to_screen(home) + engine::Vec2{12, -9};
  t.input().queue_pointer_down(grip);
  t.step();
  t.input().queue_pointer_move(grip + engine::Vec2{144, 0});
  t.step();
  // Turns the 144 pixel move into world units; at 72 pixels per unit, for example, it would be 2
  // units.
  const float units = 144 / camera.pixels_per_unit();
  EXPECT_TRUE(test::near(at(part).position(), home + engine::Vec3{units, 0, 0}))
      << "offset kept, depth kept";
  EXPECT_EQ(heard.front(), "down");
  EXPECT_EQ(heard.back(), "move");

  // Only the move listener is taken off, and the list is emptied, so the release must leave
  // exactly one entry, from the listener that is still there.
  drag.ActionMoveEvent.remove(token);
  heard.clear();
  t.input().queue_pointer_up();
  t.step();
  EXPECT_EQ(heard, std::vector<std::string>{"up"}) << "a removed listener hears nothing more";
}

// All eight slots are filled one after another in the same scene, so counters and sounds pile up.
// Each pass therefore compares with values taken just before its own drag.
TEST_F(Placement, EachSlotTypeRaisesItsOwnCounterAndShowsTheFinishedPart) {
  for (std::size_t i = 0; i < kWirings.size(); ++i) {
    const Wiring& w = kWirings[i];
    SCOPED_TRACE(w.type);
    const std::string slot = std::string("/Slots/") + w.slot;
    const std::string part = std::string("/Loose/") + w.slot;
    // The first row hides the hint. Without switching it on again, the later rows would find it
    // hidden and fail.
    at("/Hint").set_active(true);
    const std::vector<int32_t> before = counters();
    const std::size_t sounds = sounds_played();

    drag(part, slot);

    EXPECT_FALSE(at(part).active_self()) << "the loose part is gone";
    EXPECT_FALSE(sprite(slot).enabled()) << "the outline is hidden";
    // Without a collider and a body the slot gets no more contacts, which is what makes it fire
    // only once.
    EXPECT_EQ(at(slot).get_component<engine::BoxCollider2D>(), nullptr);
    EXPECT_EQ(at(slot).get_component<engine::Rigidbody2D>(), nullptr);
    EXPECT_EQ(sounds_played(), sounds + 1);
    EXPECT_EQ(t.state()["sounds"].back()["clip"], "sounds/place.wav");
    // One hit effect serves every slot, so it has to be moved to the current slot on each pass.
    engine::Object& hit = at("/HitEffect");
    EXPECT_TRUE(test::near(hit.position(), at(slot).position()))
        << "the hit effect plays on the slot";
    EXPECT_TRUE(hit.get_component<engine::ParticleSystem>()->is_playing());

    // Comparing the whole list also proves that the other seven counters did not move.
    std::vector<int32_t> want = before;
    want[w.counter] += 1;
    EXPECT_EQ(counters(), want);
    EXPECT_EQ(at("/Hint").active_self(), !w.hides_hint);

    // The finished part appears piece by piece, 0.2 s apart.
    const std::string finished = std::string("/Finished/") + w.slot;
    // The drag ends with two frames of settling, far less than 0.2 s, so piece A is out and B is
    // not. The 0.25 s below takes it past B's turn.
    EXPECT_TRUE(at(finished + "A").active_self());
    EXPECT_FALSE(at(finished + "B").active_self());
    t.advance(0.25);
    EXPECT_TRUE(at(finished + "B").active_self());
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// The wrong parts are tried first, because the right one uses the slot up. This slot raises
// _partsCount1, which must stay 0 until the exact match lands and 1 afterwards.
TEST_F(Placement, OnlyAnExactNameMatchPlacesAndASlotFiresOnce) {
  const std::string slot = "/Slots/Arm";
  const engine::Vec3 wrong_home = at("/Loose/arm").position();
  drag("/Loose/arm", slot);
  EXPECT_TRUE(at("/Loose/arm").active_self()) << "case matters";
  EXPECT_TRUE(test::near(at("/Loose/arm").position(), wrong_home)) << "jumped back";
  drag("/Loose/Part3", slot);
  EXPECT_TRUE(at("/Loose/Part3").active_self()) << "another part's slot takes nothing";
  EXPECT_TRUE(sprite(slot).enabled());
  EXPECT_EQ(AMC::instance->_partsCount1, 0);

  drag("/Loose/Arm", slot);
  EXPECT_FALSE(at("/Loose/Arm").active_self());
  EXPECT_EQ(AMC::instance->_partsCount1, 1);

  // The spare has the right name, so only the slot being filled already can turn it away.
  const engine::Vec3 spare_home = at("/Spare/Arm").position();
  drag("/Spare/Arm", slot);
  EXPECT_TRUE(at("/Spare/Arm").active_self()) << "the filled slot has no collider left";
  EXPECT_TRUE(test::near(at("/Spare/Arm").position(), spare_home));
  EXPECT_EQ(AMC::instance->_partsCount1, 1);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// Holding /Loose/Arm turns the companion red, and letting go must bring back the exact colour it
// had before. The part named "arm" differs only in case and has no such effect.
TEST_F(Placement, CompanionIsTintedWhileHeldAndOtherPartsLeaveColoursAlone) {
  const engine::Color companion = sprite("/Companion").color();
  t.down("/Loose/Arm");
  EXPECT_EQ(sprite("/Companion").color(), (engine::Color{1, 0, 0, 1}));
  t.up();
  EXPECT_EQ(sprite("/Companion").color(), companion);

  const engine::Color part = sprite("/Loose/arm").color();
  t.down("/Loose/arm");
  t.up();
  EXPECT_EQ(sprite("/Companion").color(), companion);
  EXPECT_EQ(sprite("/Loose/arm").color(), part);
}

// The effect is a single object that is given a new parent at each pick-up and not taken back at
// release. Placing a part switches off the part, not the effect, so the effect's own flag stays on
// while its parent keeps it from showing.
TEST_F(Placement, FollowEffectMovesToEachTouchedPartAndLeavesWithThePlacedOne) {
  engine::Object& effect = *AMC::instance->Follow_effect;
  t.down("/Loose/Part2");
  t.up();
  EXPECT_EQ(effect.parent(), &at("/Loose/Part2")) << "stays after release";
  t.down("/Loose/Part3");
  t.up();
  EXPECT_EQ(effect.parent(), &at("/Loose/Part3"));

  drag("/Loose/Part3", "/Slots/Part3");
  EXPECT_EQ(effect.parent(), &at("/Loose/Part3"));
  EXPECT_TRUE(effect.active_self());
  EXPECT_FALSE(effect.active_in_hierarchy()) << "hidden with the placed part";
}

TEST_F(Placement, PickingUpWithoutTheAssemblerControllerChangesNothing) {
  t.game().world().destroy(at("/Controller"));
  t.step();
  ASSERT_EQ(AMC::instance, nullptr);
  t.down("/Loose/Part2");
  // 1500 and 96 are the resting values, so the pick-up stopped before it changed the look of the
  // part.
  EXPECT_EQ(sprite("/Loose/Part2").sorting_order(), 1500);
  EXPECT_TRUE(test::near(at("/Loose/Part2").local_scale(), {96, 96, 96}));
  EXPECT_FALSE(errors.empty()) << "the missing controller is reported in the log";
  t.up();
}

// Switching the manager off is enough for a slot to miss it. The slot needs it before it hides the
// part, clears the outline or raises the counter, so none of these may have happened.
TEST_F(Placement, ASlotWithoutTheSoundManagerStopsBeforePlacing) {
  at("/Sound_Manager").set_active(false);
  drag("/Loose/Part2", "/Slots/Part2");
  EXPECT_TRUE(at("/Loose/Part2").active_self());
  EXPECT_TRUE(sprite("/Slots/Part2").enabled());
  EXPECT_EQ(AMC::instance->_partsCount1, 0);
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.front().find("Sound_Manager"), std::string::npos) << errors.front();
}

TEST_F(Placement, BackBodyWhitensItsBodyOnEveryMatchingContact) {
  // The holder's name is what an entering object must match: "Part9" is refused and "Part2"
  // accepted. The contacts are delivered by direct calls, so neither physics nor a collider is
  // needed.
  engine::Object& holder = t.game().world().create("Part2");
  BackBody& back = holder.add_component<BackBody>();
  // The colour goes to the object named here, not to the holder.
  back.body = &at("/Companion");
  engine::Object& stranger = t.game().world().create("Part9");

  back.on_trigger_enter_2d(stranger);
  EXPECT_NE(sprite("/Companion").color(), (engine::Color{1, 1, 1, 1}));
  for (int round = 0; round < 2; ++round) {
    // Every channel, alpha included, starts away from 1, so all four must be written. The second
    // round shows that, unlike a slot, this keeps reacting.
    sprite("/Companion").set_color({0.2f, 0.3f, 0.4f, 0.5f});
    back.on_trigger_enter_2d(at("/Loose/Part2"));
    EXPECT_EQ(sprite("/Companion").color(), (engine::Color{1, 1, 1, 1})) << "round " << round;
  }
}

}  // namespace
