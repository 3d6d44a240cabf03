/*
 * Turns pointer events into world positions for its object. A press records both the grip offset
 * and the pick-up position, which dragging and releasing then rely on, so the press has to come
 * first. Each handler raises its event last, so listeners find the object already where the
 * handler put it.
 */
#include "games/placement/Drag.h"

#include <stdexcept>

#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "shell/settings/GameManager.h"

namespace {

engine::Input& input_of(engine::Game& game) {
  return game.require<engine::Input>();
}

}  // namespace

engine::Vec3 Drag::pointer_world() const {
  engine::Camera* camera = engine::Camera::main(game());
  if (!camera) throw engine::MissingReference(engine::Camera::kMainName);
  return camera->screen_to_world(input_of(game()).pointer_position());
}

void Drag::on_pointer_down() {
  const engine::Vec3 point = pointer_world();
  // The offset stops the part from jumping to the finger: gripping a part at x = 3 from x = 2
  // stores 1, and a finger at 5 then puts the part at 6.
  offset = object().position() - point;
  GameManager::Instance().is_old_position = object().position();
  ActionDownEvent.raise();
}

void Drag::on_pointer_drag() {
  object().set_position(pointer_world() + offset);
  ActionMoveEvent.raise();
}

void Drag::on_pointer_up() {
  input_of(game()).set_cursor_visible(true);
  // At once, not tweened: a part dropped off its slot should look like it was never moved.
  object().set_position(GameManager::Instance().is_old_position);
  ActionUpEvent.raise();
}

void Drag::register_type(engine::TypeRegistry& types) {
  types.add<Drag>("Drag");
}
