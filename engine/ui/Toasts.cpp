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
// Opaque: the software renderer leaves hairline seams between triangles, so the pieces of the
// rounded box overlap by a pixel, which would show as darker lines on a see-through colour.
constexpr Color kPill{0.16f, 0.16f, 0.19f, 1};

// A rectangle with corners rounded to `radius` (a one-line toast asks for half its height: a
// pill), as triangles.
std::vector<Vertex> rounded(Rect r, float radius, Color c) {
  std::vector<Vertex> v;
  radius = std::min({radius, r.h / 2, r.w / 2});
  auto tri = [&](Vec2 a, Vec2 b, Vec2 d) {
    v.push_back({a, c, {}});
    v.push_back({b, c, {}});
    v.push_back({d, c, {}});
  };
  auto quad = [&](float x0, float y0, float x1, float y1) {
    tri({x0, y0}, {x1, y0}, {x1, y1});
    tri({x0, y0}, {x1, y1}, {x0, y1});
  };
  const float x0 = r.x + radius, x1 = r.x + r.w - radius;
  const float y0 = r.y + radius, y1 = r.y + r.h - radius;
  quad(x0 - 1, r.y, x1 + 1, r.y + r.h);
  quad(r.x, y0 - 1, x0 + 1, y1 + 1);
  quad(x1 - 1, y0 - 1, r.x + r.w, y1 + 1);
  constexpr int kSegments = 10;
  const float pi = 3.14159265f;
  const Vec2 centres[] = {{x1, y1}, {x0, y1}, {x0, y0}, {x1, y0}};
  for (int corner = 0; corner < 4; ++corner) {
    const Vec2 centre = centres[corner];
    const float from = pi / 2 * static_cast<float>(corner);
    for (int i = 0; i < kSegments; ++i) {
      const float a = from + pi / 2 * static_cast<float>(i) / kSegments;
      const float b = from + pi / 2 * static_cast<float>(i + 1) / kSegments;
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

std::optional<Toasts::Placed> Toasts::place(const Toast& t, Vec2 screen, TextRenderer& text) const {
  if (t.text.empty()) return std::nullopt;
  TextRequest request;
  request.text = t.text;
  request.pixel_size = std::max(10, static_cast<int>(std::lround(screen.y * 0.036f)));
  // One line when it fits; a wrapped text is as wide as its wrap width, so wrap only past it.
  const int max_width = static_cast<int>(screen.x * kMaxWidth);
  auto texture = text.render(request);
  if (texture && texture->width() > max_width) {
    request.wrap_width = max_width;
    texture = text.render(request);
  }
  if (!texture) return std::nullopt;
  const float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
  // Padding by the height of one line, so a wrapped toast is not padded by all of its lines.
  const float line = std::min(th, static_cast<float>(request.pixel_size) * 1.17f);
  const float pad_y = line * 0.45f, pad_x = std::max(pad_y * 2, line * 0.9f);
  const Rect box{std::round((screen.x - tw) / 2 - pad_x), std::round(screen.y * kTop),
                 tw + 2 * pad_x, th + 2 * pad_y};
  return Placed{
      std::move(texture), box, {box.x + pad_x, box.y + pad_y, tw, th}, (line + 2 * pad_y) / 2};
}

std::optional<Rect> Toasts::current_box(Vec2 screen, TextRenderer& text) const {
  const Toast* t = current();
  if (!t) return std::nullopt;
  const auto placed = place(*t, screen, text);
  if (!placed) return std::nullopt;
  return placed->box;
}

void Toasts::draw(Painter& painter, TextRenderer& text) {
  const Toast* t = current();
  if (!t) return;
  const auto placed = place(*t, painter.size(), text);
  if (!placed) return;
  const double now = game_.clock().real_time();
  const float fade = static_cast<float>(
      std::clamp(std::min(now - t->start, t->end - now) / kFadeSeconds, 0.0, 1.0));
  Color bg = kPill;
  bg.a *= fade;
  painter.draw_triangles(nullptr, rounded(placed->box, placed->radius, bg));
  const Texture& texture = *placed->texture;
  painter.draw_texture(
      texture, {0, 0, static_cast<float>(texture.width()), static_cast<float>(texture.height())},
      placed->text, {1, 1, 1, fade});
}

void Toasts::write_state(nlohmann::json& root) const {
  auto list = nlohmann::json::array();
  for (const Toast& t : toasts_)
    list.push_back({{"text", t.text}, {"long", t.long_duration}, {"at", t.at}});
  root["toasts"] = std::move(list);
}

}  // namespace engine
