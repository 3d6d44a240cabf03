// register_promo_types: every component type of the cross-promotion panels.
#pragma once

namespace engine {
class Game;
}

void register_promo_types(engine::Game& game);
