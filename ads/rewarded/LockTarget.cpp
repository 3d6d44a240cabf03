/*
 * Switches the first matching component of the lock's parent on or off, and does nothing when
 * there is no parent or no match.
 */
#include "ads/rewarded/LockTarget.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/Button.h"

void set_locked_item_target(engine::Object& lock, bool enabled) {
  engine::Object* item = lock.parent();
  if (!item) return;
  engine::Component* target = item->get_component<engine::BoxCollider2D>();
  if (!target) target = item->get_component<engine::BoxCollider>();
  if (!target) target = item->get_component<engine::Button>();
  if (target) target->set_enabled(enabled);
}
