/*
 * Walks the canvases' object trees for both drawing and hit testing, so the two agree on order,
 * frames and clipping. canvases() supplies the outermost canvases from back to front, and visit()
 * goes through each tree parents first, narrowing the clip below scroll lists. draw() paints what
 * it meets, while target_at() keeps the last match, which is the one on top. hit_test() refines
 * that answer, and the back key asks the input module's hit test whether a button can be reached.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/Game.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

namespace {

// No clip at all gives `b`. Rectangles that do not meet give an empty one, not nullopt, since
// nullopt means unclipped: spans 0..100 and 150..200 give x 150 with width 0.
std::optional<Rect> intersect(std::optional<Rect> a, Rect b) {
  if (!a) return b;
  const float x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
  const float x1 = std::min(a->x + a->w, b.x + b.w), y1 = std::min(a->y + a->h, b.y + b.h);
  return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// A Button counts even when disabled, so it still stops a press from reaching what lies behind it;
// a graphic must be active, enabled and a raycast target.
bool is_pointer_target(const Object& o) {
  for (auto& c : o.components()) {
    if (dynamic_cast<const Button*>(c.get())) return true;
    if (auto* g = dynamic_cast<const Graphic*>(c.get());
        g && g->is_active_and_enabled() && g->raycast_target())
      return true;
  }
  return false;
}

// Components that only draw or lay out: an object with nothing else passes presses upwards.
bool only_passive(const Object& o) {
  // A component of a kind not listed here makes its object take presses itself, so a new purely
  // visual or layout component that is not a Graphic belongs in this test. An object without
  // components is passive.
  for (auto& c : o.components()) {
    const Component* p = c.get();
    if (dynamic_cast<const Graphic*>(p) || dynamic_cast<const RectTransform*>(p) ||
        dynamic_cast<const Canvas*>(p) || dynamic_cast<const VerticalLayoutGroup*>(p))
      continue;
    return false;
  }
  return true;
}

}  // namespace

UiSystem::UiSystem(Game& game) : game_(game), text_(game.assets()) {}

UiSystem::~UiSystem() = default;

// Without a render system the default render size stands in, so hit testing still has a screen to
// lay out against.
Vec2 UiSystem::screen_size() const {
  if (auto* r = game_.subsystem<RenderSystem>()) return r->screen_size();
  const RenderOptions defaults;
  return {static_cast<float>(defaults.width), static_cast<float>(defaults.height)};
}

std::vector<Canvas*> UiSystem::canvases() const {
  World& world = game_.world();
  const ComponentRegistry& registry = world.registry<Canvas>();
  // Only the list of live canvases is cached. Sorting orders and nesting are read again on each
  // call, so a changed sorting order needs no new stamp.
  if (canvases_stamp_.renew(world, registry)) {
    live_canvases_.clear();
    for (Component* c : world.in_hierarchy_order(registry))
      live_canvases_.push_back(static_cast<Canvas*>(c));
  }
  // An object's first canvas speaks for it, and a canvas inside another is part of the outer one.
  std::vector<Canvas*> out;
  for (Canvas* c : live_canvases_) {
    const Object& o = c->object();
    if (o.get_component<Canvas>() == c && UiLayout::canvas_of(o) == c) out.push_back(c);
  }
  // The sort must be stable: canvases with equal orders keep their hierarchy order, so 5, 0, 0
  // becomes the two zeros as they stood, then the 5 on top.
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    return a->sorting_order() < b->sorting_order();
  });
  return out;
}

void UiSystem::visit(Object& o, const UiFrame& frame, std::optional<Rect> clip,
                     const std::function<void(const Visit&)>& fn) const {
  // UiLayout::children() also returns inactive objects, so this check is what hides them, together
  // with everything below them.
  if (!o.active_self() || o.is_destroying()) return;
  const Rect screen = frame.screen();
  fn(Visit{&o, frame, screen, clip});
  // The clip is narrowed after `fn` has run, so a scroll list's own graphics are not cut by its
  // viewport, only its descendants. It is passed by value, which leaves siblings unaffected.
  if (auto* s = o.get_component<ScrollRect>()) clip = intersect(clip, s->viewport_rect());
  for (auto& [child, f] : UiLayout::children(o, frame)) visit(*child, f, clip, fn);
}

void UiSystem::walk(const Canvas& canvas, Vec2 screen,
                    const std::function<void(const Visit&)>& fn) const {
  visit(canvas.object(), UiLayout::root(canvas, screen), std::nullopt, fn);
}

void UiSystem::draw(Painter& painter) {
  // Advancing the frame first dates the texts drawn below with the new frame, so pruning counts
  // from their latest use.
  text_.next_frame();
  const Vec2 screen = painter.size();
  for (Canvas* canvas : canvases()) {
    walk(*canvas, screen, [&](const Visit& v) {
      Color tint{1, 1, 1, 1};
      // The tint starts white for each object, so a button colours the graphics on its own object
      // and not those of its children.
      if (auto* b = v.object->get_component<Button>(); b && b->enabled()) tint = b->tint();
      for (auto& c : v.object->components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->is_active_and_enabled()) continue;
        if (v.clip && (v.clip->w <= 0 || v.clip->h <= 0)) continue;
        painter.set_clip(v.clip);
        UiPaint paint{painter, &text_, v.frame, v.screen, tint, v.clip};
        game_.guard(g, "Draw", [&] { g->draw(paint); });
      }
    });
  }
  // The last graphic may have left a clip set, which would cut whatever is painted next.
  painter.set_clip(std::nullopt);
}

UiSystem::Hit UiSystem::target_at(Vec2 p) const {
  const Vec2 screen = screen_size();
  Object* hit = nullptr;
  Object* root = nullptr;
  for (Canvas* canvas : canvases()) {
    walk(*canvas, screen, [&](const Visit& v) {
      if (v.clip && !v.clip->contains(p)) return;
      if (!v.screen.contains(p) || !is_pointer_target(*v.object)) return;
      // Later visits are drawn over earlier ones, so overwriting the hit leaves the topmost.
      hit = v.object;
      root = &canvas->object();
    });
  }
  if (!hit || !only_passive(*hit)) return {hit, false};
  // The climb includes the canvas's own object and stops there. If nobody on the way takes the
  // press, the passive object keeps it.
  for (Object* o = hit->parent(); o; o = o->parent()) {
    if (!only_passive(*o)) return {o, true};
    if (o == root) break;
  }
  return {hit, false};
}

Object* UiSystem::hit_test(Vec2 p) const {
  const Hit hit = target_at(p);
  // A miss is never marked as handed up, so a null object returns here before its frame is asked
  // for.
  if (!hit.handed_up || UiLayout::frame_of(*hit.object).screen().contains(p)) return hit.object;
  // A drawn part hanging outside the object that takes its presses (a card's name pill) stands
  // for that object as a whole: the press goes where a press on its middle would, so a lock or
  // an ad overlay laid over a card answers a tap on the card's pill as well.
  const Rect r = UiLayout::frame_of(*hit.object).screen();
  Object* middle = target_at(Vec2{r.x + r.w / 2, r.y + r.h / 2}).object;
  // The middle's answer counts only if it is the ancestor itself or lies below it; an unrelated
  // popup covering the middle does not get the press.
  for (Object* o = middle; o; o = o->parent())
    if (o == hit.object) return middle;
  return hit.object;
}

bool UiSystem::reachable(Button& button) const {
  if (!button.is_active_and_enabled() || !button.interactable()) return false;
  auto* input = game_.subsystem<Input>();
  const std::optional<Vec2> centre = locate(button.object());
  if (!input || !centre) return false;
  // The hit may be a child of the button, such as a label that takes presses, so its ancestors are
  // searched too.
  for (Object* o = input->hit_test(*centre); o; o = o->parent())
    if (o == &button.object()) return true;
  return false;
}

void UiSystem::input() {
  auto* input = game_.subsystem<Input>();
  if (!input || !input->key_down(kKeyBack)) return;
  for (Button* button : game_.world().find_components<Button>()) {
    // A back button that is covered or disabled is passed over and the search goes on; if none
    // qualifies, the key is not taken.
    if (!button->back_key() || !reachable(*button)) continue;
    game_.log().info("back key: " + button->object().path());
    input->take_key(kKeyBack);
    game_.guard(button, "backKey", [button] { button->click(); });
    // Stopping after one click keeps a press to a single action, and the list is not read again
    // after a click that may have changed the scene.
    return;
  }
}

// Whether the object is active or covered is not looked at here; reachable() checks that for
// itself.
std::optional<Vec2> UiSystem::locate(Object& object) const {
  if (UiLayout::canvas_of(object)) {
    const Rect r = UiLayout::frame_of(object).screen();
    return Vec2{r.x + r.w / 2, r.y + r.h / 2};
  }
  Camera* camera = Camera::main(game_);
  if (!camera) return std::nullopt;
  return camera->world_to_screen(object.position());
}

}  // namespace engine
