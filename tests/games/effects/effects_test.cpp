// The effect components on small rigs built in code on the headless TestGame: the bite stamp's
// rectangle and log lines, bites piling up, the piggy bank's "Player" rule through real 3D
// trigger contacts, the wheel show's timing, the nose and head loops, and the Yum! scene's watch
// that sees the biscuit eaten.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/SceneStart.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Game.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "games/effects/EatScript.h"
#include "games/effects/FinalScene.h"
#include "games/effects/Money_Transfer.h"
#include "games/effects/NoseEffect.h"
#include "games/effects/Plate_Watch.h"
#include "games/effects/WheelRot.h"
#include "games/effects/headEffect.h"
#include "games/placement/Drag.h"
#include "tests/support/CaseName.h"
#include "tests/support/LogLines.h"
#include "tests/support/Near.h"
#include "tests/support/ScreenBounds.h"
#include "tests/support/TestGame.h"

namespace {

// Tolerance for positions, scales and colours that went through float arithmetic.
constexpr float kNear = 1e-3f;

// Builds objects in the world of a running TestGame and reads back what they did: sounds played,
// objects present, lines logged. It holds references, so the TestGame must outlive it.
struct Rig {
  explicit Rig(test::TestGame& t) : t(t), w(t.game().world()) {}
  engine::AudioSource& sound(const std::string& name, const char* clip = "sounds/click.wav") {
    auto& s = w.create(name).add_component<engine::AudioSource>();
    s.set_clip(std::static_pointer_cast<engine::AudioClip>(t.game().assets().load("clip", clip)));
    return s;
  }
  // Plays are matched by the path of the source object, so a root object made by
  // sound("eatingsound") is asked for as "/eatingsound".
  int played(const std::string& source) {
    int n = 0;
    for (const auto& p : t.game().subsystem<engine::Audio>()->plays()) n += p.source == source;
    return n;
  }
  int count(const std::string& name) {
    int n = 0;
    // Objects already on their way out are skipped, so the count does not depend on when the world
    // actually removes them.
    w.for_each([&](engine::Object& o) { n += o.name() == name && !o.is_destroying(); });
    return n;
  }
  int lines(const std::string& text) {
    const auto& l = t.game().log().lines();
    // Whole lines are compared, so counting "Rect Start" does not also pick up "In To The Rect
    // Start".
    return static_cast<int>(std::count(l.begin(), l.end(), text));
  }
  // This reference has to stay ahead of errors, whose initializer goes through it to reach the
  // log.
  test::TestGame& t;
  engine::World& w;
  test::ErrorLines errors{t.game().log()};
};

// ---------------------------------------------------------------- FinalScene

struct BiteCase {
  // The touch in world units, and whether it is expected to leave a mask.
  float x, y;
  bool bites;
};

class Bites : public ::testing::TestWithParam<BiteCase> {};

TEST_P(Bites, LandOnlyStrictlyInsideThePlateAndAlwaysLog) {
  test::TestGame t;
  Rig rig(t);
  // The mask that gets copied is parked far from the plate. Its copies are named
  // "DepthMask(Clone)", so the exact name count leaves this one out.
  rig.w.create("DepthMask").set_position({60, 60, 0});
  rig.sound("eatingsound");
  FinalScene stamp(t.game());
  stamp.AddMask(GetParam().x, GetParam().y);
  // One number serves for the masks, the sounds and the middle log line, since a bite yields one
  // of each and a miss none.
  const int bites = GetParam().bites ? 1 : 0;
  EXPECT_EQ(rig.count("DepthMask(Clone)"), bites);
  EXPECT_EQ(rig.played("/eatingsound"), bites);
  EXPECT_EQ(rig.lines("Rect Start"), 1);
  EXPECT_EQ(rig.lines("In To The Rect Start"), bites);
  EXPECT_EQ(rig.lines("Rect End"), 1);
  if (bites) {
    engine::Object* bite = rig.w.find("DepthMask(Clone)");
    EXPECT_TRUE(test::near(bite->position().xy(), {GetParam().x, GetParam().y}, kNear));
    EXPECT_EQ(bite->position().z, 0);
  }
  const auto& log = t.game().log().lines();
  // The distance between the two lines also proves their order: 1 when nothing is bitten, 2 when
  // the "In To The Rect Start" line stands between them.
  EXPECT_EQ(std::find(log.begin(), log.end(), "Rect End") -
                std::find(log.begin(), log.end(), "Rect Start"),
            1 + bites)
      << "in this order";
}

// The cases close in on the edges from both sides: x 2.39 bites and 2.4 does not, y -1.9 bites and
// -1.91 does not, y -0.01 bites and 0 does not.
INSTANTIATE_TEST_SUITE_P(Table, Bites,
                         ::testing::Values(BiteCase{0, -1, true}, BiteCase{0, 0, false},
                                           BiteCase{2.4f, -1, false}, BiteCase{-2.4f, -1, false},
                                           BiteCase{0, -1.91f, false}, BiteCase{2.39f, -1.9f, true},
                                           BiteCase{-2.39f, -0.01f, true},
                                           BiteCase{0, 0.5f, false}),
                         [](const auto& info) {
                           // gtest accepts only letters, digits and underscores in a parameter
                           // name, so the coordinates cannot be printed with their minus signs and
                           // decimal points.
                           return "At" + test::number_name(info.param.x) + "x" +
                                  test::number_name(info.param.y);
                         });

TEST(Bites, PileUpOneMaskPerTouchAndTheCursorComesBack) {
  test::TestGame t;
  Rig rig(t);
  engine::Object& cam = rig.w.create("Main Camera");
  cam.set_position({0, 0, -10});
  cam.add_component<engine::Camera>();
  rig.w.create("DepthMask").set_position({60, 60, 0});
  rig.sound("eatingsound");
  engine::Object& food = rig.w.create("Biscuit");
  // Centred at y -0.95 and 1.9 high, the collider covers y -1.9 to 0 and x -2.4 to 2.4, which
  // matches the plate area that takes bites.
  food.set_position({0, -0.95f, 0});
  food.add_component<engine::BoxCollider2D>().size = {4.8f, 1.9f};
  auto& eat = food.add_component<EatScript>();
  int raised = 0;
  eat.ActionDownEvent.add([&] { ++raised; });
  t.step();
  // 72 pixels a unit: (640 - 72, 360 + 72) is the world point (-1, -1).
  for (engine::Vec2 px : {engine::Vec2{568, 432}, engine::Vec2{712, 420}, engine::Vec2{640, 400}}) {
    // Pixel y grows downwards, so (712, 420) is the world point (1, -0.83) and (640, 400) is (0,
    // -0.56). Press and release get a step of their own so that the hidden cursor can be seen in
    // between.
    t.input().queue_pointer_down(px);
    t.step();
    EXPECT_FALSE(t.input().cursor_visible()) << "hidden while the finger is down";
    t.input().queue_pointer_up();
    t.step();
    EXPECT_TRUE(t.input().cursor_visible());
  }
  EXPECT_EQ(rig.count("DepthMask(Clone)"), 3);
  EXPECT_EQ(raised, 3);
  // The third touch, at pixel (640, 400), is the one remembered: (360 - 400) / 72 = -40 / 72.
  EXPECT_TRUE(test::near(eat.last_touch().xy(), {0, -40.0f / 72}, kNear));
  EXPECT_TRUE(rig.errors.empty()) << rig.errors.front();
}

// ---------------------------------------------------------------- Money_Transfer

struct Bank {
  // Nothing here hands the sign, the burst or the indicator to Money_Transfer, so their object
  // names have to stay exactly as spelt.
  explicit Bank(test::TestGame& t) : rig(t) {
    engine::Object& bank = rig.w.create("Piggy");
    bank.set_position({3, -1, 0});
    auto& box = bank.add_component<engine::BoxCollider>();
    box.is_trigger = true;
    // Around the bank's position this trigger spans x 2 to 4 and y -2 to 0, which is where the
    // tests drop their coins.
    box.size = {2, 2, 2};
    bank.add_component<Money_Transfer>();
    indicator = &rig.w.create("indicatior").add_component<engine::SpriteRenderer>();
    hit = &rig.w.create("Hit_03").add_component<engine::ParticleSystem>();
    engine::Object& holder = rig.w.create("NextHolder");
    // The holder sits away from the origin, so the sign's slide has to be checked in local
    // coordinates, where it starts at x 0.
    holder.set_position({12, 2, 0});
    next = &rig.w.create("nxt.png2", &holder);
  }
  // A draggable coin with a kinematic 3D body, `tag` as given, far from the bank.
  engine::Object& coin(const std::string& tag) {
    engine::Object& c = rig.w.create("Coin");
    c.set_tag(tag);
    c.set_position({-5, -1, 0});
    c.add_component<engine::SpriteRenderer>();
    c.add_component<engine::BoxCollider>();
    auto& body = c.add_component<engine::Rigidbody>();
    // Kinematic and free of gravity, the coin stays where the test puts it instead of falling away
    // from the bank.
    body.is_kinematic = true;
    body.use_gravity = false;
    c.add_component<Drag>();
    return c;
  }
  Rig rig;
  engine::SpriteRenderer* indicator;
  engine::ParticleSystem* hit;
  engine::Object* next;
};

TEST(MoneyTransfer, IgnoresAnythingNotTaggedPlayer) {
  test::TestGame t;
  Bank bank(t);
  engine::Object& stone = bank.coin("Untagged");
  t.step();
  stone.set_position({3, -1, 0});
  // Longer than a real coin's whole sequence, the 1 s wait plus the slide, so a delayed reaction
  // to the stone would show as well.
  t.advance(2.5);
  EXPECT_NE(stone.get_component<Drag>(), nullptr);
  EXPECT_TRUE(bank.indicator->enabled());
  EXPECT_FALSE(bank.hit->is_playing());
  EXPECT_NEAR(bank.next->local_position().x, 0, kNear);
}

TEST(MoneyTransfer, TakesEachPlayerAndSlidesTheNextSignInASecondLater) {
  test::TestGame t;
  Bank bank(t);
  engine::Object& coin = bank.coin("Player");
  // The coin gets a step outside the trigger first, so that the move below is a real entry into
  // it.
  t.step();
  coin.set_position({2.5f, -0.5f, 0});  // dragged onto the bank
  t.advance(0.05);
  EXPECT_FALSE(bank.indicator->enabled());
  EXPECT_TRUE(bank.hit->is_playing());
  EXPECT_EQ(coin.get_component<Drag>(), nullptr) << "it can no longer be dragged";
  // The coin was dropped half a unit off in both directions, so being at the bank's own position
  // shows that it was pulled there.
  EXPECT_TRUE(test::near(coin.position().xy(), {3, -1}, kNear));
  EXPECT_NEAR(coin.local_scale().x, 0.8f, kNear);
  EXPECT_EQ(coin.get_component<engine::SpriteRenderer>()->sorting_order(), 3);
  // The checks fall on both sides of the one second delay: 0.95 s after the drop the sign is
  // still, and at 1.05 s it is moving.
  t.advance(0.9);
  EXPECT_FALSE(
      t.game().subsystem<engine::Tweens>()->is_running(*bank.next, engine::TweenOperation::Move));
  t.advance(0.1);
  EXPECT_TRUE(
      t.game().subsystem<engine::Tweens>()->is_running(*bank.next, engine::TweenOperation::Move));
  // At 2.15 s the slide must be over, with the sign resting at its local x.
  t.advance(1.1);
  EXPECT_NEAR(bank.next->local_position().x, Money_Transfer::kNextX, kNear);

  engine::Object& second = bank.coin("Player");
  t.step();
  second.set_position({3, -1, 0});
  t.advance(0.05);
  EXPECT_EQ(second.get_component<Drag>(), nullptr) << "a second coin is taken the same way";
  EXPECT_TRUE(bank.rig.errors.empty()) << bank.rig.errors.front();
}

// ---------------------------------------------------------------- WheelRot

struct Show {
  // Wires a WheelRot by hand with three wheels, a body, a road and a bar. AllText stays empty, so
  // a test that wants words adds its own.
  explicit Show(test::TestGame& t) : rig(t) {
    show = &rig.w.create("Show").add_component<WheelRot>();
    for (int i = 0; i < 3; ++i)
      show->AllWheels.emplace_back(&rig.w.create("Wheel" + std::to_string(i)));
    engine::Object& body = rig.w.create("Body");
    show->Body = &body;
    engine::Object& canvas = rig.w.create("Canvas");
    canvas.add_component<engine::Canvas>();
    engine::Object& road = rig.w.create("Road", &canvas);
    road_rect = &road.add_component<engine::RectTransform>();
    // The road starts high and inactive, so a test can see both the moment it appears and its drop
    // to kRoadY.
    road_rect->set_anchored_position({0, 300});
    road.set_active(false);
    show->Road = road_rect;
    engine::Object& bar = rig.w.create("Bar", &canvas);
    bar.add_component<engine::RectTransform>();
    show->Bar = &bar.add_component<engine::Image>();
    // The bar begins fully transparent; otherwise its fade-in could not be told from doing
    // nothing.
    show->Bar->set_color({1, 1, 1, 0});
  }
  Rig rig;
  WheelRot* show;
  engine::RectTransform* road_rect;
};

TEST(WheelRot, TurnsEightyDegreesASecondOfFrameTimeBetweenStartAndStop) {
  test::TestGame t;
  Show s(t);
  t.step();
  t.advance(0.5);
  EXPECT_EQ(s.show->AllWheels[0]->local_rotation().z, 0) << "still until started";
  s.show->StartWheel();
  t.advance(1);
  for (auto& wheel : s.show->AllWheels) EXPECT_NEAR(wheel->local_rotation().z, 80, 0.01f);
  t.game().clock().set_time_scale(0.5f);
  t.advance(1);
  // The wheels had 80 degrees; one second at half speed adds 80 * 0.5 = 40, which makes 120.
  EXPECT_NEAR(s.show->AllWheels[2]->local_rotation().z, 120, 0.01f) << "frame time is game time";
  // Normal speed is restored before stopping, so the wheels staying at 120 can only be due to
  // StopWheel.
  t.game().clock().set_time_scale(1);
  s.show->StopWheel();
  t.advance(1);
  EXPECT_NEAR(s.show->AllWheels[1]->local_rotation().z, 120, 0.01f);
}

TEST(WheelRot, TextAnimWithNoTextsWaitsThenDropsTheRoad) {
  test::TestGame t;
  Show s(t);
  t.step();
  s.show->Shake();
  t.advance(0.5);
  EXPECT_FALSE(s.road_rect->object().active_self()) << "0.4 s + 0.13 s have not passed";
  t.advance(0.05);
  EXPECT_TRUE(s.road_rect->object().active_self());
  // One second after the shake, so the road has had about 0.47 s to land.
  t.advance(0.45);
  EXPECT_NEAR(s.road_rect->anchored_position().y, WheelRot::kRoadY, kNear);
  EXPECT_NEAR(s.show->Bar->color().a, 1, kNear) << "the bar faded in";
  EXPECT_TRUE(s.rig.errors.empty()) << s.rig.errors.front();
}

TEST(WheelRot, TextsDropInOneByOne) {
  test::TestGame t;
  Show s(t);
  engine::Object& canvas = *t.game().world().find("Canvas");
  std::vector<engine::RectTransform*> words;
  for (int i = 0; i < 3; ++i) {
    engine::Object& w = t.game().world().create("Word" + std::to_string(i), &canvas);
    words.push_back(&w.add_component<engine::RectTransform>());
    words.back()->set_anchored_position({0, 400});
    w.set_active(false);
    // Words appear in list order, the first at 0.4 s and the rest 0.13 s apart. The road follows
    // at 0.4 + 0.13 * (words + 1), which is 0.53 s with no words and 0.92 s with three.
    s.show->AllText.emplace_back(words.back());
  }
  t.step();
  s.show->Shake();
  t.advance(0.41);
  EXPECT_TRUE(words[0]->object().active_self());
  EXPECT_FALSE(words[1]->object().active_self());
  t.advance(0.13);
  EXPECT_TRUE(words[1]->object().active_self());
  t.advance(0.14);  // the third word at 0.66 s, the road at 0.92 s
  EXPECT_TRUE(words[2]->object().active_self());
  // At 0.68 s the first word has had about 0.28 s to fall from 400 to its resting place at 0.
  EXPECT_NEAR(words[0]->anchored_position().y, 0, kNear);
  // The two road checks are at 0.88 s and 0.94 s, just before and just after it is due.
  t.advance(0.2);
  EXPECT_FALSE(s.road_rect->object().active_self());
  t.advance(0.06);
  EXPECT_TRUE(s.road_rect->object().active_self());
}

// ---------------------------------------------------------------- NoseEffect, headEffect

TEST(FaceEffects, TheNosePulsesAndTheHeadRocksBetweenMinusAndPlusOneDegree) {
  test::TestGame t;
  Rig rig(t);
  engine::Object& head = rig.w.create("Head");
  head.add_component<headEffect>();
  engine::Object& nose = rig.w.create("Nose", &head);
  auto& pulse = nose.add_component<NoseEffect>();
  // The pulse's size is set before the first step, so it is in place when the component starts.
  pulse._x = 1.4f;
  pulse._y = 1.2f;
  t.step();
  // The pulse time is checked against its limits because the test relies on no particular value.
  EXPECT_GE(pulse.pulse_time(), NoseEffect::kShortestPulse);
  EXPECT_LE(pulse.pulse_time(), NoseEffect::kLongestPulse);
  EXPECT_NEAR(head.local_rotation().z, -1, kNear);
  // These starting values lie outside what the motion can reach, so the first sample replaces
  // them.
  float low = 10, high = -10, widest = 0;
  for (int i = 0; i < 180; ++i) {
    t.step();
    const float z = head.local_rotation().z;
    low = std::min(low, z);
    high = std::max(high, z);
    widest = std::max(widest, nose.local_scale().x);
  }
  EXPECT_NEAR(low, -1, 0.05f);
  EXPECT_NEAR(high, 1, 0.05f);
  // The peak of 1.4 may fall between two steps, so the check asks for a little less.
  EXPECT_GT(widest, 1.3f);
  EXPECT_TRUE(
      t.game().subsystem<engine::Tweens>()->is_running(nose, engine::TweenOperation::Scale));
}

TEST(FaceEffects, EndsceneWithoutTheSecondBurstPlaysNeitherSound) {
  test::TestGame t;
  Rig rig(t);
  auto& nose = rig.w.create("Nose").add_component<NoseEffect>();
  rig.w.create("next");
  auto& first = rig.w.create("subpar1").add_component<engine::ParticleSystem>();
  rig.sound("task5");
  rig.sound("task4");
  t.step();
  // The missing second burst makes endscene fail midway. The guard turns that into an error line,
  // so the test can go on to see that the first burst had played and the sounds had not.
  t.game().guard(&nose, "endscene", [&] { nose.endscene(); });
  EXPECT_TRUE(first.is_playing());
  EXPECT_EQ(rig.played("/task5"), 0);
  EXPECT_EQ(rig.played("/task4"), 0);
  ASSERT_EQ(rig.errors.size(), 1u);
  EXPECT_NE(rig.errors[0].find("subpar2"), std::string::npos) << rig.errors[0];

  rig.w.create("subpar2").add_component<engine::ParticleSystem>();
  // Called without the guard this time, so a failure would break the test itself. One play of each
  // sound in total also confirms that the first call played none.
  nose.endscene();
  EXPECT_EQ(rig.played("/task5"), 1);
  EXPECT_EQ(rig.played("/task4"), 1);
  t.advance(1.05);
  EXPECT_TRUE(test::near(rig.w.find("next")->position().xy(), {8.91f, -1.14f}, kNear));
}

}  // namespace

// ---------------------------------------------------------------- the shipped scenes' layout

engine::Rect ui_rect(test::TestGame& t, const std::string& path) {
  // Nothing is checked on the way, so the path must exist in the scene and carry a RectTransform.
  return t.find(path)->get_component<engine::RectTransform>()->screen_rect();
}
// Projects a world sprite to the screen so that it can be compared directly with the interface
// rectangles from ui_rect.
engine::Rect sprite_rect(test::TestGame& t, const std::string& path) {
  return test::sprite_on_screen(t.game(), *t.find(path)->get_component<engine::SpriteRenderer>());
}
// Writes the edges rather than the size: x 10, y 20, w 30, h 40 reads as x 10 to 40 and y 20 to
// 60, which makes an overlap easy to spot in a failure.
std::string describe(const engine::Rect& r) {
  return "x " + std::to_string(r.x) + ".." + std::to_string(r.x + r.w) + ", y " +
         std::to_string(r.y) + ".." + std::to_string(r.y + r.h);
}

// The camera sits right of the world's origin so that the "next" star's fixed landing point is on
// screen; the robot must still stand in the middle under the title, clear of the Boop button.
TEST(RobotFaceScene, TheRobotStandsCentredBetweenTheTitleAndTheButton) {
  test::TestGame t;
  app::open_scene(t.game(), "assets/scenes/robot_face.scene.json");
  t.step();
  // Taken from the canvas instead of a fixed number, so the check follows the screen size in use.
  const float middle = engine::UiLayout::screen_size(*t.find("/Canvas")).x / 2;
  for (const char* part : {"/Head", "/Body"}) {
    SCOPED_TRACE(part);
    const engine::Rect r = sprite_rect(t, part);
    EXPECT_NEAR(r.x + r.w / 2, middle, 2) << describe(r);
  }
  const engine::Rect head = sprite_rect(t, "/Head"), body = sprite_rect(t, "/Body");
  EXPECT_FALSE(test::overlap(head, ui_rect(t, "/Canvas/Title"))) << describe(head);
  EXPECT_FALSE(test::overlap(body, ui_rect(t, "/Canvas/Boop"))) << describe(body);
  // The helper names what sticks out, so an empty string means the sprites fit. The share of 0
  // keeps no strip free for a banner.
  EXPECT_EQ(test::sprites_outside_view(t.game(), "/Head", 0), "");
  EXPECT_EQ(test::sprites_outside_view(t.game(), "/Body", 0), "");
}

// Once the show has dropped its words and the road, the wheels stand on the road rather than
// behind it (the interface draws over the world), and no word covers the robot or a control.
TEST(WheelShowScene, TheRoadLandsUnderTheWheelsAndTheWordsBesideTheRobot) {
  test::TestGame t;
  app::open_scene(t.game(), "assets/scenes/wheel_show.scene.json");
  t.step();
  // Where the cart rests: the shake moves it about.
  std::vector<engine::Rect> wheels;
  for (const char* w : {"/Cart/Body/Wheel0", "/Cart/Body/Wheel1", "/Cart/Body/Wheel2"})
    wheels.push_back(sprite_rect(t, w));
  const engine::Rect robot = sprite_rect(t, "/Cart/Body/Robot");
  t.find("/Show")->get_component<WheelRot>()->Shake();
  // With three words the road appears at about 0.92 s and lands within half a second, so after 2 s
  // everything that drops is at rest.
  t.advance(2);
  const engine::Rect road = ui_rect(t, "/Canvas/Ground/Road");
  ASSERT_TRUE(t.find("/Canvas/Ground/Road")->active_self());
  // Screen y grows downwards, so y + h is a wheel's lowest edge and road.y the road's top. Half a
  // pixel is allowed for rounding.
  for (const engine::Rect& w : wheels)
    EXPECT_LE(w.y + w.h, road.y + 0.5f)
        << "a wheel at " << describe(w) << ", the road at " << describe(road);
  const engine::Vec2 screen = engine::UiLayout::screen_size(*t.find("/Canvas"));
  std::vector<engine::Rect> placed;
  for (const char* word : {"Zoom", "Vroom", "Beep"}) {
    SCOPED_TRACE(word);
    const engine::Rect r = ui_rect(t, std::string("/Canvas/Words/") + word);
    ASSERT_TRUE(t.find(std::string("/Canvas/Words/") + word)->active_self());
    EXPECT_FALSE(test::sticks_out(r, {0, 0, screen.x, screen.y})) << describe(r);
    EXPECT_FALSE(test::overlap(r, robot)) << describe(r) << " on the robot at " << describe(robot);
    for (const char* control :
         {"/Canvas/Go", "/Canvas/Stop", "/Canvas/Shake", "/Canvas/BackButton", "/Canvas/Power"})
      EXPECT_FALSE(test::overlap(r, ui_rect(t, control))) << control;
    // Comparing with the words already accepted covers each pair once: Vroom against Zoom, then
    // Beep against both.
    for (const engine::Rect& other : placed) EXPECT_FALSE(test::overlap(r, other));
    placed.push_back(r);
  }
}

// ---------------------------------------------------------------- the shipped Yum! scene

int plays_of(test::TestGame& t, const std::string& clip) {
  // Counts by clip, unlike Rig::played, which counts by the object that made the sound.
  int n = 0;
  for (const auto& p : t.game().subsystem<engine::Audio>()->plays()) n += p.clip == clip;
  return n;
}

// The robot munches each bite that takes some of the biscuit; when almost nothing is left the
// scene celebrates once and the crumbs go, so no outline is left lying on the plate.
TEST(EatBiscuitScene, TheRobotMunchesEachBiteAndCheersOnceTheBiscuitIsGone) {
  test::TestGame t;
  test::ErrorLines errors{t.game().log()};
  app::open_scene(t.game(), "assets/scenes/eat_biscuit.scene.json");
  t.step();
  // This reference belongs to a component of the biscuit, so it must not be used once the biscuit
  // has been cleared away.
  FinalScene& bite = *t.find("/Biscuit")->get_component<EatScript>()->final_scene();
  auto* watch = t.find("/PlateWatch")->get_component<Plate_Watch>();
  ASSERT_NE(watch, nullptr);

  bite.AddMask(3.5f, -1);  // beside the plate: no bite, no munch
  t.step();
  EXPECT_EQ(plays_of(t, "sounds/chomp.wav"), 0);
  EXPECT_FLOAT_EQ(watch->share(), 1);

  bite.AddMask(-1.5f, -1);
  // The step gives the watch a frame to notice the bite before its share is read.
  t.step();
  EXPECT_EQ(plays_of(t, "sounds/chomp.wav"), 1);
  // The two bounds say that a single bite takes more than 5 and less than 30 percent of the
  // biscuit.
  EXPECT_LT(watch->share(), 0.95f);
  EXPECT_GT(watch->share(), 0.7f);
  EXPECT_FALSE(watch->eaten());

  int bites = 1;
  // The grid has 4 rows, y -0.2 to -1.7, of 10 columns, x -2.3 to 2.2, so at most 40 bites, all
  // inside the plate. Both loops stop as soon as the watch reports the biscuit eaten, which also
  // keeps bite from being used after that.
  for (float y = -0.2f; y > -1.9f && !watch->eaten(); y -= 0.5f)
    for (float x = -2.3f; x < 2.4f && !watch->eaten(); x += 0.5f) {
      bite.AddMask(x, y);
      t.step();
      ++bites;
    }
  ASSERT_TRUE(watch->eaten()) << "after " << bites << " bites, " << watch->share() << " left";
  // The biscuit counts as eaten with some crumbs left, so the check is for a small share and not
  // for zero.
  EXPECT_LE(watch->share(), 0.12f);
  t.step();
  EXPECT_EQ(t.find("/Biscuit"), nullptr) << "the crumbs are cleared away";
  EXPECT_EQ(plays_of(t, "sounds/level_complete.wav"), 1);
  EXPECT_EQ(t.find("/Robot")->get_component<engine::Animator>()->state(), "Cheer");
  // Two further seconds with the biscuit gone would reveal a celebration that repeats.
  t.advance(2);
  EXPECT_EQ(plays_of(t, "sounds/level_complete.wav"), 1) << "the celebration comes once";
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.lines().front());
}
