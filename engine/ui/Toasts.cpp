#include "engine/ui/Toasts.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Game.h"
#include "engine/render/Painter.h"
#include "engine/ui/TextRenderer.h"

namespace engine {

namespace {

constexpr float kFadeSeconds = 0.15f;
// The top centre, narrower than the gap between the corners: the corners hold the back button
// and the coin plate, the middle and bottom what a child taps and the popups; the top middle is
// the scene's title.
constexpr float kTop = 0.02f;
constexpr float kMaxWidth = 0.40f;
constexpr Color kPill{0.12f, 0.12f, 0.14f, 0.88f};

// A rectangle with fully rounded ends, as triangles.
std::vector<Vertex> pill(Rect r, Color c) {
  std::vector<Vertex> v;
  const float radius = r.h / 2;
  const float x0 = r.x + radius, x1 = r.x + r.w - radius;
  auto tri = [&](Vec2 a, Vec2 b, Vec2 d) {
    v.push_back({a, c, {}});
    v.push_back({b, c, {}});
    v.push_back({d, c, {}});
  };
  tri({x0, r.y}, {x1, r.y}, {x1, r.y + r.h});
  tri({x0, r.y}, {x1, r.y + r.h}, {x0, r.y + r.h});
  constexpr int kSegments = 20;
  const float pi = 3.14159265f;
  for (int side = 0; side < 2; ++side) {
    const Vec2 centre{side == 0 ? x0 : x1, r.y + radius};
    const float from = side == 0 ? pi / 2 : -pi / 2;
    for (int i = 0; i < kSegments; ++i) {
      const float a = from + pi * static_cast<float>(i) / kSegments;
      const float b = from + pi * static_cast<float>(i + 1) / kSegments;
      tri(centre, {centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)},
          {centre.x + radius * std::cos(b), centre.y + radius * std::sin(b)});
    }
  }
  return v;
}

}  // namespace

void Toasts::show(std::string text, bool long_duration) {
  Toast t;
  t.text = std::move(text);
  t.long_duration = long_duration;
  t.at = game_.clock().real_time();
  t.start = toasts_.empty() ? t.at : std::max(t.at, toasts_.back().end);
  t.end = t.start + (long_duration ? kLongSeconds : kShortSeconds);
  game_.log().info("Toast: " + t.text);
  toasts_.push_back(std::move(t));
}

const Toasts::Toast* Toasts::current() const {
  const double now = game_.clock().real_time();
  for (const Toast& t : toasts_)
    if (t.start <= now && now < t.end) return &t;
  return nullptr;
}

void Toasts::draw(Painter& painter, TextRenderer& text) {
  const Toast* t = current();
  if (!t || t->text.empty()) return;
  const double now = game_.clock().real_time();
  const float fade = static_cast<float>(
      std::clamp(std::min(now - t->start, t->end - now) / kFadeSeconds, 0.0, 1.0));
  const Vec2 screen = painter.size();
  TextRequest request;
  request.text = t->text;
  request.pixel_size = std::max(10, static_cast<int>(std::lround(screen.y * 0.036f)));
  // One line when it fits; a wrapped text is as wide as its wrap width, so wrap only past it.
  const int max_width = static_cast<int>(screen.x * kMaxWidth);
  auto texture = text.render(request);
  if (texture && texture->width() > max_width) {
    request.wrap_width = max_width;
    texture = text.render(request);
  }
  if (!texture) return;
  const float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
  const float pad_y = th * 0.45f, pad_x = std::max(pad_y * 2, th * 0.9f);
  const Rect box{std::round((screen.x - tw) / 2 - pad_x), std::round(screen.y * kTop),
                 tw + 2 * pad_x, th + 2 * pad_y};
  Color bg = kPill;
  bg.a *= fade;
  painter.draw_triangles(nullptr, pill(box, bg));
  painter.draw_texture(*texture, {0, 0, tw, th}, {box.x + pad_x, box.y + pad_y, tw, th},
                       {1, 1, 1, fade});
}

void Toasts::write_state(nlohmann::json& root) const {
  auto list = nlohmann::json::array();
  for (const Toast& t : toasts_)
    list.push_back({{"text", t.text}, {"long", t.long_duration}, {"at", t.at}});
  root["toasts"] = std::move(list);
}

}  // namespace engine
