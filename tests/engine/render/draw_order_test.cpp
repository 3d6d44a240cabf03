// Draw order (sorting layer, then order, then depth, then hierarchy), tinting and flips, read
// back from captured frames of tiny solid-colour sprites.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/engine/render/RenderFixture.h"
#include "tests/support/LogLines.h"

namespace {

using Render = test::RenderGame;

using engine::Texture;
using test::rgba;

// One case sets up two overlapping sprites that differ in the three sort keys. The cases below
// fill the fields by position, so the order of the fields matters.
struct Layering {
  std::string name;
  std::string layer_a, layer_b;
  int order_a, order_b;
  float z_a, z_b;
  bool a_on_top;
};

// WithParamInterface adds the parameter to a fixture that already has the test base class;
// TestWithParam would bring in a second one.
class DrawOrder : public test::RenderGame, public ::testing::WithParamInterface<Layering> {};

// "A" is created first, so hierarchy order alone would put "B" on top.
TEST_P(DrawOrder, TopmostSpriteColoursTheCentre) {
  const Layering& c = GetParam();
  camera();
  // Both sprites share x and y and differ only in depth, so both cover the centre and its colour
  // tells which was drawn last.
  auto& a = sprite("A", solid(rgba(255, 0, 0)), {0, 0, c.z_a});
  auto& b = sprite("B", solid(rgba(0, 0, 255)), {0, 0, c.z_b});
  a.set_sorting_layer(c.layer_a);
  b.set_sorting_layer(c.layer_b);
  a.set_sorting_order(c.order_a);
  b.set_sorting_order(c.order_b);
  const Texture::Pixel centre = render->capture()->pixel(640, 360);
  EXPECT_EQ(centre, c.a_on_top ? rgba(255, 0, 0) : rgba(0, 0, 255));
  // The list runs from bottom to top, so its last entry is the topmost sprite. Checking it beside
  // the pixel ties the computed order to what was really drawn.
  const auto list = render->draw_list();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list.back(), c.a_on_top ? &a : &b);
}

// Each case lets one key decide while weaker keys are equal or point the other way. In
// OrderBeatsDepth, A has order 1 at depth 5 and still covers B with order 0 at depth -5, although
// B is nearer. Smaller z is nearer, as -1 over 2 shows. Together the layer cases give Background,
// Default, Foreground, UI, then unknown names.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawOrder,
    ::testing::Values(
        Layering{"HierarchyBreaksTies", "Default", "Default", 0, 0, 0, 0, false},
        Layering{"HigherOrderOnTop", "Default", "Default", 5, 1, 0, 0, true},
        Layering{"NegativeOrderBelow", "Default", "Default", 0, -1, 0, 0, true},
        Layering{"NearerOnTopAtEqualOrder", "Default", "Default", 0, 0, -1, 2, true},
        Layering{"OrderBeatsDepth", "Default", "Default", 1, 0, 5, -5, true},
        Layering{"ForegroundOverDefault", "Foreground", "Default", 0, 9, 0, 0, true},
        Layering{"BackgroundUnderDefault", "Default", "Background", -9, 9, 5, -5, true},
        Layering{"LayerBeatsOrderAndDepth", "UI", "Foreground", -100, 100, 9, -9, true},
        Layering{"UnknownLayersAfterFixedOnes", "Sparkles", "UI", 0, 0, 0, 0, true}),
    [](const auto& info) { return info.param.name; });

TEST_F(Render, UnknownLayersDrawInFirstSeenOrder) {
  EXPECT_EQ(render->layer_index("Default"), 1);
  // Asking for an unknown name is enough to register it. The fixed layers take indices 0 to 3, so
  // the first new name gets 4 and the next 5, whatever their alphabetical order.
  const int first = render->layer_index("Zeta");
  const int second = render->layer_index("Alpha");
  EXPECT_EQ(first, 4);
  EXPECT_EQ(second, 5);
  EXPECT_EQ(render->layer_index("Zeta"), first);
}

TEST_F(Render, DisabledAndInactiveSpritesAreNotDrawn) {
  camera();
  sprite("Under", solid(rgba(0, 255, 0)));
  auto& off = sprite("Off", solid(rgba(255, 0, 0)));
  auto& hidden = sprite("Hidden", solid(rgba(0, 0, 255)));
  // These are two separate ways to hide a sprite: disabling the component and deactivating its
  // object. Both sprites were created after "Under", so either would cover the green if it were
  // still drawn.
  off.set_enabled(false);
  hidden.object().set_active(false);
  EXPECT_EQ(render->capture()->pixel(640, 360), rgba(0, 255, 0));
  EXPECT_EQ(render->draw_list().size(), 1u);
}

TEST_F(Render, ColourTintsAndAlphaBlendsOverTheBackground) {
  camera({0, 0, -10}, 5, {0, 0, 0, 1});
  // The tint turns white into (255, 127.5, 0). At alpha 0.5 over opaque black that halves to about
  // (128, 64, 0), and the tolerance of 2 leaves room for rounding.
  sprite("White", solid(rgba(255, 255, 255))).set_color({1, 0.5f, 0, 0.5f});
  const Texture::Pixel p = render->capture()->pixel(640, 360);
  EXPECT_NEAR(p[0], 128, 2);
  EXPECT_NEAR(p[1], 64, 2);
  EXPECT_EQ(p[2], 0);
}

TEST_F(Render, SpriteCoversItsWorldSizeAndFlipsMirrorIt) {
  camera({0, 0, -10}, 5);  // 72 screen pixels per unit
  // Left half red, right half blue; 2 x 1 units, centred at the origin.
  auto t = Texture::create(4, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) t->set_pixel(x, y, x < 2 ? rgba(255, 0, 0) : rgba(0, 0, 255));
  // Four by two texels at 2 pixels per unit make 2 x 1 units, which is 144 x 72 screen pixels. The
  // card therefore reaches 72 pixels to each side of the centre and 36 up and down, so offsets of
  // 60 fall inside while 80 across and 40 up fall outside.
  auto& r = sprite("Card", engine::Sprite::create(t, {0, 0, 4, 2}, {0.5f, 0.5f}, 2));
  auto frame = render->capture();
  EXPECT_EQ(frame->pixel(640 - 60, 360), rgba(255, 0, 0));
  EXPECT_EQ(frame->pixel(640 + 60, 360), rgba(0, 0, 255));
  EXPECT_EQ(frame->pixel(640 + 80, 360), rgba(0, 0, 0));  // beyond one unit to the right
  EXPECT_EQ(frame->pixel(640, 360 - 40), rgba(0, 0, 0));  // beyond half a unit up

  r.set_flip_x(true);
  game.step();  // a capture shows the frame as drawn: draw a new one
  frame = render->capture();
  EXPECT_EQ(frame->pixel(640 - 60, 360), rgba(0, 0, 255));
  EXPECT_EQ(frame->pixel(640 + 60, 360), rgba(255, 0, 0));
}

TEST_F(Render, WorldBoundsFollowPivotScaleAndPosition) {
  auto s = solid(rgba(255, 255, 255), 2);  // 2 x 2 units
  // With the pivot in the corner, the object's position is the lower left of the bounds, so
  // scaling leaves x and y at 1. The size becomes 2 * 1.5 = 3 by 2 * 0.5 = 1.
  s->pivot = {0, 0};
  auto& r = sprite("P", s, {1, 1, 0});
  r.object().set_local_scale({1.5f, 0.5f, 1});
  const engine::Rect b = r.world_bounds();
  EXPECT_FLOAT_EQ(b.x, 1);
  EXPECT_FLOAT_EQ(b.y, 1);
  EXPECT_FLOAT_EQ(b.w, 3);
  EXPECT_FLOAT_EQ(b.h, 1);
}

TEST_F(Render, MissingSpriteOrTextureDrawsNothingAndLogsOncePerComponent) {
  camera();
  sprite("Empty", nullptr);
  // This sprite exists but has no texture, which is a separate case from having no sprite and gets
  // its own message.
  sprite("NoTexture", engine::Sprite::create(nullptr, {0, 0, 1, 1}));
  for (int i = 0; i < 3; ++i) {
    game.step();
    EXPECT_EQ(render->capture()->pixel(640, 360), rgba(0, 0, 0));
  }
  // Three frames were drawn, so a count of one shows that the warning is not repeated each frame.
  EXPECT_EQ(test::count_lines(game.log(), "/Empty has no sprite"), 1u);
  EXPECT_EQ(test::count_lines(game.log(), "/NoTexture has a sprite without a texture"), 1u);
}

// The draw order kept between frames must be the order a fresh walk and sort would give, after
// every kind of change to the keys, the set of live renderers and the hierarchy.
class KeptDrawOrder : public test::RenderGame {
 protected:
  // The order from first principles: every live renderer in hierarchy order, stably sorted.
  std::vector<engine::SpriteRenderer*> walked_order() {
    struct Key {
      int layer, order;
      float depth;
      engine::SpriteRenderer* r;
    };
    std::vector<Key> keys;
    // This walks every component rather than asking each object for one renderer, because an
    // object may carry two and both must be listed.
    game.world().for_each([&](engine::Object& o) {
      for (auto& c : o.components())
        if (auto* r = dynamic_cast<engine::SpriteRenderer*>(c.get());
            r && r->is_active_and_enabled())
          keys.push_back(
              {render->layer_index(r->sorting_layer()), r->sorting_order(), o.position().z, r});
    });
    // The sort has to be stable: renderers with equal keys must stay in the order in which the
    // walk met them.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
      if (a.layer != b.layer) return a.layer < b.layer;
      if (a.order != b.order) return a.order < b.order;
      // The greater depth comes first, so farther sprites are drawn earlier and end up underneath.
      return a.depth > b.depth;
    });
    std::vector<engine::SpriteRenderer*> out;
    for (const Key& k : keys) out.push_back(k.r);
    return out;
  }

  // The new renderer keeps the default layer and takes its depth from the object, so at first only
  // the order number and the hierarchy tell these children apart.
  engine::SpriteRenderer& child(engine::Object& parent, const std::string& name, int order) {
    engine::Object& o = game.world().create(name, &parent);
    auto& r = o.add_component<engine::SpriteRenderer>();
    r.set_sprite(solid(rgba(255, 255, 255)));
    r.set_sorting_order(order);
    return r;
  }

  engine::Object& find(const std::string& path) {
    engine::Object* o = game.world().find_path(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }

  // The path must lead to an object that has a SpriteRenderer, since the result is dereferenced.
  engine::SpriteRenderer& renderer(const std::string& path) {
    return *find(path).get_component<engine::SpriteRenderer>();
  }
};

TEST_F(KeptDrawOrder, MatchesAFreshSortAfterEveryChange) {
  // Equal keys everywhere at first, so hierarchy order decides most ties.
  for (const char* root : {"A", "B", "C"}) {
    engine::Object& r = game.world().create(root);
    for (int i = 0; i < 4; ++i) {
      // Each root gets c0 to c3 with orders 0, 1, 0, 1, and each of those a child "g" of order 0.
      // The roots have no renderer, so the scene starts with 3 * 4 * 2 = 24 of them.
      auto& c = child(r, "c" + std::to_string(i), i % 2);
      child(c.object(), "g", 0);
    }
  }
  struct Change {
    std::string name;
    std::function<void()> apply;
  };
  // The changes build on one another and must stay in this sequence. For example, /A/c3 is first
  // moved under /B/c0 and then destroyed along with it, and later paths must still exist when they
  // are looked up.
  const std::vector<Change> changes = {
      {"order raised", [&] { renderer("/A/c0").set_sorting_order(5); }},
      {"order back to a tie", [&] { renderer("/A/c0").set_sorting_order(0); }},
      {"parent moved nearer, so its children are",
       [&] {
         // Only the parent moves, so its renderers' own components see no change; the kept order
         // must still notice their new depth.
         find("/B").set_position({0, 0, -3});
       }},
      {"own depth",
       [&] {
         find("/C/c1/g").set_position({0, 0, 4});
       }},
      {"a layer not seen before", [&] { renderer("/C/c3").set_sorting_layer("Zeta"); }},
      {"two new layers in one frame take hierarchy order",
       [&] {
         // "Late" is assigned first but sits on /C/c2, after /A/c1 in the hierarchy. Index order
         // must follow the walk, not the sequence of these calls.
         renderer("/C/c2").set_sorting_layer("Late");
         renderer("/A/c1").set_sorting_layer("Early");
       }},
      {"disabled", [&] { renderer("/A/c2").set_enabled(false); }},
      {"enabled again, back in its place", [&] { renderer("/A/c2").set_enabled(true); }},
      {"object deactivated", [&] { find("/B/c1").set_active(false); }},
      {"parent deactivated", [&] { find("/C").set_active(false); }},
      {"both active again",
       [&] {
         // The lookup must also find inactive objects, or they could not be switched on again by
         // path.
         find("/C").set_active(true);
         find("/B/c1").set_active(true);
       }},
      {"subtree reparented", [&] { find("/A/c3").set_parent(&find("/B/c0")); }},
      {"subtree made a root", [&] { find("/B/c2").set_parent(nullptr); }},
      {"root survives scene loads, so walks last", [&] { find("/A").mark_survives(); }},
      {"object destroyed",
       [&] {
         game.world().destroy(find("/B/c0"));
         // Destruction is deferred, so it is flushed here to make the comparison see the object
         // gone.
         game.world().flush_destroys();
       }},
      {"renderer destroyed",
       [&] {
         // This destroys only the component. The object /C/c0 and its child "g" stay in the scene.
         game.world().destroy(renderer("/C/c0"));
         game.world().flush_destroys();
       }},
      {"new root", [&] { child(game.world().create("D"), "d", 0); }},
      {"second renderer on an object",
       [&] {
         find("/B/c1").add_component<engine::SpriteRenderer>().set_sprite(solid(rgba(1, 2, 3)));
       }},
      {"clone", [&] { game.world().clone(find("/C"), &find("/A")); }},
  };
  // Besides checking the starting order, this makes the system build the order it keeps, so each
  // change below has something to make stale.
  ASSERT_EQ(render->draw_list(), walked_order());
  for (const Change& c : changes) {
    c.apply();
    EXPECT_EQ(render->draw_list(), walked_order()) << "after: " << c.name;
    // Asked twice with nothing changed in between: the kept order stands.
    EXPECT_EQ(render->draw_list(), walked_order()) << "again after: " << c.name;
  }
  // /A/c1 is walked before /C/c2, so "Early" must have received the lower index.
  EXPECT_LT(render->layer_index("Early"), render->layer_index("Late"));
}

}  // namespace
