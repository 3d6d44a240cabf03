#include "games/effects/EatScript.h"

#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

void EatScript::awake() {
  fsScript = std::make_unique<FinalScene>(game());
}

void EatScript::on_pointer_down() {
  engine::Camera* camera = engine::Camera::main(game());
  if (!camera) throw engine::MissingReference(engine::Camera::kMainName);
  engine::Input& input = game().require<engine::Input>();
  offset = camera->screen_to_world(input.pointer_position());
  fsScript->AddMask(offset.x, offset.y);
  input.set_cursor_visible(false);
  ActionDownEvent.raise();
}

// The cursor comes back when the finger lifts or the food goes: a desktop player must not be
// left without a pointer in the next scene.
void EatScript::on_pointer_up() {
  show_cursor();
}

void EatScript::on_destroy() {
  show_cursor();
}

void EatScript::show_cursor() {
  game().require<engine::Input>().set_cursor_visible(true);
}

void EatScript::register_type(engine::TypeRegistry& types) {
  types.add<EatScript>("EatScript");
}
