// The decorating components load from scene files by their names, with enumeration fields
// written as member names or codes, and a curve code outside the table is a load error.
#include "engine/platform/LoadError.h"
#include "shell/tweens/Active_Object.h"
#include "shell/tweens/MoveAble_Object.h"
#include "shell/tweens/MoveTweenHelper.h"
#include "shell/tweens/RotateTweenHelper.h"
#include "shell/tweens/ScaleTweenHelper.h"
#include "shell/tweens/Translate.h"
#include "shell/tweens/offall.h"
#include "tests/shell/tweens/TweensFixture.h"
#include "tests/support/Near.h"

namespace tweentest {
namespace {

using engine::Ease;
using engine::LoopType;

// Loads scenes through the fixture's `scenes` and checks what the loader built from them: first
// the field values straight after a load, then the same scene after it has run, then the message
// of a load that must fail. The tests name a component by its object's path and its C++ type, and
// `component` does that lookup.
class SceneFileTest : public TweensGame {
 protected:
  template <class T>
  T& component(const char* path) {
    // EXPECT rather than ASSERT, because GoogleTest's fatal assertions need a function returning
    // void. An absent object skips the component lookup and so reports both expectations, while an
    // absent component reports only the second.
    engine::Object* o = game.world().find_path(path);
    EXPECT_NE(o, nullptr) << path;
    T* c = o ? o->get_component<T>() : nullptr;
    EXPECT_NE(c, nullptr) << path;
    return *c;
  }
};

TEST_F(SceneFileTest, EveryFieldLoadsByItsName) {
  scenes->load_now("Decorated");

  auto& slider = component<MoveTweenHelper>("/Slider");
  EXPECT_EQ(slider.EaseType, Ease::OutBounce);
  EXPECT_EQ(slider.loopType, LoopType::PingPong);
  EXPECT_EQ(slider.toTransform, MoveTweenHelper::Direction::MoveFrom);
  EXPECT_TRUE(test::near(slider.EndPoint, {1, 2, 3}));
  EXPECT_FLOAT_EQ(slider.time, 2);
  EXPECT_FLOAT_EQ(slider.delay, 0.25f);
  EXPECT_TRUE(slider.playOnce);

  auto& wheel = component<RotateTweenHelper>("/Wheel");
  EXPECT_EQ(wheel.EaseType, Ease::Linear) << "code 21";
  EXPECT_EQ(wheel.loopType, LoopType::Loop);
  EXPECT_EQ(wheel.toTransform, RotateTweenHelper::Direction::RotateFrom);
  EXPECT_TRUE(test::near(wheel.EndingRotation, {0, 0, 90}));

  auto& button = component<ScaleTweenHelper>("/Button");
  EXPECT_EQ(button.EaseType, Ease::OutBack);
  EXPECT_EQ(button.toTransform, ScaleTweenHelper::Direction::ScaleFrom);
  EXPECT_FLOAT_EQ(button.time, 0.4f);
  EXPECT_FLOAT_EQ(button.delay, 0.1f);

  auto& steps = component<Active_Object>("/Steps");
  EXPECT_FLOAT_EQ(steps.Time, 0.5f);
  // Fatal on a wrong size, since the next check indexes element 1.
  ASSERT_EQ(steps._numberOfObject.size(), 2u);
  // Compares addresses: the loaded reference must lead to the very object found in the world at
  // that path, not to an equal one.
  EXPECT_EQ(steps._numberOfObject[1].get(), game.world().find_path("/Step2"));

  auto& off = component<offall>("/Panel");
  ASSERT_EQ(off.dragable.size(), 1u);
  EXPECT_EQ(off.dragable[0].get(), game.world().find_path("/Piece"));
  EXPECT_FLOAT_EQ(component<Translate>("/Cloud").Speed, -2);
  EXPECT_FLOAT_EQ(component<MoveAble_Object>("/Title").XMove, 1);
}

TEST_F(SceneFileTest, TheDecoratedSceneRunsWithoutErrors) {
  scenes->load_now("Decorated");
  // Longer than the slider's 0.25 s delay plus its 2 s move (2.25 s), so a tween that did play
  // would have had its effect by the checks below.
  run(3);
  EXPECT_TRUE(test::near(game.world().find_path("/Title")->local_position(), {1, 2, 0}))
      << "title in place";
  // This position differs from the slider's EndPoint of (1, 2, 3), so a slider resting at its end
  // point fails here.
  EXPECT_TRUE(test::near(game.world().find_path("/Slider")->position(), {4, 5, 0}))
      << "playOnce: not moved";
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(SceneFileTest, ACurveCodeOutsideTheTableIsALoadError) {
  try {
    scenes->load_file_now(fixtures() / "bad_ease.scene.json");
    // Reached only when the load throws nothing. An exception of a type not derived from LoadError
    // passes the handler below and fails the test as well.
    FAIL() << "the scene loaded";
  } catch (const engine::LoadError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("bad_ease.scene.json"), std::string::npos) << what;
    // The message must also give the place inside the file, as a zero-based path: first object,
    // its first component, then the field.
    EXPECT_NE(what.find("/objects/0/components/0/EaseType"), std::string::npos) << what;
  }
}

}  // namespace
}  // namespace tweentest
