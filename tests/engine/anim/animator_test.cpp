// Animator: triggers and the state table, rebind, transform keys on game time, "next" states,
// sprite frames, and the checks on controller files.
#include <cmath>

#include "tests/engine/anim/AnimFixture.h"
#include "tests/support/Near.h"

namespace {

using engine::Animator;
using engine::Object;
using engine::Vec3;
using nlohmann::json;

// Run loops a two-frame cycle; Jump rises 1 unit over 0.5 s, comes down by 1 s, then runs again;
// Dead tips over and stays.
const json kRobot = {
    {"defaultState", "Run"},
    {"states",
     {{{"name", "Run"}, {"frames", {"run_1", "run_2"}}, {"frameRate", 4}},
      {{"name", "Jump"},
       {"loop", false},
       {"next", "Run"},
       {"keys",
        {{{"time", 0}, {"position", {0, 0}}, {"scale", {0, 0, 0}}},
         {{"time", 0.5}, {"position", {0, 1}}, {"scale", {0.5, 0.5, 0}}},
         {{"time", 1}, {"position", {0, 0}}, {"scale", {0, 0, 0}}}}}},
      {{"name", "Dead"},
       {"loop", false},
       {"keys",
        {{{"time", 0}, {"rotation", {0, 0, 0}}}, {{"time", 0.5}, {"rotation", {0, 0, 90}}}}}}}},
    {"triggers", {{"IsJump", "Jump"}, {"IsRun", "Run"}, {"IsDead", "Dead"}}}};

// The robot is built detached and adopted last, so the renderer and the controller are in place
// when the animator starts. Adoption takes the owning pointer; the component pointers taken before
// it are used by the tests afterwards.
struct Animators : test::AnimGame {
  Object* robot = nullptr;
  Animator* anim = nullptr;
  engine::SpriteRenderer* renderer = nullptr;
  void SetUp() override {
    // Has to run first, since it installs the render and animation modules whose components are
    // added below.
    AnimGame::SetUp();
    auto o = game.world().make_detached("Robot");
    // Away from the origin, so that a pose written as an absolute position would show: the top of
    // the jump is y = 3 + 1 = 4, not 1.
    o->set_local_position({2, 3, 0});
    renderer = &o->add_component<engine::SpriteRenderer>();
    anim = &o->add_component<Animator>();
    anim->set_controller(test::controller(kRobot));
    robot = &game.world().adopt(std::move(o));
  }
};

// No frame is stepped here: adopting the robot is enough to enter the default state and put its
// first sprite on the renderer.
TEST_F(Animators, StartsInTheDefaultStateShowingItsFirstFrame) {
  EXPECT_EQ(anim->state(), "Run");
  ASSERT_TRUE(renderer->sprite());
  EXPECT_EQ(renderer->sprite()->path, "run_1");
}

struct TriggerCase {
  const char* name;
  bool disabled;  // the animator is disabled when the trigger is set
  const char* trigger;
  const char* state_now;    // right after the trigger
  const char* state_after;  // after it is enabled again
  friend void PrintTo(const TriggerCase& c, std::ostream* os) { *os << c.name; }
};

class Triggers : public Animators, public ::testing::WithParamInterface<TriggerCase> {};

// For the rows with an enabled animator the second set_enabled(true) changes nothing, so both
// expected states are equal. In the disabled rows a known trigger waits, Run before and Dead
// after, while an unknown one leaves nothing to wait.
TEST_P(Triggers, MoveToTheStateTheControllerNames) {
  const auto& c = GetParam();
  if (c.disabled) anim->set_enabled(false);
  anim->set_trigger(c.trigger);
  EXPECT_EQ(anim->state(), c.state_now);
  anim->set_enabled(true);
  EXPECT_EQ(anim->state(), c.state_after);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Triggers,
    ::testing::Values(TriggerCase{"Known", false, "IsJump", "Jump", "Jump"},
                      TriggerCase{"Unknown", false, "IsFly", "Run", "Run"},
                      TriggerCase{"CaseMatters", false, "isjump", "Run", "Run"},
                      TriggerCase{"WhileDisabledWaitsForEnable", true, "IsDead", "Run", "Dead"},
                      TriggerCase{"UnknownWhileDisabled", true, "IsFly", "Run", "Run"}),
    [](const auto& info) { return std::string(info.param.name); });

// After 15 frames, 0.25 s, the robot is halfway up at y = 3.5. The second trigger must take that
// half unit off before the jump begins again; otherwise the new jump would start from 3.5 and each
// repeat would lift the robot further.
TEST_F(Animators, TriggerOfTheCurrentStateStartsItAgain) {
  anim->set_trigger("IsJump");
  frames(15);
  anim->set_trigger("IsJump");
  EXPECT_EQ(anim->state(), "Jump");
  EXPECT_FLOAT_EQ(anim->state_time(), 0);
  EXPECT_NEAR(robot->local_position().y, 3, 1e-4);
}

TEST_F(Animators, RebindRestartsFromTheDefaultStateAndDropsAWaitingTrigger) {
  anim->set_trigger("IsDead");
  // A third of a second into a half-second turn, so about 60 degrees of tilt are on the robot when
  // it is rebound.
  frames(20);
  anim->set_enabled(false);
  // Left waiting because the animator is disabled. Were it to survive the rebind, enabling below
  // would move to Jump instead of staying in Run.
  anim->set_trigger("IsJump");
  anim->rebind();
  EXPECT_EQ(anim->state(), "Run");
  EXPECT_FLOAT_EQ(anim->state_time(), 0);
  EXPECT_TRUE(test::near(robot->local_rotation(), {0, 0, 0}, 1e-4));  // Dead's tilt comes off
  anim->set_enabled(true);
  EXPECT_EQ(anim->state(), "Run");
}

struct KeyCase {
  int frame;  // frames of 1/60 s after the jump began
  Vec3 position, scale;
  friend void PrintTo(const KeyCase& c, std::ostream* os) { *os << "frame " << c.frame; }
};

class JumpKeys : public Animators, public ::testing::WithParamInterface<KeyCase> {};

// Keys are offsets added to the transform the state began with, and values between two keys are
// interpolated. Frame 15 is 0.25 s, halfway to the key at 0.5 s: y = 3 + 0.5 and scale = 1 + 0.25.
// Frame 45 gives the same pose on the way down.
TEST_P(JumpKeys, OffsetTheTransformFromWhereTheStateBegan) {
  anim->set_trigger("IsJump");
  frames(GetParam().frame);
  EXPECT_TRUE(test::near(robot->local_position(), GetParam().position, 1e-4));
  EXPECT_TRUE(test::near(robot->local_scale(), GetParam().scale, 1e-4));
}

INSTANTIATE_TEST_SUITE_P(Table, JumpKeys,
                         ::testing::Values(KeyCase{0, {2, 3, 0}, {1, 1, 1}},
                                           KeyCase{15, {2, 3.5f, 0}, {1.25f, 1.25f, 1}},
                                           KeyCase{30, {2, 4, 0}, {1.5f, 1.5f, 1}},
                                           KeyCase{45, {2, 3.5f, 0}, {1.25f, 1.25f, 1}}),
                         [](const auto& info) {
                           return "Frame" + std::to_string(info.param.frame);
                         });

// Jump ends with its last key at 1 s. The 0.1 s beyond it is carried into Run, so the state time
// reads 0.1 and does not start from 0 on the frame of the change.
TEST_F(Animators, NonLoopingStateGoesToItsNextWithTheLeftoverTime) {
  anim->set_trigger("IsJump");
  frames(66);  // 1.1 s: 0.1 s into Run
  EXPECT_EQ(anim->state(), "Run");
  EXPECT_NEAR(anim->state_time(), 0.1, 1e-4);
  EXPECT_TRUE(test::near(robot->local_position(), {2, 3, 0}, 1e-4));
  EXPECT_TRUE(test::near(robot->local_scale(), {1, 1, 1}, 1e-4));
}

TEST_F(Animators, StateWithoutNextHoldsItsLastPose) {
  anim->set_trigger("IsDead");
  // Two seconds, well past the last key at 0.5 s: with neither a loop nor a next state, the tilt
  // has to stay at the full 90 degrees.
  frames(120);
  EXPECT_EQ(anim->state(), "Dead");
  EXPECT_NEAR(robot->local_rotation().z, 90, 1e-4);
}

// Only the animator's own offset is taken back, not the whole transform restored. At the top y is
// 4 with an offset of 1, and the script's move makes x = 7; after IsRun y is 3 again and x is
// still 7. Going back to a remembered start would undo the script's move and give x = 2.
TEST_F(Animators, InterruptedStateTakesOnlyItsOwnOffsetOff) {
  anim->set_trigger("IsJump");
  frames(30);                                                          // at the top of the jump
  robot->set_local_position(robot->local_position() + Vec3{5, 0, 0});  // a script moves it too
  anim->set_trigger("IsRun");
  EXPECT_NEAR(robot->local_position().x, 7, 1e-4);
  EXPECT_NEAR(robot->local_position().y, 3, 1e-4) << "no drift from the interrupted jump";
}

// Two sprites at 4 per second make a cycle of 0.5 s. The samples fall at about 0.12, 0.37, 0.62,
// 0.87 and 1.12 s, each well inside a sprite's quarter second, so small rounding in the summed
// time cannot change the result.
TEST_F(Animators, SpriteFramesFollowTheFrameRateAndLoop) {
  std::vector<std::string> shown;
  frames(7);  // sample mid-frame, away from the frame boundaries
  for (int i = 0; i < 5; ++i) {
    shown.push_back(renderer->sprite()->path);
    frames(15);  // a quarter second: one frame at 4 per second
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"run_1", "run_2", "run_1", "run_2", "run_1"}));
}

// Checks the two ways of stopping one after the other, from a pose in the middle of the jump at
// 0.25 s, where any advance would show. The pose is compared exactly, since a stopped animator
// must not move it at all.
TEST_F(Animators, TimeScaleZeroAndDisablingStandStill) {
  anim->set_trigger("IsJump");
  frames(15);
  const Vec3 pose = robot->local_position();
  game.clock().set_time_scale(0);
  frames(60);
  EXPECT_EQ(robot->local_position(), pose);
  EXPECT_NEAR(anim->state_time(), 0.25, 1e-4);
  // Time runs again before the animator is disabled, so in the next 60 frames only the disabling
  // can hold the pose.
  game.clock().set_time_scale(1);
  anim->set_enabled(false);
  frames(60);
  EXPECT_EQ(robot->local_position(), pose);
  EXPECT_EQ(anim->state(), "Jump");
  anim->set_enabled(true);
  // 0.25 s more brings the jump to 0.5 s, its top at y = 4. Had either stop of 60 frames counted,
  // the jump would be over and y back at 3.
  frames(15);
  EXPECT_NEAR(robot->local_position().y, 4, 1e-4) << "carries on from where it stood";
}

TEST_F(Animators, OperationsAndStateDump) {
  // The same operations reached by name through the object, with the trigger's name passed as the
  // message's value.
  robot->send_message("SetTrigger", engine::Value("IsDead"));
  EXPECT_EQ(anim->state(), "Dead");
  robot->send_message("Rebind");
  EXPECT_EQ(anim->state(), "Run");
  json out;
  anim->write_state(out);
  EXPECT_EQ(out["state"], "Run");
}

TEST_F(Animators, DefaultStateFieldOverridesTheControllers) {
  auto o = game.world().make_detached("Other");
  auto& a = o->add_component<Animator>();
  a.set_controller(test::controller(kRobot));
  // Has to come before adopt(), which is when the starting state is chosen; the controller's own
  // default is Run.
  a.set_default_state("Dead");  // as scene data sets it, before the object is adopted
  game.world().adopt(std::move(o));
  EXPECT_EQ(a.state(), "Dead");
  // Leaves Dead first, so that the rebind has something to do: the field decides where a rebind
  // goes as well as where the animator starts.
  a.set_trigger("IsRun");
  a.rebind();
  EXPECT_EQ(a.state(), "Dead");
}

// A wrong name in the field is not fatal, unlike a wrong "defaultState" in a controller, which is
// rejected with an AssetError. The animator starts in Run and the log names the state it did not
// find.
TEST_F(Animators, UnknownDefaultStateFieldFallsBackToTheControllersWithAWarning) {
  auto o = game.world().make_detached("Other");
  auto& a = o->add_component<Animator>();
  a.set_controller(test::controller(kRobot));
  a.set_default_state("Fly");
  game.world().adopt(std::move(o));
  EXPECT_EQ(a.state(), "Run");
  // Checked fatally because back() on an empty list is undefined. The fixture turns off only the
  // log's output to stderr; its lines can still be read here.
  ASSERT_FALSE(game.log().lines().empty());
  EXPECT_NE(game.log().lines().back().find("no state 'Fly'"), std::string::npos);
}

TEST_F(Animators, ControllerFromAFileThroughTheAssetCache) {
  // The path loaded below is relative to this root, which is moved from the game's assets to this
  // test's folder.
  game.assets().set_root(RW_SOURCE_DIR "/tests/engine/anim");
  // The cache hands back a general asset; the cast gives null if "animation" produced another
  // type, which the ASSERT catches before the pointer is used.
  auto c = std::dynamic_pointer_cast<engine::AnimatorController>(
      game.assets().load("animation", "data/blink.anim.json"));
  ASSERT_TRUE(c);
  EXPECT_EQ(c->default_state(), "Idle");
  ASSERT_TRUE(c->trigger_target("Blink"));
  EXPECT_EQ(c->trigger_target("Blink")->name, "Blink");
  EXPECT_NEAR(c->find("Blink")->length, 0.3, 1e-6);
}

// `must_mention` is mostly the JSON pointer of the faulty place, with the wording added where that
// matters too.
struct BadController {
  const char* name;
  json doc;
  const char* must_mention;
  friend void PrintTo(const BadController& c, std::ostream* os) { *os << c.name; }
};

class BadControllers : public ::testing::TestWithParam<BadController> {};

TEST_P(BadControllers, AreRejectedNamingFileAndPlace) {
  // Only an AssetError is caught, so any other exception type fails the test. FAIL() leaves by
  // returning, so the handler below does not take it for a rejection.
  try {
    test::controller(GetParam().doc);
    FAIL() << "accepted " << GetParam().doc.dump();
  } catch (const engine::AssetError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("anim/test.anim.json"), std::string::npos) << what;
    EXPECT_NE(what.find(GetParam().must_mention), std::string::npos) << what;
  }
}

// A state with nothing but a name is valid, so in the rows that use it the fault comes from the
// trigger, the default or the repeated name.
const json kIdle = {{"name", "Idle"}};

// Indexes in the pointers count from 0, and the later of two clashing entries is the one named:
// the second "Idle" gives /states/1/name, and a key at 0.5 after one at 1 gives
// /states/0/keys/1/time.
INSTANTIATE_TEST_SUITE_P(
    Table, BadControllers,
    ::testing::Values(
        BadController{"NoStates", {{"states", json::array()}}, "/states"},
        BadController{"TriggerToNowhere",
                      {{"states", {kIdle}}, {"triggers", {{"IsJump", "Jump"}}}},
                      "/triggers/IsJump: no state named 'Jump'"},
        BadController{"NextToNowhere",
                      {{"states", {{{"name", "A"}, {"loop", false}, {"next", "B"}}}}},
                      "/states/0/next"},
        BadController{
            "UnknownDefault", {{"states", {kIdle}}, {"defaultState", "Run"}}, "/defaultState"},
        BadController{"DuplicateName", {{"states", {kIdle, kIdle}}}, "/states/1/name"},
        BadController{
            "KeysOutOfOrder",
            {{"states",
              {{{"name", "A"},
                {"keys",
                 {{{"time", 1}, {"position", {0, 0}}}, {{"time", 0.5}, {"position", {1, 0}}}}}}}}},
            "/states/0/keys/1/time"},
        BadController{"BadVector",
                      {{"states", {{{"name", "A"}, {"keys", {{{"time", 0}, {"scale", "big"}}}}}}}},
                      "/states/0/keys/0/scale"},
        BadController{
            "UnknownKey", {{"states", {{{"name", "A"}, {"fps", 3}}}}}, "unknown key \"fps\""},
        BadController{"ZeroFrameRate",
                      {{"states", {{{"name", "A"}, {"frameRate", 0}}}}},
                      "/states/0/frameRate"}),
    [](const auto& info) { return std::string(info.param.name); });

// Text as it comes from a file: the pointer of an overflowing number, and no bytes of a file that
// is not JSON at all in the error line.
TEST(AnimatorFiles, FileTextErrorsNameThePointerAndNeverEchoTheBytes) {
  // 1e400 is too large for a double, while 1e300 fits one and is still refused as a frame rate.
  // The 300 nested brackets exceed the limit of 256, and the last row is not JSON from its first
  // byte on.
  const std::vector<std::pair<std::string, std::string>> table = {
      {R"({"states": [{"name": "A", "keys": [{"time": 1e400}]}]})",
       "a.anim.json: /states/0/keys/0/time: the number 1e400 is out of range"},
      {R"({"states": [{"name": "A", "frameRate": 1e300}]})", "a.anim.json: /states/0/frameRate"},
      {std::string(300, '[') + std::string(300, ']'), "nest deeper than 256 levels"},
      {"\x89PNG secret-bytes", "a.anim.json: line 1, column 1: syntax error"},
  };
  for (const auto& [text, expected] : table) {
    try {
      engine::AnimatorController::parse_text(text, "a.anim.json", test::named_sprite);
      // Non-fatal, so the remaining rows still run; the text is cut to 40 characters because the
      // nested row is 600 long.
      ADD_FAILURE() << text.substr(0, 40) << " parsed";
    } catch (const engine::AssetError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(expected), std::string::npos) << what;
      // The last row is the one whose text contains this word, so there the check shows that the
      // file's bytes stay out of the message.
      EXPECT_EQ(what.find("secret"), std::string::npos) << what;
    }
  }
}

// Calls the loader directly with a root folder, so neither a game nor its asset cache is needed.
// The error must carry the path as the caller wrote it.
TEST(AnimatorFiles, MissingFileNamesIt) {
  try {
    engine::load_animator_controller("anim/none.anim.json", "assets", test::named_sprite);
    FAIL();
  } catch (const engine::AssetError& e) {
    EXPECT_NE(std::string(e.what()).find("anim/none.anim.json"), std::string::npos);
  }
}

}  // namespace
