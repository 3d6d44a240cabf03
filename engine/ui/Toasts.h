// Toasts: short (2 s) and long (3.5 s) messages shown over the game in a dark rounded pill at
// the top centre, clear of the corner buttons and of everything a child taps, one after another
// as on a phone. Every toast is kept for the state dump's
// "toasts" section with the real time it was asked for.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/render/Painter.h"

namespace engine {

class Game;
class TextRenderer;
class Texture;

class Toasts final : public Subsystem {
 public:
  static constexpr ServiceInfo kService{"engine::Toasts", "engine::install_ui(game)"};

  static constexpr double kShortSeconds = 2.0;
  static constexpr double kLongSeconds = 3.5;

  struct Toast {
    std::string text;
    bool long_duration = false;
    double at = 0;     // real time of the request
    double start = 0;  // when it shows: after the toast before it has gone
    double end = 0;
  };

  explicit Toasts(Game& game) : game_(game) {}

  void show(std::string text, bool long_duration = false);
  const std::vector<Toast>& shown() const { return toasts_; }
  // The toast on the screen now, or null.
  const Toast* current() const;

  // Where the toast on the screen now sits, in screen pixels (origin top-left): the top middle,
  // clear of the corners' controls and of the popups and buttons below it. Null when none shows.
  std::optional<Rect> current_box(Vec2 screen, TextRenderer& text) const;

  void draw(Painter& painter, TextRenderer& text);
  void write_state(nlohmann::json& root) const override;

 private:
  struct Placed {
    std::shared_ptr<Texture> texture;
    Rect box;   // the pill
    Rect text;  // the text inside it
    float radius;
  };
  std::optional<Placed> place(const Toast& t, Vec2 screen, TextRenderer& text) const;

  Game& game_;
  std::vector<Toast> toasts_;
};

}  // namespace engine
