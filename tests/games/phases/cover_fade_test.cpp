// The finale cover fades as one picture: the cover image draws white with falling opacity, not
// clamped; what the scene put on the cover keeps its colours and is never more opaque than the
// cover, so nothing is left floating once the cover is gone.
#include <gtest/gtest.h>

#include "engine/core/Game.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "games/phases/CoverFade.h"
#include "tests/support/TestGame.h"

namespace {

TEST(CoverFade, WhatIsOnTheCoverFadesWithIt) {
  test::TestGame t;
  engine::World& world = t.game().world();
  engine::Object& cover_object = world.create("Cover");
  auto& cover = cover_object.add_component<engine::Image>();
  cover.set_color({0.5f, 0.8f, 1, 1});
  engine::Object& star = world.create("Star", &cover_object);
  auto& star_image = star.add_component<engine::Image>();
  star_image.set_color({1, 0.8f, 0.1f, 1});
  auto& glow = world.create("Glow", &star).add_component<engine::Image>();
  glow.set_color({1, 1, 1, 0.4f});
  auto& praise = world.create("Praise", &cover_object).add_component<engine::Text>();

  phases::fade_cover(cover, 0.25f);
  EXPECT_EQ(cover.color(), (engine::Color{1, 1, 1, 0.75f})) << "the cover itself draws white";
  EXPECT_EQ(star_image.color(), (engine::Color{1, 0.8f, 0.1f, 0.75f})) << "a star keeps its gold";
  EXPECT_FLOAT_EQ(glow.color().a, 0.4f) << "fainter than the cover: left as it is";
  EXPECT_FLOAT_EQ(praise.color().a, 0.75f);

  phases::fade_cover(cover, 0.5f);
  EXPECT_FLOAT_EQ(glow.color().a, 0.25f) << "grandchildren follow the cover too";

  phases::fade_cover(cover, 0.5f);
  EXPECT_FLOAT_EQ(cover.color().a, -0.25f) << "not clamped";
  for (const engine::Graphic* g :
       {static_cast<engine::Graphic*>(&star_image), static_cast<engine::Graphic*>(&glow),
        static_cast<engine::Graphic*>(&praise)})
    EXPECT_EQ(g->color().a, 0.0f) << g->object().name();
}

}  // namespace
