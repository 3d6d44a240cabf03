/*
 * Builds a frame in a fixed sequence: clear to the camera's background, draw the sprites in sorted
 * order, lay the overlays on top, then end the frame. draw_world covers the clearing and the
 * sprites for whichever backend it is handed, so the player's screen and a scene-only capture
 * share one path. The sorted list is kept between frames, with its keys refreshed at each use.
 * drawn_frame_ remembers the clock frame of the last full draw, which lets the capture calls reuse
 * that picture.
 */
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
  // The fixed names must go in first: layer_index() hands out the map's size as the next index,
  // which relies on 0 to 3 being taken.
  int i = 0;
  for (std::string_view name : kFixedLayers) layers_.emplace(std::string(name), i++);
  if (auto* window = dynamic_cast<WindowBackend*>(backend_.get()))
    game_.log().info(window->renderer_choice());
}

RenderSystem::~RenderSystem() = default;

void RenderSystem::render() {
  if (backend_->is_window()) draw_frame();
}

// Nothing is erased from layers_, so its size is a free index: after the four fixed names the
// first new one gets 4, the next 5.
int RenderSystem::layer_index(const std::string& name) {
  if (auto it = layers_.find(name); it != layers_.end()) return it->second;
  const int index = static_cast<int>(layers_.size());
  layers_.emplace(name, index);
  return index;
}

namespace {

// Renderers and their objects lie all over the heap, and a frame of thousands of them waits on
// memory more than it computes: ask for the next ones while this one is worked on.
constexpr std::size_t kPrefetchAhead = 4;

void prefetch_renderer(const SpriteRenderer* r) {
  __builtin_prefetch(r);
}

void prefetch_parts(const SpriteRenderer* r) {
  __builtin_prefetch(&r->object());
  __builtin_prefetch(r->sprite().get());
}

// The sequence differs for every entry, so no two compare equal and the unstable std::sort still
// gives one repeatable order. With equal layer and order, a sprite at z 5 is drawn before one at z
// 1, which then paints over it.
bool draws_before(const auto& a, const auto& b) {
  if (a.layer != b.layer) return a.layer < b.layer;
  if (a.order != b.order) return a.order < b.order;
  if (a.depth != b.depth) return a.depth > b.depth;  // the camera looks along +z
  return a.sequence < b.sequence;
}

}  // namespace

// Returns draw_order_ itself, so the reference holds its order only until the next call, which may
// rebuild or re-sort the list.
const std::vector<RenderSystem::DrawEntry>& RenderSystem::sorted_renderers() {
  World& world = game_.world();
  const ComponentRegistry& registry = world.registry<SpriteRenderer>();
  bool sorted = true;
  if (order_stamp_.renew(world, registry)) {
    draw_order_.clear();
    for (Component* c : world.in_hierarchy_order(registry)) {
      const auto sequence = static_cast<uint32_t>(draw_order_.size());
      // Layer -1 marks a name not looked up yet; the loop below collects such entries for
      // layer_index().
      draw_order_.push_back({-1, 0, 0, sequence, static_cast<SpriteRenderer*>(c), {}});
    }
    sorted = false;
  }
  // Keys are read again every frame: scene data and tweens write them without telling anyone.
  std::vector<DrawEntry*> new_layers;
  const std::size_t n = draw_order_.size();
  for (std::size_t i = 0; i < n; ++i) {
    // An object's address is read out of its renderer, so the renderer is requested eight entries
    // ahead and the object four ahead, when the renderer has probably arrived.
    if (i + 2 * kPrefetchAhead < n) prefetch_renderer(draw_order_[i + 2 * kPrefetchAhead].renderer);
    if (i + kPrefetchAhead < n)
      __builtin_prefetch(&draw_order_[i + kPrefetchAhead].renderer->object());
    DrawEntry& e = draw_order_[i];
    SpriteRenderer& sr = *e.renderer;
    // Comparing the stored name spares a map lookup for entries whose layer stayed the same. The
    // collected pointers stay good because draw_order_ does not grow in this loop.
    if (e.layer < 0 || sr.sorting_layer() != e.layer_name) new_layers.push_back(&e);
    e.order = sr.sorting_order();
    e.pose = SpritePose::of(sr.object());
    e.depth = e.pose.position.z;
  }
  if (!new_layers.empty()) {
    // A layer not seen before takes the next index in hierarchy order, as a full walk would.
    std::sort(new_layers.begin(), new_layers.end(),
              [](const DrawEntry* a, const DrawEntry* b) { return a->sequence < b->sequence; });
    for (DrawEntry* e : new_layers) {
      e->layer_name = e->renderer->sorting_layer();
      e->layer = layer_index(e->layer_name);
    }
    sorted = false;
  }
  // Orders and depths were overwritten above without noting changes, so one linear pass looks for
  // a pair out of place before paying for a sort.
  if (sorted)
    sorted =
        std::is_sorted(draw_order_.begin(), draw_order_.end(), draws_before<DrawEntry, DrawEntry>);
  if (!sorted)
    std::sort(draw_order_.begin(), draw_order_.end(), draws_before<DrawEntry, DrawEntry>);
  return draw_order_;
}

std::vector<SpriteRenderer*> RenderSystem::draw_list() {
  const std::vector<DrawEntry>& entries = sorted_renderers();
  std::vector<SpriteRenderer*> out;
  out.reserve(entries.size());
  for (const DrawEntry& e : entries) out.push_back(e.renderer);
  return out;
}

// Leaves end_frame() to the caller, which may still have overlays to draw. Without a camera the
// frame is still begun, in opaque black.
void RenderSystem::draw_world(RenderBackend& backend) {
  Camera* camera = Camera::main(game_);
  backend.begin_frame(camera ? camera->background_color() : Color{0, 0, 0, 1});
  if (camera) {
    // Rearms the warning, so it is logged once for each spell without a camera, not once a frame.
    warned_no_camera_ = false;
    const SpriteFrame frame = SpriteRenderer::frame_for(game_, backend, *camera);
    const std::vector<DrawEntry>& order = sorted_renderers();
    for (std::size_t i = 0, n = order.size(); i < n; ++i) {
      if (i + 2 < n) prefetch_renderer(order[i + 2].renderer);
      if (i + 1 < n) prefetch_parts(order[i + 1].renderer);
      SpriteRenderer* sr = order[i].renderer;
      // The pose is the one read while sorting, so a sprite appears where it stood when its depth
      // was compared.
      game_.guard(sr, "Draw", [&] { sr->draw(backend, frame, order[i].pose); });
    }
  } else if (!warned_no_camera_) {
    warned_no_camera_ = true;
    game_.log().warning("No camera is rendering: there is no active \"Main Camera\" with a Camera");
  }
}

void RenderSystem::draw_frame() {
  draw_world(*backend_);
  // Overlays may add or remove overlays; draw a snapshot.
  std::vector<OverlaySlot> overlays = overlays_;
  for (const OverlaySlot& o : overlays) {
    // Drops a clip left by the previous overlay, which would otherwise cut this one.
    backend_->set_clip(std::nullopt);
    game_.guard(nullptr, "RenderSystem.overlay", [&] { o.draw(*backend_); });
  }
  backend_->set_clip(std::nullopt);
  backend_->end_frame();
  drawn_frame_ = game_.clock().frame();
  ++frames_drawn_;
}

std::shared_ptr<Texture> RenderSystem::capture_scene() {
  // A picture of its own: the player's screen (a window's shown frame, a headless run's last
  // frame) is neither drawn over nor presented.
  const Vec2 size = backend_->size();
  OffscreenBackend picture(static_cast<int>(size.x), static_cast<int>(size.y));
  draw_world(picture);
  picture.end_frame();
  return picture.read_pixels();
}

void RenderSystem::draw_if_not_drawn() {
  // The count is tested as well, so the initial -1 is never mistaken for a drawn frame. Changes
  // made after this clock frame was drawn do not show in a capture; draw_frame() redraws
  // regardless.
  if (drawn_frame_ != game_.clock().frame() || frames_drawn_ == 0) draw_frame();
}

std::shared_ptr<Texture> RenderSystem::capture() {
  draw_if_not_drawn();
  return backend_->read_pixels();
}

bool RenderSystem::write_png(const std::filesystem::path& file) {
  try {
    draw_if_not_drawn();
    // Encoded from the frame where it lies when the backend allows: no 3.7 MB copy.
    const std::optional<PixelRows> rows = backend_->frame_rows();
    // The rows point into the backend's own memory, so they are encoded before another frame can
    // begin.
    const std::vector<uint8_t> png =
        rows ? encode_png(*rows, PngAlpha::Drop) : encode_png(*capture(), PngAlpha::Drop);
    if (write_file(file, png)) return true;
    game_.log().error("Cannot write the screenshot " + file.string());
  } catch (const std::exception& e) {
    game_.log().error("Cannot write the screenshot " + file.string() + ": " + e.what());
  }
  return false;
}

int RenderSystem::add_overlay(int order, Overlay draw) {
  const int id = next_overlay_++;
  // upper_bound finds the first slot with a greater order: adding 10 to orders 0, 10, 10, 20
  // inserts at index 3, behind both tens.
  auto at = std::upper_bound(overlays_.begin(), overlays_.end(), order,
                             [](int o, const OverlaySlot& s) { return o < s.order; });
  overlays_.insert(at, OverlaySlot{id, order, std::move(draw)});
  return id;
}

// An unknown id changes nothing. An overlay removed during draw_frame() is still drawn that time,
// from the snapshot.
void RenderSystem::remove_overlay(int id) {
  std::erase_if(overlays_, [id](const OverlaySlot& s) { return s.id == id; });
}

}  // namespace engine
