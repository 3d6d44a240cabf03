// The effect components' lookups of scene objects by exact name, each failing with the name
// and what was wanted of it, so an operation stops at the step that needs it.
#pragma once

#include <string>

#include "engine/core/Game.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace effects {

inline engine::Object& named(engine::Game& game, const std::string& name) {
  engine::Object* o = game.world().find(name);
  if (!o) throw engine::MissingReference("scene object \"" + name + "\"");
  return *o;
}

template <class T>
T& named_component(engine::Game& game, const std::string& name, const char* type) {
  auto* c = named(game, name).get_component<T>();
  if (!c) throw engine::MissingReference(std::string(type) + " on \"" + name + "\"");
  return *c;
}

}  // namespace effects
