// Painter: what drawing code (sprite renderers, the UI, toasts) may ask of the screen. Screen
// pixels have their origin at the top-left corner, y down; colours are 0..1 and tint textures.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

struct Vertex {
  Vec2 position;  // screen pixels
  Color color;
  Vec2 uv;  // 0..1 across the texture
  friend bool operator==(const Vertex&, const Vertex&) = default;
};

class Painter {
 public:
  virtual ~Painter() = default;

  // The logical screen, whatever the window's size (1280 x 720 by default).
  virtual Vec2 size() const = 0;

  // `src` in texture pixels; `dst` in screen pixels. `angle` turns clockwise on screen, in
  // degrees, around `center` (relative to the top-left of `dst`). Flips mirror within `dst`.
  virtual void draw_texture(const Texture& texture, Rect src, Rect dst, Color tint, float angle = 0,
                            Vec2 center = {0, 0}, bool flip_x = false, bool flip_y = false) = 0;
  virtual void fill_rect(Rect dst, Color color) = 0;
  // Triangle list: three vertices per triangle. `texture` null draws the vertex colours.
  virtual void draw_triangles(const Texture* texture, const std::vector<Vertex>& vertices) = 0;
  // Limits drawing to a rectangle of the screen until reset with nullopt.
  virtual void set_clip(std::optional<Rect> clip) = 0;
};

}  // namespace engine
