// ParticleSystem: a burst of sprite children that fly, fall, fade and are destroyed, drawn from
// the game's seeded random numbers.
#include <cmath>

#include "engine/anim/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "tests/engine/anim/AnimFixture.h"

namespace {

using engine::Object;
using engine::ParticleSystem;
using engine::SpriteRenderer;
using engine::Vec3;

// Starts bursts on an object whose play_on_awake is off, so no particle exists until a test calls
// play(), then steps frames and inspects the object's children. Each particle is a child with its
// own SpriteRenderer, so flight is read from the child's position and fading from its colour. The
// drawing and seed tests build their own games instead: one captures a small image, the other
// repeats a run under chosen seeds.
struct Particles : test::AnimGame {
  Object* fx = nullptr;
  ParticleSystem* ps = nullptr;
  std::shared_ptr<engine::Sprite> star = test::named_sprite("art/star.png");

  void SetUp() override {
    AnimGame::SetUp();
    auto o = game.world().make_detached("Hit");
    o->set_local_position({1, 2, 0});
    ps = &o->add_component<ParticleSystem>();
    // Must be set before the object is adopted: adoption enables the component, and with the
    // default setting that alone starts a burst.
    ps->play_on_awake = false;
    ps->sprite = star;
    ps->count = 12;
    ps->speed = 3;
    ps->lifetime = 1;
    ps->color = {1, 0.5f, 0, 0.8f};
    ps->sorting_order = 7;
    fx = &game.world().adopt(std::move(o));
  }
  // Destroyed children can stay in the child list until a step removes them, so they are filtered
  // out here. Tests that need them really gone check child_count() after stepping.
  std::vector<Object*> live() const {
    std::vector<Object*> out;
    for (Object* c : fx->children())
      if (!c->is_destroying()) out.push_back(c);
    return out;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) game.step();
  }
};

TEST_F(Particles, BurstMakesCountSpriteChildrenAtTheObject) {
  ps->play();
  const auto parts = live();
  ASSERT_EQ(parts.size(), 12u);
  EXPECT_TRUE(ps->is_playing());
  for (Object* p : parts) {
    auto* r = p->get_component<SpriteRenderer>();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->sprite(), star);
    EXPECT_EQ(r->sorting_order(), 7);
    EXPECT_EQ(r->color(), ps->color);
    // Exact, because no frame has run since play().
    EXPECT_EQ(p->position(), (Vec3{1, 2, 0}));
  }
}

// Directions are random, so only the distance is checked: 3 units/s for 0.5 s is 1.5. Alpha falls
// from 0.8 to 0.8 * 0.5 = 0.4, while red must stay as it was.
TEST_F(Particles, ParticlesFlyAtSpeedAndFadeOverTheirLifetime) {
  ps->play();
  frames(30);  // half the lifetime
  for (Object* p : live()) {
    EXPECT_NEAR((p->position() - Vec3{1, 2, 0}).length(), 1.5, 1e-3);
    EXPECT_NEAR(p->get_component<SpriteRenderer>()->color().a, 0.4, 1e-3);
    EXPECT_EQ(p->get_component<SpriteRenderer>()->color().r, 1);
  }
}

TEST_F(Particles, EachIsDestroyedWhenItsLifetimeEnds) {
  ps->play();
  // 59 frames are just under the 1 s lifetime and 61 just over it. Frame 60 is not checked, since
  // summed steps of 1/60 may round to either side.
  frames(59);
  EXPECT_EQ(live().size(), 12u);
  frames(2);
  EXPECT_FALSE(ps->is_playing());
  EXPECT_EQ(fx->child_count(), 0u) << "destroyed, not just hidden";
}

// Up turned by 90 degrees is (-1, 0), so x goes from 1 to -0.5. Gravity takes 0.5 * 2 * 0.5² =
// 0.25 off y; updating velocity before position in 30 steps gives about 0.258, well within the
// 0.02 allowed.
TEST_F(Particles, ZeroSpreadGoesAlongTheObjectsUpAndGravityPullsDown) {
  ps->spread = 0;
  fx->set_local_rotation({0, 0, 90});  // up now points to -x
  ps->gravity = 2;
  ps->play();
  frames(30);
  for (Object* p : live()) {
    EXPECT_NEAR(p->position().x, 1 - 1.5, 1e-3);
    EXPECT_NEAR(p->position().y, 2 - 0.5 * 2 * 0.25, 0.02);  // semi-implicit steps: close
  }
}

// Particles are children and would normally be carried along with their parent. With speed 0, any
// change of position would come from the object's move.
TEST_F(Particles, ABurstMovesInWorldSpaceWhenTheObjectMoves) {
  ps->speed = 0;
  ps->play();
  fx->set_local_position({10, 0, 0});
  frames(1);
  for (Object* p : live()) EXPECT_EQ(p->position(), (Vec3{1, 2, 0}));
}

TEST_F(Particles, TimeScaleZeroFreezesFlightAndLifetime) {
  ps->play();
  frames(10);
  const Vec3 at = live().front()->position();
  game.clock().set_time_scale(0);
  // Two full lifetimes of frames at scale 0: none may die or move.
  frames(120);
  EXPECT_EQ(live().size(), 12u);
  EXPECT_EQ(live().front()->position(), at);
}

// A second play() keeps the first burst, so 2 * 12 are alive. stop() and deactivation take effect
// at once for live() and is_playing(); the children leave the object by the next step.
TEST_F(Particles, PlayAddsABurstAndStopOrDeactivationClearsThem) {
  ps->play();
  ps->play();
  EXPECT_EQ(live().size(), 24u);
  ps->stop();
  EXPECT_TRUE(live().empty());
  ps->play();
  fx->set_active(false);
  EXPECT_FALSE(ps->is_playing());
  game.step();
  EXPECT_EQ(fx->child_count(), 0u);
}

TEST_F(Particles, PlayOnAwakeBurstsWhenEnabled) {
  auto o = game.world().make_detached("Sparkle");
  auto& p = o->add_component<ParticleSystem>();
  // Set before adoption, because the burst is made during it: the count is checked without a step.
  p.count = 3;
  game.world().adopt(std::move(o));
  EXPECT_EQ(p.particle_count(), 3u);
}

TEST(ParticleDrawing, TheRendererDrawsParticlesAsOrdinarySprites) {
  engine::Game g(engine::GameOptions{.headless = true});
  g.log().set_stderr(false);
  auto& render = engine::install_render(g, engine::RenderOptions{.width = 64, .height = 64});
  engine::install_anim(g);
  g.world().create("Main Camera").add_component<engine::Camera>();  // 10 units tall
  auto white = engine::Texture::create(8, 8);
  white->fill({255, 255, 255, 255});
  auto o = g.world().make_detached("Fx");
  auto& ps = o->add_component<ParticleSystem>();
  ps.play_on_awake = false;
  // At 64 pixels for 10 units, one unit is 6.4 pixels, so a sprite at the origin covers the centre
  // pixel read below.
  ps.sprite = engine::Sprite::whole(white, 8);  // one world unit square
  ps.count = 3;
  ps.speed = 0;
  g.world().adopt(std::move(o));
  ps.play();
  EXPECT_EQ(render.draw_list().size(), 3u);
  auto frame = render.capture();
  ASSERT_TRUE(frame);
  const auto centre = frame->pixel(32, 32);
  EXPECT_GT(centre[0], 240);
  EXPECT_GT(centre[1], 240);
  EXPECT_GT(centre[2], 240);
}

// Directions come from the game's generator: the same seed gives the same burst.
std::vector<Vec3> burst_after_half_a_second(uint64_t seed) {
  engine::Game g(engine::GameOptions{.headless = true, .seed = seed});
  g.log().set_stderr(false);
  engine::install_render(g, true);
  engine::install_anim(g);
  auto o = g.world().make_detached("Fx");
  auto& ps = o->add_component<ParticleSystem>();
  ps.count = 8;  // played on awake
  g.world().adopt(std::move(o));
  g.advance(0.5);
  std::vector<Vec3> out;
  // Positions are copied out, since the objects die with the local game on return.
  for (Object* c : ps.object().children()) out.push_back(c->position());
  return out;
}

TEST(ParticleSeeds, SameSeedSameDirectionsOtherSeedOthers) {
  const auto a = burst_after_half_a_second(42);
  // Without this, two empty bursts would compare equal and prove nothing.
  ASSERT_EQ(a.size(), 8u);
  EXPECT_EQ(a, burst_after_half_a_second(42));
  EXPECT_NE(a, burst_after_half_a_second(43));
}

}  // namespace
