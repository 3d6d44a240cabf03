// A headless run over a small armor fixture scene: the controller, its groups, the robot and the
// fade image. `place` does what a slot does after a matching piece lands: raise the counter, then
// start the phase routine on the slot's component.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Object.h"
#include "engine/time/Routine.h"
#include "games/armor/Armor_MainController.h"
#include "tests/support/LogLines.h"
#include "tests/support/TestGame.h"

namespace armortest {

using Counter = int32_t Armor_MainController::*;
using PhaseRoutine = engine::Routine<> (Armor_MainController::*)();

class ArmorFixture : public ::testing::Test {
 protected:
  void open(const std::string& scene = "tests/fixtures/armor/phases.scene.json") {
    t.load(scene);
    t.step();  // components start
    controller = Armor_MainController::instance;
    ASSERT_NE(controller, nullptr);
  }

  engine::Object& at(const std::string& path) { return t.at(path); }
  bool shown(const std::string& path) { return at(path).active_self(); }

  void place(Counter counter, PhaseRoutine routine, const std::string& slot = "/Slot") {
    controller->*counter += 1;
    engine::Component& runner = *at(slot).components().front();
    runner.start_routine((controller->*routine)());
  }
  void place_n(int n, Counter counter, PhaseRoutine routine) {
    for (int i = 0; i < n; ++i) place(counter, routine);
  }

  test::TestGame t;
  Armor_MainController* controller = nullptr;
  test::ErrorLines errors{t.game().log()};
};

}  // namespace armortest
