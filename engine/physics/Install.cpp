/*
 * Sets up physics in a game: component types first, then the 2D and 3D subsystems.
 */
#include "engine/physics/Install.h"

#include "engine/core/Game.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Physics3D.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

void register_physics_types(TypeRegistry& types) {
  BoxCollider2D::register_type(types);
  CircleCollider2D::register_type(types);
  Rigidbody2D::register_type(types);
  BoxCollider::register_type(types);
  Rigidbody::register_type(types);
}

void install_physics(Game& game) {
  register_physics_types(game.types());
  // When the input module isn't there yet, add_hit_tester returns false, and Physics2D::input
  // tries again on later calls until it succeeds.
  game.add_subsystem<Physics2D>(game).add_hit_tester();
  game.add_subsystem<Physics3D>(game);
}

}  // namespace engine
