// SpriteRenderer: draws a sprite at its object's transform, tinted by a colour. The renderer
// draws by sorting layer, then sorting order, then depth (farther first), then hierarchy order.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpritePose.h"

namespace engine {

class Camera;
class Painter;
class SpriteMasks;
class TypeRegistry;

// What every sprite of one frame shares, looked up once for the frame.
struct SpriteFrame {
  ScreenMapping view;
  Vec2 painter_size;
  SpriteMasks* masks = nullptr;
};

class SpriteRenderer : public Component {
 public:
  SpriteRenderer() { list_while_live(typeid(SpriteRenderer)); }

  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void set_sprite(std::shared_ptr<Sprite> sprite);
  Color color() const { return color_; }
  void set_color(Color c) { color_ = c; }
  const std::string& sorting_layer() const { return sorting_layer_; }
  void set_sorting_layer(std::string layer) { sorting_layer_ = std::move(layer); }
  int sorting_order() const { return sorting_order_; }
  void set_sorting_order(int order) { sorting_order_ = order; }
  bool flip_x() const { return flip_x_; }
  void set_flip_x(bool on) { flip_x_ = on; }
  bool flip_y() const { return flip_y_; }
  void set_flip_y(bool on) { flip_y_ = on; }

  // The axis-aligned box the sprite covers, in world units (empty without a sprite).
  Rect world_bounds() const;

  // Draws at `pose` (the draw order reads it with its depth key) through the frame's camera.
  // Without a sprite or texture it draws nothing and says so once.
  void draw(Painter& painter, const SpriteFrame& frame, const SpritePose& pose);
  static SpriteFrame frame_for(Game& game, Painter& painter, const Camera& camera);

  void write_state(nlohmann::json& out) const override;
  static void register_type(TypeRegistry& types);

 private:
  std::shared_ptr<Sprite> sprite_;
  Color color_;
  std::string sorting_layer_ = "Default";
  int32_t sorting_order_ = 0;
  bool flip_x_ = false;
  bool flip_y_ = false;
  bool warned_ = false;
};

}  // namespace engine
