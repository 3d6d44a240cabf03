// The touch target of a locked item (the lock object's parent): its 2D box collider, else its 3D
// box collider, else its button. Locking disables that one component; unlocking enables it.
#pragma once

namespace engine {
class Object;
}

void set_locked_item_target(engine::Object& lock, bool enabled);
