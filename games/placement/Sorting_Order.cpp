/*
 * Swaps a loose part between its held and resting looks on pointer down and up. The press borrows
 * the scene's shared follow effect and remembers the companion's colour in OldColor; the release
 * puts that colour back. Order and scale return to fixed constants, not to the values the part had
 * before the press.
 */
#include "games/placement/Sorting_Order.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/render/SpriteRenderer.h"
#include "games/placement/PartsController.h"

namespace {

// `what` is the text the exception carries, so the caller decides whether the part or its
// companion is named.
engine::SpriteRenderer& sprite_of(engine::Object& o, const char* what) {
  auto* sprite = o.get_component<engine::SpriteRenderer>();
  if (!sprite) throw engine::MissingReference(what);
  return *sprite;
}

}  // namespace

void Sorting_Order::on_pointer_down() {
  // The one follow effect of the scene moves from part to part and is never detached: the part
  // placed last takes it out of sight with itself.
  engine::Object& effect = placement::effects.get().follow_effect();
  effect.set_active(true);
  // Parented before the local position and scale are set, since both are relative to the new
  // parent. Once the part is enlarged below, its 120 multiplies the effect's 2.5, so the effect is
  // drawn at 300 in the space of the part's parent.
  effect.set_parent(&object(), false);
  effect.set_local_position({0, 0, 0});
  effect.set_local_scale({kFollowEffectScale, kFollowEffectScale, kFollowEffectScale});
  sprite_of(object(), "SpriteRenderer").set_sorting_order(kHeldOrder);
  object().set_local_scale({kHeldScale, kHeldScale, kHeldScale});
  if (engine::Object* other = othergameobject.get()) {
    engine::SpriteRenderer& sprite = sprite_of(*other, "othergameobject's SpriteRenderer");
    // Read before the tint goes on; the other way round, the release would restore the tint.
    OldColor = sprite.color();
    sprite.set_color(Rplacecolor);
  }
}

void Sorting_Order::on_pointer_up() {
  sprite_of(object(), "SpriteRenderer").set_sorting_order(kRestingOrder);
  object().set_local_scale({kRestingScale, kRestingScale, kRestingScale});
  if (engine::Object* other = othergameobject.get())
    sprite_of(*other, "othergameobject's SpriteRenderer").set_color(OldColor);
}

void Sorting_Order::register_type(engine::TypeRegistry& types) {
  types.add<Sorting_Order>("Sorting_Order")
      .field("Rplacecolor", &Sorting_Order::Rplacecolor)
      .field("othergameobject", &Sorting_Order::othergameobject);
}
