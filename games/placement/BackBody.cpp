/*
 * Answers trigger contacts by comparing object names and recolouring a separate object's sprite.
 */
#include "games/placement/BackBody.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/render/SpriteRenderer.h"

void BackBody::on_trigger_enter_2d(engine::Object& other) {
  // The name test comes before body is used, so contacts with other parts never depend on that
  // reference.
  if (other.name() != object().name()) return;
  auto* sprite = body->get_component<engine::SpriteRenderer>();
  if (!sprite) throw engine::MissingReference("body's SpriteRenderer");
  sprite->set_color({1, 1, 1, 1});
}

void BackBody::register_type(engine::TypeRegistry& types) {
  types.add<BackBody>("BackBody").field("body", &BackBody::body);
}
