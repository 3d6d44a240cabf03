// Reaching a service: a component that needs one the game was not given stops with one error
// line naming the service and its install step; the documented optional uses stay silent.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Game.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Install.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Install.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteMask.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdk/AdNetworks.h"

namespace {

struct MissingCase {
  const char* name;
  // Puts a component that needs the service on /Thing of a game that registered its type only.
  std::function<void(engine::Game&, engine::Object&)> add;
  const char* error;
};

void PrintTo(const MissingCase& c, std::ostream* os) {
  *os << c.name;
}

class MissingServiceTest : public testing::TestWithParam<MissingCase> {};

TEST_P(MissingServiceTest, TheComponentReportsTheServiceAndItsInstallStep) {
  engine::Game game;
  game.log().set_stderr(false);
  engine::register_physics_types(game.types());
  engine::register_render_types(game.types());
  engine::Object& thing = game.world().create("Thing");
  GetParam().add(game, thing);
  game.step();
  EXPECT_EQ(game.log().lines(), std::vector<std::string>{GetParam().error});
}

INSTANTIATE_TEST_SUITE_P(
    Services, MissingServiceTest,
    testing::Values(
        MissingCase{
            "Collider2D",
            [](engine::Game&, engine::Object& o) { o.add_component<engine::BoxCollider2D>(); },
            "Exception in BoxCollider2D.Awake on /Thing: no engine::Physics2D: "
            "call engine::install_physics(game)"},
        MissingCase{
            "Body2D",
            [](engine::Game&, engine::Object& o) { o.add_component<engine::Rigidbody2D>(); },
            "Exception in Rigidbody2D.Awake on /Thing: no engine::Physics2D: "
            "call engine::install_physics(game)"},
        MissingCase{
            "Collider3D",
            [](engine::Game&, engine::Object& o) { o.add_component<engine::BoxCollider>(); },
            "Exception in BoxCollider.Awake on /Thing: no engine::Physics3D: "
            "call engine::install_physics(game)"},
        MissingCase{"SpriteMask",
                    [](engine::Game&, engine::Object& o) { o.add_component<engine::SpriteMask>(); },
                    "Exception in SpriteMask.Awake on /Thing: no engine::SpriteMasks: "
                    "call engine::install_render(game, options)"},
        MissingCase{"ByOperationName",
                    [](engine::Game& game, engine::Object& o) {
                      // The scene manager, asked for from an operation a scene event runs.
                      game.guard(nullptr, "OpenScene", [&] { engine::SceneManager::of(game); });
                      (void)o;
                    },
                    "Exception in OpenScene: no engine::SceneManager: call "
                    "engine::install_scene(game, build)"}),
    [](const testing::TestParamInfo<MissingCase>& info) { return std::string(info.param.name); });

TEST(MissingService, TheSettingsStoreNamesHowToOpenOne) {
  engine::Game game;
  try {
    game.settings();
    FAIL() << "a game without a store gave one";
  } catch (const engine::MissingService& e) {
    EXPECT_STREQ(e.what(),
                 "no engine::SettingsStore: call "
                 "game.set_settings(engine::SettingsStore::open(file, game.log()))");
  }
}

TEST(MissingService, AnInstalledServiceIsTheOneRequireGives) {
  engine::Game game;
  engine::RenderSystem& render = engine::install_render(game);
  EXPECT_EQ(&game.require<engine::RenderSystem>(), &render);
  EXPECT_NO_THROW(game.require<engine::SpriteMasks>());
}

// The optional uses of docs/platform.md: a game without the ad SDKs runs without ads, and
// cameras of a game without the render module work on the default screen.
TEST(OptionalService, AbsenceIsSilentWhereItIsDocumented) {
  engine::Game game;
  game.log().set_stderr(false);
  engine::register_render_types(game.types());
  engine::Object& eye = game.world().create("Main Camera");
  eye.set_tag("MainCamera");
  engine::Camera& camera = eye.add_component<engine::Camera>();
  game.step();
  EXPECT_EQ(engine::AdNetworks::of(game), nullptr);
  const engine::RenderOptions screen;
  EXPECT_EQ(camera.screen_size().x, static_cast<float>(screen.width));
  EXPECT_EQ(camera.screen_size().y, static_cast<float>(screen.height));
  EXPECT_EQ(game.log().lines(), std::vector<std::string>{});
}

}  // namespace
