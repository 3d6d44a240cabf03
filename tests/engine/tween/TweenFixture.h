// A headless game with the tween module installed, and a component that counts the completion
// messages it receives, for the tween service tests.
#pragma once

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/tween/Install.h"
#include "engine/tween/OneCall.h"
#include "engine/tween/Tweens.h"

namespace test {

class Receiver : public engine::Component {
 public:
  int done = 0;
  std::string last_arg;
  std::function<void()> on_done;  // run inside the message, like a game handler would
  void Done() {
    ++done;
    if (on_done) on_done();
  }
  void DoneWith(std::string arg) {
    ++done;
    last_arg = std::move(arg);
  }
};

class TweenTest : public ::testing::Test {
 protected:
  TweenTest() {
    game.log().set_stderr(false);
    engine::install_tween(game);
    game.types()
        .add<Receiver>("Receiver")
        .op("Done", &Receiver::Done)
        .op("DoneWith", &Receiver::DoneWith);
    tweens = game.subsystem<engine::Tweens>();
  }

  engine::Object& make(const std::string& name, engine::Vec3 at = {},
                       engine::Object* parent = nullptr) {
    engine::Object& o = game.world().create(name, parent);
    o.set_local_position(at);
    return o;
  }

  // Whole frames for `seconds`; the headless clock keeps these exact.
  void run(double seconds) { game.advance(seconds); }

  engine::Game game;
  engine::Tweens* tweens = nullptr;
};

// Float comparisons at tween times: a frame-exact clock leaves only rounding.
inline constexpr float kNear = 1e-4f;

}  // namespace test
