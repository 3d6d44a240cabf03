// A headless run over the placement fixture: eight slots, one of each slot type, with a loose
// part of the same name below each; a slot "Arm" with its part, a wrong-case "arm" and a spare
// "Arm"; both scene controllers, the hit and follow effects, the hint and a companion sprite.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "games/armor/Armor_MainController.h"
#include "games/assembler/Assembler_MainController.h"
#include "tests/support/LogLines.h"
#include "tests/support/TestGame.h"

namespace placementtest {

class PlacementFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    t.load("tests/fixtures/placement/placement.scene.json");
    t.step();  // components start
    ASSERT_NE(Assembler_MainController::instance, nullptr);
    ASSERT_NE(Armor_MainController::instance, nullptr);
  }

  engine::Object& at(const std::string& path) { return t.at(path); }
  engine::SpriteRenderer& sprite(const std::string& path) {
    return *at(path).get_component<engine::SpriteRenderer>();
  }
  // Drags over half a second and lets the contact and the release settle.
  void drag(const std::string& part, const std::string& to) {
    t.drag(part, to, 0.5);
    t.step(2);
  }
  std::size_t sounds_played() { return t.state()["sounds"].size(); }

  test::TestGame t;
  test::ErrorLines errors{t.game().log()};
};

}  // namespace placementtest
