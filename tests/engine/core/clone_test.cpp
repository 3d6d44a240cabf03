/*
 * Checks what World::clone carries over from an object tree. Linker supplies plain values and
 * references that point inside or outside the copied tree, and the fixture registers its fields so
 * that reflection knows them. The tests compare a clone with its source, clone an inactive
 * template, and read the field name that registration gives to an empty reference.
 */
#include <gtest/gtest.h>

#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "tests/engine/core/Recorder.h"

using engine::Game;
using engine::Object;
using engine::Ref;

namespace {

// Holds an object reference, a component reference and a list of references, so that remapping is
// tested for each form.
struct Linker : engine::Component {
  Ref<Object> target;
  Ref<test::Recorder> recorder;
  std::vector<Ref<Object>> many;
  int32_t count = 0;
  engine::Vec3 offset;
};

struct Clone : ::testing::Test {
  Game game;
  std::vector<std::string> journal;
  void SetUp() override {
    game.log().set_stderr(false);
    test::register_recorder(game);
    game.types()
        .add<Linker>("Linker")
        .field("target", &Linker::target)
        .field("recorder", &Linker::recorder)
        .field("many", &Linker::many)
        .field("count", &Linker::count)
        .field("offset", &Linker::offset);
  }
};

TEST_F(Clone, CopiesTheSubtreeFieldsAndRemapsInnerReferences) {
  Object& outside = game.world().create("Outside");
  Object& root = game.world().create("Part");
  root.set_local_position({1, 2, 0});
  Object& child = game.world().create("Glow", &root);
  auto& rec = child.add_component<test::Recorder>();
  rec.journal = &journal;
  auto& link = root.add_component<Linker>();
  link.target = &child;
  link.recorder = &rec;
  // One target lies inside the cloned tree and one outside, so a single list must have its first
  // entry remapped and its second kept.
  link.many = {&child, &outside};
  link.count = 7;
  link.offset = {3, 4, 5};
  journal.clear();

  Object& copy = game.world().clone(root);
  EXPECT_EQ(copy.name(), "Part(Clone)");
  EXPECT_EQ(copy.position(), (engine::Vec3{1, 2, 0}));
  ASSERT_EQ(copy.child_count(), 1u);
  Object* copy_child = copy.child(0);
  EXPECT_EQ(copy_child->name(), "Glow");
  auto* copy_link = copy.get_component<Linker>();
  ASSERT_NE(copy_link, nullptr);
  EXPECT_EQ(copy_link->count, 7);
  EXPECT_EQ(copy_link->offset, (engine::Vec3{3, 4, 5}));
  EXPECT_EQ(copy_link->target.get(), copy_child);  // inside: remapped
  EXPECT_EQ(copy_link->recorder.get(), copy_child->get_component<test::Recorder>());
  EXPECT_EQ(copy_link->many[0].get(), copy_child);
  EXPECT_EQ(copy_link->many[1].get(), &outside);  // outside: kept
  // Run-time state is not copied: the clone's recorder has no journal.
  EXPECT_EQ(copy_child->get_component<test::Recorder>()->journal, nullptr);
}

TEST_F(Clone, CloneOfAnInactiveTemplateStaysInactiveUntilActivated) {
  auto tpl = game.world().make_detached("Coin");
  // Deactivated before the recorder is added, so the template is inactive by the time the world
  // takes it.
  tpl->set_active(false);
  tpl->add_component<test::Recorder>().label = "coin";
  Object& t = game.world().add_template(std::move(tpl));
  EXPECT_EQ(t.path(), "@Coin");
  EXPECT_EQ(game.world().find_path("@Coin"), &t);
  Object& c = game.world().clone(t);
  EXPECT_FALSE(c.active_in_hierarchy());
  // The label is copied because Recorder registers it as a field, unlike the journal pointer.
  EXPECT_EQ(c.get_component<test::Recorder>()->label, "coin");
}

TEST_F(Clone, MissingReferenceNamesTheFieldFromRegistration) {
  Object& o = game.world().create("L");
  // Nothing in this test names the reference, so the "target" in the exception can only come from
  // the registration in SetUp.
  auto& link = o.add_component<Linker>();
  try {
    (void)link.target->name();
    FAIL();
  } catch (const engine::MissingReference& e) {
    EXPECT_EQ(e.field(), "target");
  }
}

}  // namespace
