// Active_Object reveals its list one object at a time on game time. Each frame the test notes
// which listed objects have just appeared and hides them again, so every activation shows up
// as one event, including the second activation of an object by a second sequence.
#include "shell/tweens/Active_Object.h"
#include "tests/shell/tweens/TweensFixture.h"

namespace tweentest {
namespace {

using engine::Object;

struct Shown {
  int index;
  double at;  // real seconds after the first call
};

struct RevealCase {
  const char* name;
  int objects;
  float time;
  float time_scale;
  const char* operation;            // the operation a button or message would name
  std::vector<double> second_call;  // real seconds after the first call at which it is repeated
  std::vector<Shown> expected;
};
void PrintTo(const RevealCase& c, std::ostream* os) {
  *os << c.name;
}

class Reveals : public TweensGame, public ::testing::WithParamInterface<RevealCase> {};

TEST_P(Reveals, ShowTheListOneByOne) {
  const RevealCase& c = GetParam();
  std::vector<Object*> items;
  Object& host = make("Steps");
  auto& reveal = host.add_component<Active_Object>();
  reveal.Time = c.time;
  for (int i = 0; i < c.objects; ++i) {
    Object& o = make("Step" + std::to_string(i));
    o.set_active(false);
    items.push_back(&o);
    reveal._numberOfObject.emplace_back(&o);
  }
  game.clock().set_time_scale(c.time_scale);
  run(0.5);

  const double t0 = game.clock().real_time();
  std::vector<Shown> seen;
  auto note = [&] {
    for (int i = 0; i < c.objects; ++i)
      if (items[i]->active_self()) {
        seen.push_back({i, game.clock().real_time() - t0});
        items[i]->set_active(false);
      }
  };
  host.send_message(c.operation);
  note();
  auto repeats = c.second_call;
  run_watching(8, [&] {
    const double now = game.clock().real_time() - t0;
    if (!repeats.empty() && now >= repeats.front() - 1e-9) {
      repeats.erase(repeats.begin());
      host.send_message(c.operation);
    }
    note();
  });

  ASSERT_EQ(seen.size(), c.expected.size());
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].index, c.expected[i].index) << "event " << i;
    EXPECT_NEAR(seen[i].at, c.expected[i].at, 1.5 * kFrame) << "event " << i;
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

INSTANTIATE_TEST_SUITE_P(
    Table, Reveals,
    ::testing::Values(
        RevealCase{"EmptyListDoesNothing", 0, 1, 1, "OnclickActiveObject_Method", {}, {}},
        RevealCase{"ThreeObjectsOneSecondApart",
                   3,
                   1,
                   1,
                   "OnclickActiveObject_Method",
                   {},
                   {{0, 0}, {1, 1}, {2, 2}}},
        RevealCase{"TheRoutineCalledDirectly",
                   3,
                   1,
                   1,
                   "LoadDisActiveObject",
                   {},
                   {{0, 0}, {1, 1}, {2, 2}}},
        RevealCase{
            "WaitsAreGameTime", 2, 1, 0.5f, "OnclickActiveObject_Method", {}, {{0, 0}, {1, 2}}},
        RevealCase{"ASecondCallRunsItsOwnSequence",
                   2,
                   1,
                   1,
                   "OnclickActiveObject_Method",
                   {0.5},
                   {{0, 0}, {0, 0.5}, {1, 1}, {1, 1.5}}}),
    [](const auto& info) { return std::string(info.param.name); });

using ActiveObjectTest = TweensGame;

TEST_F(ActiveObjectTest, AnEmptyEntryStopsTheSequenceThereAndSaysWhichField) {
  Object& host = make("Steps");
  auto& reveal = host.add_component<Active_Object>();
  Object& first = make("First");
  Object& last = make("Last");
  first.set_active(false);
  last.set_active(false);
  reveal._numberOfObject = {&first, nullptr, &last};
  game.types().find("Active_Object")->find_field("_numberOfObject")->bind(reveal);

  reveal.OnclickActiveObject_Method();
  run(3);
  EXPECT_TRUE(first.active_self());
  EXPECT_FALSE(last.active_self());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("_numberOfObject"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace tweentest
