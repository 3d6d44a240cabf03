// Installs the render module: the Camera and SpriteRenderer component types, the "texture" and
// "sprite" asset decoders, and the RenderSystem (a window, or offscreen when headless).
#pragma once

#include "engine/render/RenderSystem.h"

namespace engine {

class Game;
class TypeRegistry;

RenderSystem& install_render(Game& game, RenderOptions options = {});
// Shorthand for a default-sized screen.
RenderSystem& install_render(Game& game, bool headless);

// Only the component types (for tools that check scenes without drawing).
void register_render_types(TypeRegistry& types);

}  // namespace engine
