// RenderSystem: draws frames: the main camera's background, every enabled sprite renderer in
// draw order, then the overlays (UI canvases, toasts) by their order. In a window it draws every
// frame; headless it draws only when something captures the frame (a screenshot, the game's own
// screen capture, a test), since simulation and hit testing never depend on a drawn frame.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Subsystem.h"
#include "engine/render/RasterCache.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/SpritePose.h"

namespace engine {

class Game;
class SpriteRenderer;

struct RenderOptions {
  bool headless = true;
  int width = 1280;  // the logical screen; a window keeps this aspect when resized
  int height = 720;
  std::string title{};  // the window's title: the game's name
  // A window that fills the screen (F11 switches it at run time).
  bool fullscreen = false;
  // The window's icon (an image file); empty for none.
  std::string icon{};
};

class RenderSystem final : public Subsystem {
 public:
  static constexpr ServiceInfo kService{"engine::RenderSystem",
                                        "engine::install_render(game, options)"};

  using Overlay = std::function<void(Painter&)>;

  // Sorting layers drawn in this order; names not listed come after them, in first-seen order.
  static constexpr std::string_view kFixedLayers[] = {"Background", "Default", "Foreground", "UI"};

  // Opens a window unless `options.headless`; throws std::runtime_error when it cannot.
  RenderSystem(Game& game, RenderOptions options);
  // With a backend of the caller's choosing (tests, tools).
  RenderSystem(Game& game, std::unique_ptr<RenderBackend> backend);
  ~RenderSystem() override;

  void render() override;

  // Draws the current state now (whether or not this frame was drawn already).
  void draw_frame();
  // The last drawn frame, drawing one first if this frame has not been drawn.
  std::shared_ptr<Texture> capture();
  // The scene alone, as the main camera sees it: no overlay (user interface, ad surfaces,
  // toasts, flash). Drawn apart, so the screen the player sees is untouched.
  std::shared_ptr<Texture> capture_scene();
  // capture() as an opaque (24-bit RGB) PNG file; false (with a log line) when it cannot be
  // written.
  bool write_png(const std::filesystem::path& file);

  // Rasterised SVGs kept between runs; off until the app gives it a directory.
  RasterCache& raster_cache() { return *raster_cache_; }
  std::shared_ptr<RasterCache> raster_cache_handle() { return raster_cache_; }

  Vec2 screen_size() const { return backend_->size(); }
  bool headless() const { return !backend_->is_window(); }
  RenderBackend& backend() { return *backend_; }
  int64_t frames_drawn() const { return frames_drawn_; }

  // Overlays draw after the world, lower orders first (equal orders in the order added).
  int add_overlay(int order, Overlay draw);
  void remove_overlay(int id);

  // The draw position of a sorting layer: the fixed layers 0..3, others from 4 on.
  int layer_index(const std::string& name);
  // The enabled sprite renderers on active objects, in the order they are drawn.
  std::vector<SpriteRenderer*> draw_list();

 private:
  // One live renderer with its sort keys as of the last frame.
  struct DrawEntry {
    int layer;
    int order;
    float depth;
    uint32_t sequence;  // hierarchy order
    SpriteRenderer* renderer;
    std::string layer_name;
    SpritePose pose{};  // read with the keys, so drawing need not visit the object again
  };
  // The draw order, kept between frames: rebuilt from the world's registry of renderers when
  // a renderer joins or leaves or the hierarchy changes, re-sorted only when a key moved.
  const std::vector<DrawEntry>& sorted_renderers();
  // The camera's background and every sprite, onto `backend` (after its begin_frame).
  void draw_world(RenderBackend& backend);
  void draw_if_not_drawn();
  struct OverlaySlot {
    int id;
    int order;
    Overlay draw;
  };

  Game& game_;
  std::unique_ptr<RenderBackend> backend_;
  std::shared_ptr<RasterCache> raster_cache_;
  std::vector<OverlaySlot> overlays_;
  std::map<std::string, int, std::less<>> layers_;
  std::vector<DrawEntry> draw_order_;
  OrderStamp order_stamp_;
  int next_overlay_ = 1;
  int64_t drawn_frame_ = -1;
  int64_t frames_drawn_ = 0;
  bool warned_no_camera_ = false;
};

}  // namespace engine
