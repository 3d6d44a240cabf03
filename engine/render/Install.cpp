#include "engine/render/Install.h"

#include <SDL_image.h>

#include "engine/core/Game.h"
#include "engine/render/AssetDecoders.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"

#include "engine/input/Input.h"

namespace engine {

void register_render_types(TypeRegistry& types) {
  Camera::register_type(types);
  SpriteRenderer::register_type(types);
  SpriteMask::register_type(types);
}

RenderSystem& install_render(Game& game, RenderOptions options) {
  // Loads the codecs up front, on the main thread, before a loading thread decodes anything.
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  register_render_types(game.types());
  RenderSystem& render = game.add_subsystem<RenderSystem>(game, std::move(options));
  game.add_subsystem<SpriteMasks>();
  register_render_decoders(game.assets(), render.raster_cache_handle());
  // World objects through the main camera; the UI module widens this to its rectangles.
  if (Input* input = game.subsystem<Input>()) {
    Game* g = &game;
    input->set_locator([g](Object& o) -> std::optional<Vec2> {
      Camera* camera = Camera::main(*g);
      if (!camera) return std::nullopt;
      return camera->world_to_screen(o.position());
    });
  }
  return render;
}

RenderSystem& install_render(Game& game, bool headless) {
  RenderOptions options;
  options.headless = headless;
  return install_render(game, std::move(options));
}

}  // namespace engine
