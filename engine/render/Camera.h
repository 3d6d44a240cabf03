// Camera: the orthographic view of the 2D world. The camera on the active object named
// "Main Camera" draws the frame: it sees orthographicSize world units above and below its
// position and fills the screen with its background colour first.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Game;
class TypeRegistry;

// World to screen pixels as a value: the screen, the scale and the eye, read once, so a frame of
// many sprites does not look them up for each one.
struct ScreenMapping {
  Vec2 screen;
  float ppu = 1;
  Vec3 eye;
  Vec2 to_screen(Vec3 world) const {
    return {screen.x / 2 + (world.x - eye.x) * ppu, screen.y / 2 - (world.y - eye.y) * ppu};
  }
};

class Camera : public Component {
 public:
  static constexpr const char* kMainName = "Main Camera";

  // The Camera of the active object named "Main Camera" (failing that, of the first active
  // object tagged "MainCamera"); null when there is none or it is disabled.
  static Camera* main(Game& game);

  float orthographic_size() const { return orthographic_size_; }
  void set_orthographic_size(float size) { orthographic_size_ = size > 0 ? size : 0.01f; }
  Color background_color() const { return background_color_; }
  void set_background_color(Color c) { background_color_ = c; }

  // Screen pixels: origin top-left, y down. World: y up; the result lies on z = 0.
  Vec3 screen_to_world(Vec2 px) const;
  Vec2 world_to_screen(Vec3 world) const;
  ScreenMapping mapping() const;
  // Screen pixels per world unit.
  float pixels_per_unit() const;
  // The logical screen the camera draws on (the renderer's, or 1280 x 720 without one).
  Vec2 screen_size() const;
  // The world rectangle the camera sees.
  Rect view_rect() const;

  static void register_type(TypeRegistry& types);

 private:
  float orthographic_size_ = 5;
  Color background_color_{0.19f, 0.30f, 0.47f, 1};
};

}  // namespace engine
