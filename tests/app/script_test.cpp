/*
 * Checks scripts of timed input steps, from their JSON text to their effect on a running game. The
 * ScriptParse tests look at the parsed steps and at error messages without a game. The Playing
 * fixture builds a small world of Finger components, and its play function lets a ScriptPlayer act
 * before each game step while the components write the hooks they receive into a shared journal.
 * Comparing that journal pins down the frame, the order and the position of each event. The last
 * test checks call steps against the registered component types, a separate pass after parsing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Script.h"
#include "app/ScriptPlayer.h"
#include "engine/core/Reflection.h"
#include "engine/platform/LoadError.h"
#include "tests/support/TestGame.h"

using app::Script;
using app::StepKind;
using engine::LoadError;
using engine::Vec2;

namespace {

// Returns the LoadError message of a rejected script, or a marker text when the script is
// accepted. Exceptions of other types pass through and fail the test.
std::string parse_error(const std::string& text) {
  try {
    Script::parse(text, "s.json");
  } catch (const LoadError& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(ScriptParse, EveryStepKindReadsItsValues) {
  const Script s = Script::parse(R"([
    {"at": 0, "tap": "/A"}, {"at": 0.1, "down": "/A/B"}, {"at": 0.2, "up": true},
    {"at": 0.3, "drag": "/A", "to": "/B", "seconds": 0.5},
    {"at": 0.4, "pointer": [10, 20.5], "action": "move"}, {"at": 0.5, "key": "back"},
    {"at": 0.6, "call": "/A", "component": "C", "method": "M", "arg": 2.5},
    {"at": 0.7, "focus": false}, {"at": 0.8, "quit": true}])",
                                 "s.json");
  ASSERT_EQ(s.steps.size(), 9u);
  EXPECT_EQ(s.steps[0].kind, StepKind::Tap);
  EXPECT_EQ(s.steps[1].path, "/A/B");
  EXPECT_EQ(s.steps[3].to, "/B");
  EXPECT_DOUBLE_EQ(s.steps[3].seconds, 0.5);
  EXPECT_EQ(s.steps[4].point, (Vec2{10, 20.5f}));
  EXPECT_EQ(s.steps[4].action, app::PointerAction::Move);
  EXPECT_EQ(s.steps[5].key, engine::kKeyBack);
  // The argument keeps a type: 2.5 is read as a float value, and a later check compares that type
  // with what the operation takes.
  EXPECT_EQ(s.steps[6].arg, engine::Value(2.5f));
  EXPECT_FALSE(s.steps[7].focus);
  EXPECT_EQ(s.steps[8].kind, StepKind::Quit);
  // The step times are 0 to 0.8, and the drag that starts at 0.3 is over by 0.8 as well, so the
  // result is the time of the final step.
  EXPECT_DOUBLE_EQ(s.last_step_end(), 0.8);
}

TEST(ScriptParse, StepsAreOrderedByTimeKeepingTheFileOrderOfEqualTimes) {
  const Script s = Script::parse(
      R"([{"at": 2, "tap": "/Late"}, {"at": 1, "tap": "/First"}, {"at": 1, "tap": "/Second"},
          {"at": 0.5, "drag": "/A", "to": "/B", "seconds": 3}])",
      "s.json");
  // The two steps at time 1 must keep their file order, which needs a stable sort. The drag comes
  // last in the file but first here, because its time is 0.5.
  std::vector<std::string> order;
  for (auto& st : s.steps) order.push_back(st.path);
  EXPECT_EQ(order, (std::vector<std::string>{"/A", "/First", "/Second", "/Late"}));
  // The end is the largest finish, not the finish of the last step in order: 0.5 + 3 = 3.5 is
  // later than the tap at 2.
  EXPECT_DOUBLE_EQ(s.last_step_end(), 3.5);  // the drag ends after the last tap
}

TEST(ScriptParse, ProblemsNameTheFileThePointerAndWhatIsWrong) {
  // Messages are matched by fragment, so the 300 nested brackets appear twice: once for the
  // pointer and once for the depth limit. 1e300 fits a double and fails the range check, while
  // 1e400 does not fit and is reported as a number out of range. For an argument the limits are
  // narrower: 5000000000 exceeds a 32-bit integer and 1e300 exceeds a float.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"({"at": 1})", "s.json: expected a JSON array of steps"},
      {R"([{"at": 1, "tap": "/A"},)", "s.json: line 1, column "},
      {R"([3])", "s.json: /0: expected a step object"},
      {R"([{"tap": "/A"}])", "s.json: /0: missing \"at\""},
      {R"([{"at": -1, "tap": "/A"}])",
       "s.json: /0/at: expected a number of seconds from 0 to 3600"},
      {R"([{"at": 3601, "tap": "/A"}])",
       "s.json: /0/at: expected a number of seconds from 0 to 3600"},
      {R"([{"at": 1e300, "tap": "/A"}])", "s.json: /0/at: expected a number of seconds"},
      {R"([{"at": 1, "tap": "/A"}, {"at": 1e400, "tap": "/A"}])",
       "s.json: /1/at: the number 1e400 is out of range"},
      {R"([{"at": 1, "drag": "/A", "to": "/B", "seconds": 1e9}])", "/0/seconds: expected a number"},
      {R"([{"at": 1, "pointer": [1e30, 2], "action": "down"}])", "/0/pointer: expected [x, y]"},
      {R"([{"at": 1, "call": "/A", "component": "C", "method": "M", "arg": 1e300}])",
       "/0/arg: a number out of the range of a float"},
      {R"([{"at": 1, "call": "/A", "component": "C", "method": "M", "arg": 5000000000}])",
       "/0/arg: integer out of 32-bit range"},
      {std::string(300, '[') + std::string(300, ']'), "s.json: /0/0/0/0"},
      {std::string(300, '[') + std::string(300, ']'), "nest deeper than 256 levels"},
      {R"([{"at": 1}])", "s.json: /0: no action"},
      {R"([{"at": 1, "tap": "/A", "quit": true}])", "one action per step"},
      {R"([{"at": 1, "tap": "/A", "to": "/B"}])", "s.json: /0/to: unknown key \"to\""},
      {R"([{"at": 1, "tap": "A"}])", "s.json: /0/tap: expected an object path"},
      {R"([{"at": 1, "drag": "/A", "seconds": 1}])", "a drag needs \"to\""},
      {R"([{"at": 1, "drag": "/A", "to": "/B"}])", "a drag needs \"seconds\""},
      {R"([{"at": 1, "pointer": [1], "action": "down"}])", "/0/pointer: expected [x, y]"},
      {R"([{"at": 1, "pointer": [1, 2], "action": "press"}])", "/0/action: expected \"down\""},
      {R"([{"at": 1, "pointer": [1, 2]}])", "needs \"action\""},
      {R"([{"at": 1, "key": "home"}])", "/0/key: expected \"back\""},
      {R"([{"at": 1, "call": "/A", "component": "C"}])", "a call needs \"method\""},
      {R"([{"at": 1, "call": "/A", "component": "C", "method": "M", "arg": [1]}])",
       "/0/arg: expected an int, float, string or bool"},
      {R"([{"at": 1, "up": false}])", "/0/up: expected true"},
      {R"([{"at": 1, "focus": "yes"}])", "/0/focus: expected true or false"},
      {R"([{"at": 0, "quit": true}, {"at": 1, "quit": 1}])", "s.json: /1/quit: expected true"},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_NE(parse_error(text).find(expected), std::string::npos)
        << text << "\n  gave: " << parse_error(text);
}

// ---- playing scripts ---------------------------------------------------------------------

// Records the pointer hooks it receives with the frame and the pointer position.
struct Finger : engine::Component {
  // Not owned. It must be set before a pointer hook can arrive, because note uses it without a
  // null check.
  std::vector<std::string>* journal = nullptr;
  void note(const char* what) {
    // The position is read when the hook runs, so an entry shows where the pointer was at that
    // moment. Only x is recorded, rounded to a whole number, which gives entries such as "6 A.down
    // 10".
    const Vec2 p = game().subsystem<engine::Input>()->pointer_position();
    journal->push_back(std::to_string(game().clock().frame()) + " " + object().name() + "." + what +
                       " " + std::to_string(std::lround(p.x)));
  }
  void on_pointer_down() override { note("down"); }
  void on_pointer_drag() override { note("drag"); }
  void on_pointer_up() override { note("up"); }
  void Poke(int32_t n) {
    // The exception leaves before the sum is touched, so a failed call does not change pokes.
    if (n < 0) throw std::runtime_error("negative poke");
    pokes += n;
  }
  int pokes = 0;
};

// A world with objects A and B, a locator that turns an object into a screen point, and a hit test
// that turns a point into an object. The installed callbacks capture this fixture and read its
// members, so they must not be called after it is gone.
struct Playing : ::testing::Test {
  test::TestGame t;
  std::vector<std::string> journal;
  std::map<std::string, Vec2> screen;  // where the locator puts each object

  void SetUp() override {
    t.game().types().add<Finger>("Finger").op("Poke", &Finger::Poke);
    add("A", Vec2{10, 10});
    add("B", Vec2{70, 10});
    // Looks the object up by name at the time of the call, so objects added by a test later on are
    // found too. No entry in the map means the object has no place on the screen.
    t.input().set_locator([this](engine::Object& o) -> std::optional<Vec2> {
      auto it = screen.find(o.name());
      if (it == screen.end()) return std::nullopt;
      return it->second;
    });
    // Everything left of x = 50 is A.
    t.input().add_hit_tester(10, [this](Vec2 p) { return p.x < 50 ? t.find("/A") : nullptr; });
  }
  // Creates an object that writes to the shared journal. Passing nullopt gives an object that
  // exists in the world but cannot be located, which is a different failure from a missing one.
  void add(const std::string& name, std::optional<Vec2> at) {
    auto& o = t.game().world().create(name);
    o.add_component<Finger>().journal = &journal;
    if (at) screen[name] = *at;
  }
  // Runs the script for the given time at 60 frames a second, with a new player for each call. The
  // clock is the game's own, so seconds is a time to reach, not a length to add.
  void play(const std::string& text, double seconds) {
    app::ScriptPlayer player(t.game(), Script::parse(text, "s.json").steps);
    // The small margin absorbs rounding in the clock; a time a hair below the target would
    // otherwise cost one extra frame.
    const double until = seconds - 1e-9;
    while (t.game().clock().real_time() < until) {
      // The player must act before the step and is given the time of the frame about to run. On a
      // fresh clock that is 1/60, so a step at 0 runs in frame 1, not frame 0.
      player.before_frame(static_cast<double>(t.game().clock().frame() + 1) / 60.0);
      t.game().step();
    }
  }
};

TEST_F(Playing, StepRunsAtTheFirstFrameWhoseTimeHasComeAndTapReleasesOnTheNext) {
  // 0.1 s is frame 6 exactly; 0.105 s comes at frame 7.
  play(R"([{"at": 0.1, "tap": "/A"}, {"at": 0.105, "tap": "/A"}])", 0.2);
  EXPECT_EQ(journal,
            (std::vector<std::string>{"6 A.down 10", "7 A.up 10", "7 A.down 10", "8 A.up 10"}));
}

TEST_F(Playing, DragPressesMovesLinearlyHoldsAtTheTargetThenReleases) {
  // From x 10 to x 70 over 0.05 s: three frames of movement.
  play(R"([{"at": 0, "drag": "/A", "to": "/B", "seconds": 0.05}])", 0.2);
  EXPECT_EQ(journal, (std::vector<std::string>{"1 A.down 10", "2 A.drag 30", "3 A.drag 50",
                                               "4 A.drag 70", "5 A.up 70"}));
}

TEST_F(Playing, DownAndUpStepsAndRawPointerSteps) {
  // 0.03 * 60 = 1.8 gives frame 2, 0.05 gives frame 3 and 0.1 gives frame 6. In frame 6 the press
  // and release share a frame, and the release at x 90 still goes to A, the object pressed,
  // although the hit test finds nothing there.
  play(R"([{"at": 0, "down": "/A"}, {"at": 0.03, "pointer": [44, 0], "action": "move"},
           {"at": 0.05, "up": true}, {"at": 0.1, "pointer": [5, 5], "action": "down"},
           {"at": 0.1, "pointer": [90, 5], "action": "up"}])",
       0.15);
  // The release is applied before the frame's drag step, so frame 3 has no drag.
  EXPECT_EQ(journal, (std::vector<std::string>{"1 A.down 10", "2 A.drag 44", "3 A.up 44",
                                               "6 A.down 5", "6 A.up 90"}));
}

TEST_F(Playing, StepsThatCannotBeCarriedOutAreLoggedAndSkipped) {
  add("Offscreen", std::nullopt);
  // The four steps at 0 fail for different reasons, and the last tap shows that the player carries
  // on after them. The journal holds nothing of the drag: with its target missing, not even the
  // press on A is made.
  play(R"([{"at": 0, "tap": "/Missing"}, {"at": 0, "tap": "/Offscreen"},
           {"at": 0, "drag": "/A", "to": "/Missing", "seconds": 1},
           {"at": 0, "call": "/A", "component": "Recorder", "method": "Poke"},
           {"at": 0.05, "tap": "/A"}])",
       0.1);
  EXPECT_TRUE(t.log_contains("script: step /0 (tap /Missing): no object at /Missing; skipped"));
  EXPECT_TRUE(t.log_contains("/Offscreen has no position on the screen"));
  EXPECT_TRUE(t.log_contains("(drag /A to /Missing): no object at /Missing"));
  EXPECT_TRUE(t.log_contains("/A has no Recorder component"));
  EXPECT_EQ(journal, (std::vector<std::string>{"3 A.down 10", "4 A.up 10"}));
}

TEST_F(Playing, WithoutALocatorPointerStepsSayWhatIsMissing) {
  // Replaces the locator that SetUp installed with an empty function.
  t.input().set_locator({});
  play(R"([{"at": 0, "tap": "/A"}])", 0.05);
  EXPECT_TRUE(t.log_contains("no screen locator is installed"));
  EXPECT_TRUE(journal.empty());
}

TEST_F(Playing, CallRunsTheOperationWithItsArgumentInsideTheGuard) {
  play(R"([{"at": 0, "call": "/B", "component": "Finger", "method": "Poke", "arg": 3},
           {"at": 0, "call": "/B", "component": "Finger", "method": "Poke", "arg": -1},
           {"at": 0.05, "call": "/B", "component": "Finger", "method": "Poke", "arg": 4}])",
       0.1);
  // 3 + 4 = 7: the call with -1 throws, is logged with the component, method and path, and neither
  // adds to the sum nor stops the later call.
  EXPECT_EQ(t.find("/B")->get_component<Finger>()->pokes, 7);
  EXPECT_TRUE(t.log_contains("Finger.Poke on /B: negative poke"));
}

TEST_F(Playing, BackKeyIsDownForOneFrameThenUpAndQuitStopsTheGame) {
  app::ScriptPlayer player(
      t.game(),
      Script::parse(R"([{"at": 0, "key": "back"}, {"at": 0.05, "quit": true}])", "s.json").steps);
  std::vector<std::string> seen;
  // The loop does not look at the quit request made in frame 3, so frame 4 still runs and shows
  // that the key stays released.
  for (int frame = 1; frame <= 4; ++frame) {
    player.before_frame(frame / 60.0);
    t.game().step();
    seen.push_back(std::string(t.input().key_down(27) ? "down" : "") +
                   (t.input().key_up(27) ? "up" : ""));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"down", "up", "", ""}));
  EXPECT_TRUE(t.game().quit_requested());
  // Idle only once no step is waiting and no key or pointer release is still due.
  EXPECT_TRUE(player.idle());
}

TEST(ScriptCalls, CallStepsMustNameARegisteredTypeOperationAndFittingArgument) {
  test::TestGame t;
  t.game().types().add<Finger>("Finger").op("Poke", &Finger::Poke);
  // Parses first and checks calls second, since parsing alone knows nothing of the registered
  // types. An empty result means both passed.
  auto problem = [&](const std::string& text) -> std::string {
    try {
      Script::parse(text, "s.json").check_calls(t.game().types());
    } catch (const LoadError& e) {
      return e.what();
    }
    return "";
  };
  EXPECT_EQ(
      problem(R"([{"at": 0, "call": "/A", "component": "Finger", "method": "Poke", "arg": 1}])"),
      "");
  // The checks go from component to method to argument, and the pointer in the message names the
  // key that is wrong. Messages are compared in full here, not by fragment.
  EXPECT_EQ(problem(R"([{"at": 0, "call": "/A", "component": "Fnger", "method": "Poke"}])"),
            "s.json: /0/component: no component type \"Fnger\"");
  EXPECT_EQ(problem(R"([{"at": 0, "call": "/A", "component": "Finger", "method": "Pok"}])"),
            "s.json: /0/method: Finger has no operation \"Pok\"");
  EXPECT_EQ(
      problem(R"([{"at": 0, "call": "/A", "component": "Finger", "method": "Poke", "arg": "x"}])"),
      "s.json: /0/arg: Finger.Poke takes int, not string");
}

}  // namespace
