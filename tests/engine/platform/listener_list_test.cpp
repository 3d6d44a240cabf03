// The listener list under listeners that change it while it is raised: adding, removing
// themselves or others, clearing, raising again and destroying the list.
#include "engine/platform/ListenerList.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

// A list of int listeners, each named; a listener writes "<name><value> " and then acts.
struct Rig {
  // Held by pointer so that a listener can destroy the list in the middle of a raise; it is null
  // from then on.
  std::unique_ptr<ListenerList<int>> list = std::make_unique<ListenerList<int>>();
  // Filled in after add() returns. Listeners look tokens up when they are called, so one can
  // remove another that was registered after it.
  std::map<std::string, ListenerToken> tokens;
  std::string heard;

  // The stored listener keeps a pointer to this Rig, so a Rig must not be moved or copied once it
  // has listeners.
  void listen(const std::string& name, std::function<void(Rig&, int)> act = {}) {
    tokens[name] = list->add([this, name, act](int n) {
      // Written before acting, so in a nested raise the outer call's entry comes before the inner
      // ones.
      heard += name + std::to_string(n) + " ";
      if (act) act(*this, n);
    });
  }
};

// One scenario: setup registers the listeners, each number in raises is raised in turn, and then
// the record and the count of listeners are compared.
struct Case {
  std::string name;
  std::function<void(Rig&)> setup;
  std::vector<int> raises;
  std::string heard;
  std::size_t left;  // listeners registered at the end
};

class ListenerListCases : public ::testing::TestWithParam<Case> {};

TEST_P(ListenerListCases, RaisesAsExpected) {
  const Case& c = GetParam();
  Rig rig;
  c.setup(rig);
  // The list is checked before each raise because a listener may have destroyed it during the one
  // before.
  for (int n : c.raises)
    if (rig.list) rig.list->raise(n);
  EXPECT_EQ(rig.heard, c.heard);
  EXPECT_EQ(rig.list ? rig.list->size() : 0u, c.left);
}

INSTANTIATE_TEST_SUITE_P(
    Semantics, ListenerListCases,
    ::testing::Values(Case{"InRegistrationOrder",
                           [](Rig& r) {
                             r.listen("a");
                             r.listen("b");
                           },
                           {1, 2},
                           "a1 b1 a2 b2 ",
                           2},
                      Case{"AddedDuringARaiseWaitsForTheNext",
                           [](Rig& r) {
                             // Adds on the first raise only; otherwise the second would register
                             // another one and the final count would be 3.
                             r.listen("a", [](Rig& r, int n) {
                               if (n == 1) r.listen("late");
                             });
                           },
                           {1, 2},
                           "a1 a2 late2 ",
                           2},
                      Case{"RemovedDuringARaiseIsNotCalledEvenForThisOne",
                           [](Rig& r) {
                             // On the first raise b is removed before its turn, and c must still
                             // get its own. On the second the token is already gone, and removing
                             // it again changes nothing.
                             r.listen("a", [](Rig& r, int) { r.list->remove(r.tokens["b"]); });
                             r.listen("b");
                             r.listen("c");
                           },
                           {1, 2},
                           "a1 c1 a2 c2 ",
                           2},
                      // Its captures stay alive to the end of its own call.
                      Case{"RemovingItselfFinishesItsCall",
                           [](Rig& r) {
                             // Once setup returns, the listener holds the only reference to this
                             // string. If removal destroyed the listener at once, the read of
                             // *tail after it would touch freed memory.
                             auto tail = std::make_shared<std::string>("done ");
                             r.listen("a", [tail](Rig& r, int) {
                               r.list->remove(r.tokens["a"]);
                               r.heard += *tail;
                             });
                             r.listen("b");
                           },
                           {1, 2},
                           "a1 done b1 b2 ",
                           1},
                      Case{"ClearedDuringARaiseCallsNoneLeft",
                           [](Rig& r) {
                             // Clearing drops the running listener as well, so the second raise
                             // finds nobody and writes nothing.
                             r.listen("a", [](Rig& r, int) { r.list->clear(); });
                             r.listen("b");
                           },
                           {1, 2},
                           "a1 ",
                           0},
                      Case{"ClearedThenAddedToDuringARaise",
                           [](Rig& r) {
                             // The new listener is added to a list that was just cleared while the
                             // raise goes on. It must not be taken for one of the old entries
                             // still due, so it first hears 2.
                             r.listen("a", [](Rig& r, int n) {
                               if (n != 1) return;
                               r.list->clear();
                               r.listen("new");
                             });
                             r.listen("b");
                           },
                           {1, 2},
                           "a1 new2 ",
                           1},
                      Case{"RaisedAgainFromAListener",
                           [](Rig& r) {
                             // The inner raise runs to its end inside a's call: a1, then a2 and
                             // b2, and only then does the outer raise reach b and write b1.
                             r.listen("a", [](Rig& r, int n) {
                               if (n == 1) r.list->raise(2);
                             });
                             r.listen("b");
                           },
                           {1},
                           "a1 a2 b2 b1 ",
                           2},
                      // A removal inside the inner raise holds for the rest of the outer one.
                      Case{"RemovedInAnInnerRaiseIsSkippedByTheOuter",
                           [](Rig& r) {
                             // a2 removes b before the inner raise reaches it, so neither b2 nor
                             // b1 is written.
                             r.listen("a", [](Rig& r, int n) {
                               if (n == 1) r.list->raise(2);
                               if (n == 2) r.list->remove(r.tokens["b"]);
                             });
                             r.listen("b");
                           },
                           {1},
                           "a1 a2 ",
                           1},
                      Case{"AddedInAnInnerRaiseWaitsForTheNextOuterOne",
                           [](Rig& r) {
                             // Added during raise 2, which is itself inside raise 1. The end of
                             // the inner raise must not let the newcomer into the outer one, so
                             // late first hears 3.
                             r.listen("a", [](Rig& r, int n) {
                               if (n == 1) r.list->raise(2);
                               if (n == 2) r.listen("late");
                             });
                           },
                           {1, 3},
                           "a1 a2 a3 late3 ",
                           2},
                      Case{"DestroyedByAListener",
                           [](Rig& r) {
                             // The list goes away while its own raise is on the stack, so raise()
                             // must not touch the list's members after this call. The record lives
                             // in the Rig and survives.
                             r.listen("a", [](Rig& r, int) { r.list.reset(); });
                             r.listen("b");
                           },
                           {1, 2},
                           "a1 ",
                           0}),
    [](const auto& info) { return info.param.name; });

// Zero is not a valid token, so callers can use it for "not registered", and removing it simply
// returns false.
TEST(ListenerList, TokensAreUniqueAndRemoveSaysWhetherItWasThere) {
  ListenerList<> list;
  const ListenerToken a = list.add([] {});
  const ListenerToken b = list.add([] {});
  EXPECT_NE(a, 0u);
  EXPECT_NE(a, b);
  EXPECT_TRUE(list.remove(a));
  EXPECT_FALSE(list.remove(a));
  EXPECT_FALSE(list.remove(0));
  // A token is never handed out twice, so a stale one cannot remove a newer listener.
  EXPECT_NE(list.add([] {}), a);
  // What remains is b and the listener added just above.
  EXPECT_EQ(list.size(), 2u);
}

}  // namespace
}  // namespace engine
