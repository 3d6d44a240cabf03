/*
 * Builds frames from the top down: root() makes the canvas frame, place() derives a child's frame
 * from its parent's, and children() runs place() over one object's children. frame_of() repeats
 * children() level by level for a single object, so it gets the same result as a full walk. Frames
 * are computed afresh on each call from the current transforms. Rectangles stay unscaled in layout
 * space, while offset and scale accumulate beside them and are applied in to_screen().
 */
#include "engine/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Game.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

namespace {

const VerticalLayoutGroup* group_of(const Object& o) {
  auto* g = o.get_component<VerticalLayoutGroup>();
  return g && g->enabled() ? g : nullptr;
}

}  // namespace

Vec2 UiFrame::to_screen(Vec2 p) const {
  const float cx = offset.x + scale.x * p.x;
  const float cy = offset.y + scale.y * p.y;
  return {cx * screen_scale, screen_height - cy * screen_scale};
}

// The y flip swaps the top and bottom corners and a negative scale can swap either axis, so min
// and abs restore a top-left origin with a non-negative size.
Rect UiFrame::screen() const {
  const Vec2 a = to_screen({rect.x, rect.y});
  const Vec2 b = to_screen({rect.x + rect.w, rect.y + rect.h});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

float UiFrame::pixels_per_unit() const {
  return std::abs(scale.y) * screen_scale;
}

// The loop does not stop at the first canvas: one found higher up replaces it, which leaves the
// outermost.
Canvas* UiLayout::canvas_of(const Object& object) {
  Canvas* found = nullptr;
  for (const Object* o = &object; o; o = o->parent())
    if (auto* c = o->get_component<Canvas>()) found = c;
  return found;
}

Vec2 UiLayout::screen_size(const Object& object) {
  if (auto* r = object.game().subsystem<RenderSystem>()) return r->screen_size();
  const RenderOptions defaults;
  return {static_cast<float>(defaults.width), static_cast<float>(defaults.height)};
}

UiFrame UiLayout::root(const Canvas& canvas, Vec2 screen) {
  UiFrame f;
  f.screen_scale = canvas.scale_factor(screen);
  f.screen_height = screen.y;
  f.rect = {0, 0, screen.x / f.screen_scale, screen.y / f.screen_scale};
  return f;
}

UiFrame UiLayout::place(const Object& child, const UiFrame& parent, Rect area, bool stacked) {
  const RectTransform* rt = child.get_component<RectTransform>();
  Vec2 pivot{0.5f, 0.5f};
  Vec2 size{area.w, area.h};
  Vec2 at{area.x + area.w / 2, area.y + area.h / 2};
  if (rt && !stacked) {
    pivot = rt->pivot();
    const Vec2 amin{area.x + area.w * rt->anchor_min().x, area.y + area.h * rt->anchor_min().y};
    const Vec2 amax{area.x + area.w * rt->anchor_max().x, area.y + area.h * rt->anchor_max().y};
    // With anchors 0 and 1 across an area 400 wide, a size_delta.x of -20 gives 380; with equal
    // anchors the span is 0 and size_delta is the size itself.
    size = Vec2{amax.x - amin.x, amax.y - amin.y} + rt->size_delta();
    at = Vec2{amin.x + (amax.x - amin.x) * pivot.x, amin.y + (amax.y - amin.y) * pivot.y} +
         rt->anchored_position();
  } else if (rt) {
    // A layout group gave the area; the pivot still decides where scaling centres.
    pivot = rt->pivot();
    at = {area.x + area.w * pivot.x, area.y + area.h * pivot.y};
  }
  // Added for stacked children too, so moving one shifts it from its slot without disturbing its
  // siblings.
  const Vec3 moved = child.local_position();
  at = at + Vec2{moved.x, moved.y};
  if (const VerticalLayoutGroup* g = group_of(child); g && g->fit_height())
    size.y = g->content_height();

  UiFrame f = parent;
  f.rect = {at.x - size.x * pivot.x, at.y - size.y * pivot.y, size.x, size.y};
  const Vec3 k = child.local_scale();
  // Scaling must leave the pivot where it is: under an identity parent, at.x = 100 and k.x = 2
  // give offset -100, so 100 still maps to 100 while 150 maps to 200.
  f.offset = {parent.offset.x + parent.scale.x * at.x * (1 - k.x),
              parent.offset.y + parent.scale.y * at.y * (1 - k.y)};
  f.scale = {parent.scale.x * k.x, parent.scale.y * k.y};
  return f;
}

std::vector<std::pair<Object*, UiFrame>> UiLayout::children(const Object& parent_object,
                                                            const UiFrame& parent) {
  std::vector<std::pair<Object*, UiFrame>> out;
  const auto kids = parent_object.children();
  out.reserve(kids.size());
  if (const VerticalLayoutGroup* g = group_of(parent_object)) {
    // Both lists follow the order of layout_children(), so an index into one fits the other.
    // Children the group leaves out are anchored in the whole parent rectangle instead.
    const auto placed = g->layout_children();
    const auto rects = g->child_rects(parent.rect);
    for (Object* c : kids) {
      auto it = std::find(placed.begin(), placed.end(), c);
      if (it != placed.end())
        out.emplace_back(c, place(*c, parent, rects[it - placed.begin()], true));
      else
        out.emplace_back(c, place(*c, parent, parent.rect, false));
    }
    return out;
  }
  for (Object* c : kids) out.emplace_back(c, place(*c, parent, parent.rect, false));
  return out;
}

UiFrame UiLayout::frame_of(const Object& object) {
  std::vector<const Object*> chain;  // the object first, its root last
  for (const Object* o = &object; o; o = o->parent()) chain.push_back(o);
  const Vec2 screen = screen_size(object);
  UiFrame f;
  std::size_t next;  // chain index of the first object below the frame in `f`
  if (const Canvas* canvas = canvas_of(object)) {
    f = root(*canvas, screen);
    const auto k = static_cast<std::size_t>(
        std::find(chain.begin(), chain.end(), &canvas->object()) - chain.begin());
    if (k == 0) return f;
    next = k - 1;
  } else {
    // Outside any canvas the root is laid out on a default canvas covering the screen.
    const Canvas fallback;
    f = place(*chain.back(), root(fallback, screen), root(fallback, screen).rect, false);
    if (chain.size() == 1) return f;
    next = chain.size() - 2;
  }
  // Each level lays out all siblings, because a slot in a layout group depends on the children
  // stacked before it.
  for (std::size_t i = next + 1; i-- > 0;) {
    const Object* child = chain[i];
    for (auto& [o, frame] : children(*child->parent(), f))
      if (o == child) {
        f = frame;
        break;
      }
  }
  return f;
}

}  // namespace engine
