/*
 * Checks how coroutines started on a component are resumed, stopped and reported by the game's
 * scheduler. The fixture builds a game with one object carrying a Host; the tests start routines,
 * step frames by hand and look at what the routines left behind, such as the frame numbers in
 * Host. Routines written as lambdas may capture by reference, so the lambda is kept in a named
 * variable that outlives the frames the test steps.
 */
#include <gtest/gtest.h>

#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/time/Waits.h"

using engine::Game;
using engine::Object;
using engine::Routine;

namespace {

struct Host : engine::Component {
  std::vector<int64_t> resumed;  // frame numbers at which the routine went past its wait
};

struct Routines : ::testing::Test {
  Game game;
  Host* host = nullptr;
  Object* obj = nullptr;
  void SetUp() override {
    game.log().set_stderr(false);
    game.types().add<Host>("Host");
    obj = &game.world().create("H");
    host = &obj->add_component<Host>();
  }
  int64_t frame() const { return game.clock().frame(); }
};

enum class Wait { GameSeconds, RealSeconds, NextFrame, EndOfFrame };

Routine<> wait_once(Host& h, Wait w, double s) {
  switch (w) {
    case Wait::GameSeconds:
      co_await engine::wait_seconds(s);
      break;
    case Wait::RealSeconds:
      co_await engine::wait_realtime(s);
      break;
    case Wait::NextFrame:
      co_await engine::next_frame();
      break;
    case Wait::EndOfFrame:
      co_await engine::end_of_frame();
      break;
  }
  h.resumed.push_back(h.game().clock().frame());
}

TEST_F(Routines, WaitKindAndTimeScaleDecideTheFrameOfResumption) {
  // At scale 1, 0.5 s is 30 frames of 1/60 s; at scale 0.5 each frame adds only 1/120 s of game
  // time, which makes 60. At scale 0 game time never gets there, while the real-time wait still
  // ends at frame 30. Even a wait of 0 s lasts until frame 1.
  struct Case {
    Wait wait;
    double seconds;
    float scale;
    int64_t frame;  // -1: still waiting after 120 frames
  };
  // Started before frame 1; a frame is 1/60 s.
  const Case cases[] = {
      {Wait::GameSeconds, 0.5, 1.0f, 30},     {Wait::GameSeconds, 0.5, 0.5f, 60},
      {Wait::GameSeconds, 0.5, 0.0f, -1},     {Wait::GameSeconds, 0.0, 1.0f, 1},
      {Wait::RealSeconds, 0.5, 0.0f, 30},     {Wait::RealSeconds, 0.5, 1.0f, 30},
      {Wait::NextFrame, 0, 0.0f, 1},          {Wait::EndOfFrame, 0, 1.0f, 1},
      {Wait::GameSeconds, 1.0 / 60, 1.0f, 1},
  };
  for (const auto& c : cases) {
    // A fresh game per case, so that the frame numbers count from the start of that case.
    Game g;
    g.types().add<Host>("Host");
    auto& h = g.world().create("H").add_component<Host>();
    g.clock().set_time_scale(c.scale);
    h.start_routine(wait_once(h, c.wait, c.seconds));
    for (int i = 0; i < 120 && h.resumed.empty(); ++i) g.step();
    const int64_t got = h.resumed.empty() ? -1 : h.resumed[0];
    EXPECT_EQ(got, c.frame) << "wait " << int(c.wait) << " s " << c.seconds << " scale " << c.scale;
  }
}

TEST_F(Routines, RunsAtOnceUpToItsFirstWait) {
  bool before = false;
  auto r = [&]() -> Routine<> {
    before = true;
    co_await engine::next_frame();
  };
  host->start_routine(r());
  EXPECT_TRUE(before);
}

// Never ends by itself, so it stops recording only when the scheduler drops it.
Routine<> counter(Host& h) {
  for (;;) {
    co_await engine::next_frame();
    h.resumed.push_back(h.game().clock().frame());
  }
}

TEST_F(Routines, DeactivatingTheObjectStopsItsRoutinesButDisablingTheComponentDoesNot) {
  host->start_routine(counter(*host));
  game.step();
  host->set_enabled(false);
  game.step();
  EXPECT_EQ(host->resumed.size(), 2u);
  // Off and on again with no frame between still ends the routine: activating the object doesn't
  // revive it, and the count stays at 2.
  obj->set_active(false);
  obj->set_active(true);
  game.step();
  EXPECT_EQ(host->resumed.size(), 2u);
  EXPECT_EQ(game.scheduler().routine_count(), 0u);
}

TEST_F(Routines, DestroyingTheObjectStopsItsRoutines) {
  host->start_routine(counter(*host));
  game.world().destroy(*obj);
  game.step();
  EXPECT_EQ(game.scheduler().routine_count(), 0u);
}

Routine<int> child(int v) {
  co_await engine::wait_seconds(0.1);
  co_return v * 2;
}

TEST_F(Routines, AnAwaitedRoutineHandsBackItsResult) {
  int got = 0;
  auto parent = [&]() -> Routine<> { got = co_await child(21); };
  host->start_routine(parent());
  // The child is suspended in its 0.1 s wait, and the parent with it, so nothing is assigned yet.
  // Later 21 * 2 gives 42.
  EXPECT_EQ(got, 0);
  game.advance(0.2);
  EXPECT_EQ(got, 42);
}

TEST_F(Routines, AnErrorEndsTheRoutineWithALogLine) {
  auto bad = []() -> Routine<> {
    co_await engine::next_frame();
    throw std::runtime_error("broken step");
  };
  host->start_routine(bad(), "Fill");
  game.step();
  ASSERT_FALSE(game.log().lines().empty());
  // The line joins the component type's name, the name passed to start_routine and the exception's
  // text. The exception itself doesn't leave step().
  EXPECT_EQ(game.log().lines().back(), "Exception in Host.Fill: broken step");
  EXPECT_EQ(game.scheduler().routine_count(), 0u);
}

TEST_F(Routines, ARoutineThatDeactivatesItsOwnObjectStopsSafely) {
  int after = 0;
  auto self_stop = [&]() -> Routine<> {
    co_await engine::next_frame();
    obj->set_active(false);
    ++after;  // runs on to the next wait, then the routine is gone
    co_await engine::next_frame();
    ++after;
  };
  host->start_routine(self_stop());
  // 0.1 s is six frames, enough for the second increment to happen if the routine had lived on.
  game.advance(0.1);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(game.scheduler().routine_count(), 0u);
}

TEST_F(Routines, StartingOnAnInactiveObjectLogsAndDoesNothing) {
  obj->set_active(false);
  auto h = host->start_routine(counter(*host));
  EXPECT_FALSE(h.running());
  EXPECT_NE(game.log().lines().back().find("inactive"), std::string::npos);
}

struct FakeOp : engine::AsyncOperation {
  bool done = false;
  bool is_done() const override { return done; }
};

TEST_F(Routines, WaitsForAnEngineOperation) {
  auto op = std::make_shared<FakeOp>();
  bool finished = false;
  auto r = [&]() -> Routine<> {
    auto got = co_await engine::wait_for(op);
    // co_await hands back the operation it waited for, as the same pointer.
    finished = got == op;
  };
  host->start_routine(r());
  game.step();
  EXPECT_FALSE(finished);
  op->done = true;
  game.step();
  EXPECT_TRUE(finished);
}

}  // namespace
