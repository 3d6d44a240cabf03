/*
 * Polls the masks' visible share of the food every frame and turns a fall since the previous frame
 * into events.
 */
#include "games/effects/Plate_Watch.h"

#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"

void Plate_Watch::update() {
  // The food may be taken away by the celebration itself.
  if (eaten_ || !food) return;
  const float now = game().require<engine::SpriteMasks>().visible_share(*food);
  // With leftShare at 0.1, a fall from 0.3 to 0.08 raises onBite first and onEaten right after, in
  // the same frame.
  const bool bitten = now < share_;
  share_ = now;
  if (bitten) onBite.invoke();
  if (share_ <= leftShare) {
    // Set before the event, so a listener that asks eaten() already gets true.
    eaten_ = true;
    onEaten.invoke();
  }
}

void Plate_Watch::register_type(engine::TypeRegistry& types) {
  types.add<Plate_Watch>("Plate_Watch")
      .field("food", &Plate_Watch::food)
      .field("leftShare", &Plate_Watch::leftShare)
      .field("onBite", &Plate_Watch::onBite)
      .field("onEaten", &Plate_Watch::onEaten);
}
