#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/Game.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/OffscreenBackend.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WindowBackend.h"

namespace engine {

namespace {

std::unique_ptr<RenderBackend> make_backend(const RenderOptions& o) {
  if (o.headless) return std::make_unique<OffscreenBackend>(o.width, o.height);
  return std::make_unique<WindowBackend>(o.width, o.height, o.title, o.fullscreen, o.icon);
}

}  // namespace

RenderSystem::RenderSystem(Game& game, RenderOptions options)
    : RenderSystem(game, make_backend(options)) {}

RenderSystem::RenderSystem(Game& game, std::unique_ptr<RenderBackend> backend)
    : game_(game), backend_(std::move(backend)), raster_cache_(std::make_shared<RasterCache>()) {
  int i = 0;
  for (std::string_view name : kFixedLayers) layers_.emplace(std::string(name), i++);
  if (auto* window = dynamic_cast<WindowBackend*>(backend_.get()))
    game_.log().info(window->renderer_choice());
}

RenderSystem::~RenderSystem() = default;

void RenderSystem::render() {
  if (backend_->is_window()) draw_frame();
}

int RenderSystem::layer_index(const std::string& name) {
  if (auto it = layers_.find(name); it != layers_.end()) return it->second;
  const int index = static_cast<int>(layers_.size());
  layers_.emplace(name, index);
  return index;
}

std::vector<SpriteRenderer*> RenderSystem::draw_list() {
  struct Entry {
    int layer;
    int order;
    float depth;
    std::size_t sequence;
    SpriteRenderer* renderer;
  };
  std::vector<Entry> entries;
  game_.world().for_each([&](Object& o) {
    if (!o.active_in_hierarchy()) return;
    for (auto& c : o.components()) {
      auto* sr = dynamic_cast<SpriteRenderer*>(c.get());
      if (!sr || !sr->is_active_and_enabled()) continue;
      entries.push_back({layer_index(sr->sorting_layer()), sr->sorting_order(), o.position().z,
                         entries.size(), sr});
    }
  });
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.depth != b.depth) return a.depth > b.depth;  // the camera looks along +z
    return a.sequence < b.sequence;
  });
  std::vector<SpriteRenderer*> out;
  out.reserve(entries.size());
  for (const Entry& e : entries) out.push_back(e.renderer);
  return out;
}

void RenderSystem::draw_frame() {
  Camera* camera = Camera::main(game_);
  backend_->begin_frame(camera ? camera->background_color() : Color{0, 0, 0, 1});
  if (camera) {
    warned_no_camera_ = false;
    for (SpriteRenderer* sr : draw_list())
      game_.guard(sr, "Draw", [&] { sr->draw(*backend_, *camera); });
  } else if (!warned_no_camera_) {
    warned_no_camera_ = true;
    game_.log().warning("No camera is rendering: there is no active \"Main Camera\" with a Camera");
  }
  // Overlays may add or remove overlays; draw a snapshot.
  std::vector<OverlaySlot> overlays = overlays_;
  for (const OverlaySlot& o : overlays) {
    backend_->set_clip(std::nullopt);
    game_.guard(nullptr, "RenderSystem.overlay", [&] { o.draw(*backend_); });
  }
  backend_->set_clip(std::nullopt);
  backend_->end_frame();
  drawn_frame_ = game_.clock().frame();
  ++frames_drawn_;
}

std::shared_ptr<Texture> RenderSystem::capture() {
  if (drawn_frame_ != game_.clock().frame() || frames_drawn_ == 0) draw_frame();
  return backend_->read_pixels();
}

bool RenderSystem::write_png(const std::filesystem::path& file) {
  try {
    if (write_file(file, encode_png(*capture(), PngAlpha::Drop))) return true;
    game_.log().error("Cannot write the screenshot " + file.string());
  } catch (const std::exception& e) {
    game_.log().error("Cannot write the screenshot " + file.string() + ": " + e.what());
  }
  return false;
}

int RenderSystem::add_overlay(int order, Overlay draw) {
  const int id = next_overlay_++;
  auto at = std::upper_bound(overlays_.begin(), overlays_.end(), order,
                             [](int o, const OverlaySlot& s) { return o < s.order; });
  overlays_.insert(at, OverlaySlot{id, order, std::move(draw)});
  return id;
}

void RenderSystem::remove_overlay(int id) {
  std::erase_if(overlays_, [id](const OverlaySlot& s) { return s.id == id; });
}

}  // namespace engine
