/*
 * Makes one random draw at start and activates that entry alone, leaving the others as the scene
 * set them.
 */
#include "games/runner/Hurdle_Create.h"

#include "engine/core/Game.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

void Hurdle_Create::start() {
  // The cast keeps both bounds integers, so the draw is a whole number that can serve as an index.
  const int pick = game().random().range(0, static_cast<int>(Hurdle.size()));
  engine::ref_at(Hurdle, static_cast<std::size_t>(pick), "Hurdle").set_active(true);
}

void Hurdle_Create::register_type(engine::TypeRegistry& types) {
  types.add<Hurdle_Create>("Hurdle_Create").field("Hurdle", &Hurdle_Create::Hurdle);
}
