// Nothing drawn on a button keeps a press from it. In every shipped scene, a press on the middle
// of any part of a button (a label, an icon, a slideshow) goes to a button: that one or one laid
// inside it. A part that is a pointer target and carries a behaviour of its own would take the
// press itself and do nothing with it, as the more-games slides once did.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "tests/support/TestGame.h"

namespace {

bool within(const engine::Object* o, const engine::Object& root) {
  for (; o; o = o->parent())
    if (o == &root) return true;
  return false;
}

TEST(ShippedButtons, APressOnAnyPartOfAButtonGoesToAButton) {
  std::vector<engine::BuildScene> scenes;
  {
    test::TestGame probe;
    scenes = engine::SceneManager::of(probe.game()).build().scenes();
  }
  ASSERT_FALSE(scenes.empty());
  std::set<std::string> checked;  // scene name + part path
  for (const engine::BuildScene& entry : scenes) {
    SCOPED_TRACE(entry.name);
    test::TestGame t;
    t.load(entry.name);
    t.advance(1.5);  // popped in, slides and panels started
    engine::Input& input = t.input();
    for (engine::Button* button : t.game().world().find_components<engine::Button>()) {
      if (!button->is_active_and_enabled()) continue;
      const std::function<void(engine::Object&)> visit = [&](engine::Object& part) {
        for (engine::Object* child : part.children()) {
          if (!child->active_in_hierarchy()) continue;
          if (const auto middle = input.locate(*child)) {
            engine::Object* hit = input.hit_test(*middle);
            // A part covered by something else (a popup) is that thing's business.
            if (within(hit, button->object())) {
              checked.insert(entry.name + child->path());
              EXPECT_TRUE(hit->get_component<engine::Button>())
                  << hit->path() << " takes the presses of " << button->object().path();
            }
          }
          visit(*child);
        }
      };
      visit(button->object());
    }
  }
  // The check reached the parts it is about.
  EXPECT_TRUE(checked.contains("Featured_Apps/Canvas/GifPanel/MoreGames/Slides"));
  EXPECT_TRUE(checked.contains("Selection/Canvas/Entries/ArmorUp/Lock_ArmorUp/Price"));
  EXPECT_TRUE(checked.contains("More_Games/Canvas/MoreApps/Viewport/Content/Row(Clone)/Get/Label"));
}

}  // namespace
