#include "games/colouring/Color_pick.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/render/SpriteRenderer.h"

void Color_pick::start() {
  _colorCount = 0;
}

void Color_pick::on_pointer_down() {
  // The scene gives four colours; a shorter list cycles through what it has rather than read
  // past its end, and an empty one leaves the piece as it is.
  const int32_t cycle = std::min<int32_t>(kCycle, static_cast<int32_t>(NewColor.size()));
  if (cycle == 0) return;
  ++_colorCount;
  if (_colorCount > cycle) _colorCount = 1;
  if (auto* renderer = object().get_component<engine::SpriteRenderer>())
    renderer->set_color(NewColor[static_cast<std::size_t>(_colorCount - 1)]);
  if (_colorCount == kCycle) _colorCount = 0;
}

void Color_pick::write_state(nlohmann::json& out) const {
  out["colorCount"] = _colorCount;
}

void Color_pick::register_type(engine::TypeRegistry& types) {
  types.add<Color_pick>("Color_pick")
      .field("NewColor", &Color_pick::NewColor)
      .field("_colorCount", &Color_pick::_colorCount);
}
