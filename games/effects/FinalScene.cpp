/*
 * Plays the eating sound and places a copy of the mask for a touch inside the plate.
 */
#include "games/effects/FinalScene.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Reflection.h"
#include "games/effects/EffectLookups.h"

void FinalScene::AddMask(float x, float y) {
  engine::Game& g = world_game();
  g.log().info("Rect Start");
  // A touch exactly on an edge, such as y = 0, leaves no bite and makes no sound.
  if (inside(x, y)) {
    effects::named_component<engine::AudioSource>(g, "eatingsound", "AudioSource").play();
    engine::Object& bite = g.world().clone(effects::named(g, "DepthMask"));
    bite.set_position({x, y, 0});
    bite.set_rotation({0, 0, 0});
    g.log().info("In To The Rect Start");
  }
  g.log().info("Rect End");
}

void FinalScene::register_type(engine::TypeRegistry& types) {
  types.add<FinalScene>("FinalScene");
}
