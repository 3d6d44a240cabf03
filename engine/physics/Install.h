// The physics module's entry points: its component types and its two subsystems. 2D colliders
// join the input module as its pointer hit tester whichever of the two is installed first.
#pragma once

namespace engine {

class Game;
class TypeRegistry;

// "BoxCollider2D", "CircleCollider2D", "Rigidbody2D" (with the enumeration "RigidbodyType2D"),
// "BoxCollider" and "Rigidbody".
void register_physics_types(TypeRegistry& types);

// Registers the types, adds Physics2D and Physics3D, and routes pointer hits to 2D colliders.
void install_physics(Game& game);

}  // namespace engine
