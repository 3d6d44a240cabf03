// Registration of the ad networks' starter (the ad manager registers with the shell).
#pragma once

namespace engine {
class Game;
}

// Safe to call more than once.
void register_ad_config_types(engine::Game& game);
