/*
 * Feeds pointer, key and focus events to the Input subsystem and checks what components hear and
 * what polling reports. The pointer tests make objects that carry a journaling component, install
 * a hit tester that splits the screen into columns, queue events, and call game.step() to have
 * them delivered. Hook calls land in one shared journal in the order they happen, and take()
 * empties it, so a later check sees only what is new. Polled state such as pointer_went_down()
 * belongs to the latest step and has to be read before the next one.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/input/Install.h"

using engine::Game;
using engine::Input;
using engine::Object;
using engine::Vec2;

namespace {

using Calls = std::vector<std::string>;

// Writes "<object>.<hook>" for every input hook it receives.
struct Touchy : engine::Component {
  Calls* journal = nullptr;
  bool throw_on_down = false;
  // With no journal set the hook is silently dropped, so a component added by hand must be given
  // the fixture's journal to be seen.
  void note(const std::string& what) {
    if (journal) journal->push_back(object().name() + "." + what);
  }
  void on_pointer_down() override {
    note("down");
    // Thrown after the note, so a failing component still leaves its "down" line.
    if (throw_on_down) throw std::runtime_error("boom");
  }
  void on_pointer_drag() override { note("drag"); }
  void on_pointer_up() override { note("up"); }
  void on_application_focus(bool f) override { note(f ? "focus" : "blur"); }
};

struct InputTest : ::testing::Test {
  Game game;
  Input* input = nullptr;
  Calls journal;
  // Screen column 0..99 is "A", 100..199 is "B"; the rest is empty.
  std::map<std::string, Object*> by_name;

  void SetUp() override {
    game.log().set_stderr(false);
    game.types().add<Touchy>("Touchy");
    engine::install_input(game);
    input = game.subsystem<Input>();
  }
  Object& make(const std::string& name) {
    Object& o = game.world().create(name);
    o.add_component<Touchy>().journal = &journal;
    // The column tester finds its objects through this map; a second object of the same name would
    // take the place of the first.
    by_name[name] = &o;
    return o;
  }
  void columns() {
    input->add_hit_tester(10, [this](Vec2 p) -> Object* {
      if (p.x < 0 || p.x >= 200) return nullptr;
      // A name that was never made yields a null pointer from the map, so column B counts as empty
      // in tests that make only A. The height of the point plays no part.
      return by_name[p.x < 100 ? "A" : "B"];
    });
  }
  Calls take() { return std::exchange(journal, {}); }
};

TEST_F(InputTest, LowerPriorityTesterIsAskedFirstAndFirstAnswerWins) {
  Object& ui = make("UI");
  Object& sprite = make("Sprite");
  Calls asked;
  bool ui_answers = true;
  input->add_hit_tester(10, [&](Vec2) {
    asked.push_back("colliders");
    return &sprite;
  });
  // Added second but with the lower number, so being asked first can only come from its priority.
  input->add_hit_tester(0, [&](Vec2) -> Object* {
    asked.push_back("ui");
    return ui_answers ? &ui : nullptr;
  });
  // Ties with the first tester at 10. The earlier one is asked before it and answers, so this one
  // must not show up in the list.
  input->add_hit_tester(10, [&](Vec2) {
    asked.push_back("late colliders");
    return &ui;
  });

  EXPECT_EQ(input->hit_test({5, 5}), &ui);
  EXPECT_EQ(asked, (Calls{"ui"}));
  asked.clear();
  // A null answer passes the question on to the next tester.
  ui_answers = false;
  EXPECT_EQ(input->hit_test({5, 5}), &sprite);
  EXPECT_EQ(asked, (Calls{"ui", "colliders"}));
}

TEST_F(InputTest, PressedObjectGetsDownThenDragEachLaterFrameThenUp) {
  make("A");
  make("B");
  columns();
  input->queue_pointer_down({10, 10});
  game.step();
  EXPECT_EQ(take(), (Calls{"A.down"}));  // no drag in the frame of the press
  EXPECT_TRUE(input->pointer_held());
  EXPECT_TRUE(input->pointer_went_down());
  input->queue_pointer_move({20, 10});
  game.step();
  // One queued move but two steps: the drag hook runs once per held frame, not once per move.
  game.step();
  EXPECT_EQ(take(), (Calls{"A.drag", "A.drag"}));
  EXPECT_FALSE(input->pointer_went_down());
  EXPECT_EQ(input->pointer_position(), (Vec2{20, 10}));
  input->queue_pointer_up({20, 10});
  game.step();
  // The extra step shows that neither a drag nor a second up follows the release.
  game.step();
  EXPECT_EQ(take(), (Calls{"A.up"}));
  EXPECT_FALSE(input->pointer_held());
}

TEST_F(InputTest, TapWithoutMoveGivesDownAndUpOnly) {
  make("A");
  columns();
  // Released on the next frame, and within the same frame.
  input->queue_pointer_down({10, 10});
  game.step();
  input->queue_pointer_up();
  game.step();
  input->queue_pointer_down({10, 10});
  // Both events fall into one frame, and the press must not be swallowed by the release.
  input->queue_pointer_up({10, 10});
  game.step();
  EXPECT_TRUE(input->pointer_went_up());
  game.step();
  EXPECT_EQ(take(), (Calls{"A.down", "A.up", "A.down", "A.up"}));
}

TEST_F(InputTest, ReleaseOutsideStillReachesThePressedObjectOnly) {
  make("A");
  make("B");
  columns();
  input->queue_pointer_down({10, 10});
  // The target is settled at the press point, so a move onto B in the same frame neither redirects
  // the press nor adds a drag.
  input->queue_pointer_move({150, 10});  // over B
  game.step();
  input->queue_pointer_move({500, 500});  // over nothing
  game.step();
  input->queue_pointer_up({150, 10});
  game.step();
  EXPECT_EQ(take(), (Calls{"A.down", "A.drag", "A.up"}));
}

TEST_F(InputTest, PressOnNothingRoutesNothingButTracksThePointer) {
  make("A");
  columns();
  input->queue_pointer_down({300, 40});
  game.step();
  game.step();
  EXPECT_TRUE(input->pointer_held());
  // Held and pressed are separate: the pointer is down, but the tester gave null at x = 300, so no
  // object owns the press.
  EXPECT_EQ(input->pressed_object(), nullptr);
  input->queue_pointer_up();
  game.step();
  EXPECT_TRUE(take().empty());
}

TEST_F(InputTest, OnlyEnabledComponentsHearThePointerAndAFailingOneDoesNotStopTheOthers) {
  Object& a = make("A");
  auto& second = a.add_component<Touchy>();
  second.journal = &journal;
  auto& third = a.add_component<Touchy>();
  third.journal = &journal;
  third.set_enabled(false);
  a.get_component<Touchy>()->throw_on_down = true;
  columns();
  input->queue_pointer_down({10, 10});
  game.step();
  // Two lines for three components: the one that throws and the healthy one. The disabled third
  // adds none.
  EXPECT_EQ(take(), (Calls{"A.down", "A.down"}));
  ASSERT_FALSE(game.log().lines().empty());
  EXPECT_NE(game.log().lines().back().find("Touchy.OnPointerDown on /A: boom"), std::string::npos)
      << game.log().lines().back();
}

TEST_F(InputTest, SecondDownWhileHeldReleasesTheFirstPress) {
  make("A");
  make("B");
  columns();
  input->queue_pointer_down({10, 10});
  game.step();
  // No release was queued in between. A gets its up before B gets its down, and B's drag starts
  // only in the following step.
  input->queue_pointer_down({150, 10});
  game.step();
  game.step();
  EXPECT_EQ(take(), (Calls{"A.down", "A.up", "B.down", "B.drag"}));
}

TEST_F(InputTest, PressedObjectDestroyedWhileHeldGetsNothingMore) {
  Object& a = make("A");
  columns();
  input->queue_pointer_down({10, 10});
  game.step();
  game.world().destroy(a);
  game.step();  // destroyed at the end of this frame, after its drag
  game.step();
  // The release comes when its target is gone; it must reach nobody.
  input->queue_pointer_up();
  game.step();
  EXPECT_EQ(take(), (Calls{"A.down", "A.drag"}));
  EXPECT_EQ(input->pressed_object(), nullptr);
}

TEST_F(InputTest, KeyWentDownAndUpAreTrueForExactlyOneFrame) {
  struct Frame {
    bool down, held, up;
  };
  std::vector<Frame> seen;
  // Samples all three polls after a step, giving one entry per frame.
  auto look = [&] {
    seen.push_back({input->key_down(engine::kKeyBack), input->key_held(engine::kKeyBack),
                    input->key_up(engine::kKeyBack)});
  };
  input->queue_key_down(engine::kKeyBack);
  game.step();
  look();
  game.step();
  look();
  input->queue_key_up(engine::kKeyBack);
  game.step();
  look();
  game.step();
  look();
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_TRUE(seen[0].down && seen[0].held && !seen[0].up);
  EXPECT_TRUE(!seen[1].down && seen[1].held && !seen[1].up);
  // In the frame of the release the key already counts as not held.
  EXPECT_TRUE(!seen[2].down && !seen[2].held && seen[2].up);
  EXPECT_TRUE(!seen[3].down && !seen[3].held && !seen[3].up);
  EXPECT_FALSE(input->key_down('a'));
}

TEST_F(InputTest, FocusReachesEveryComponentOfActiveObjectsOnTheNextFrame) {
  Object& a = make("A");
  a.add_component<Touchy>().journal = &journal;
  a.get_component<Touchy>()->set_enabled(false);  // disabled components hear it too
  Object& hidden = make("Hidden");
  // Child is itself active but sits under an inactive parent, which is enough to keep it from
  // hearing focus changes.
  make("Child").set_parent(&hidden);
  hidden.set_active(false);
  input->set_focus(false);
  // set_focus() calls no hook by itself; the blur is delivered by the next step.
  EXPECT_TRUE(take().empty());
  game.step();
  EXPECT_EQ(take(), (Calls{"A.blur", "A.blur"}));
  EXPECT_FALSE(input->focused());
  input->set_focus(true);
  game.step();
  EXPECT_EQ(take(), (Calls{"A.focus", "A.focus"}));
}

TEST_F(InputTest, LocatorAnswersOrNothing) {
  Object& a = make("A");
  // Without a locator the answer is empty rather than a default position.
  EXPECT_FALSE(input->locate(a).has_value());
  input->set_locator([](Object& o) -> std::optional<Vec2> {
    if (o.name() == "A") return Vec2{3, 4};
    return std::nullopt;
  });
  EXPECT_EQ(input->locate(a), (Vec2{3, 4}));
  EXPECT_FALSE(input->locate(make("B")).has_value());
}

}  // namespace
